// Title tags through the audio module, which holds TagLib.
#include <cctype>
#include <string>

#include "audio/loaded_audio_module.h"
#include "audio/title_tag.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

// Used only to name the kind in the unreadable-file message: "m4a" and "mp4" give "MP4", "wma" and
// "asf" give "ASF", and anything else is upper-cased in ASCII, so "flac" gives "FLAC".
std::string KindName(std::string_view extension) {
  if (extension == "m4a" || extension == "mp4") return "MP4";
  if (extension == "wma" || extension == "asf") return "ASF";
  std::string name(extension);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

bool TitleTagsAvailable() { return LoadedAudioModule().writeTitleTag != nullptr; }

std::optional<std::string> WriteTitleTag(const std::filesystem::path& file, std::string_view extension,
                                         std::string_view utf8Title) {
  const WriteTitleTagFunction writer = LoadedAudioModule().writeTitleTag;
  if (writer == nullptr) return "this installation cannot write tags: " + std::string(kAudioModuleName) + " is missing";
  // The temporary strings live until the end of this full expression, so their pointers stay valid
  // for the whole call. kTitleTagWritten means no reason, kTitleTagUnreadable names the kind, and
  // any other code gives the general write failure.
  switch (writer(PathUtf8(file).c_str(), std::string(extension).c_str(), std::string(utf8Title).c_str())) {
    case kTitleTagWritten:
      return std::nullopt;
    case kTitleTagUnreadable:
      return "cannot read " + PathUtf8(file) + " as " + KindName(extension) + " to write its title";
    default:
      return "cannot write the title into " + PathUtf8(file);
  }
}

}  // namespace tunelark
