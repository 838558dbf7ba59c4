// Title tags through the module that holds TagLib.
#include <cctype>
#include <mutex>
#include <string>

#include "platform/module_loader.h"
#include "cli/title_tag.h"
#include "cli/title_tag_module.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

// Loads the writer at most once per process, from any thread. A load that fails is kept as nullptr
// and is not tried again.
TitleTagWriter Writer() {
  static std::once_flag loaded;
  static TitleTagWriter writer = nullptr;
  std::call_once(loaded, [] {
    writer = reinterpret_cast<TitleTagWriter>(LoadModuleFunction(kTitleTagModuleName, kTitleTagFunction));
  });
  return writer;
}

// Names the file kind for messages: "m4a" and "mp4" give "MP4", "wma" and "asf" give "ASF", and
// any other is upper-cased, so "flac" gives "FLAC".
std::string KindName(std::string_view extension) {
  if (extension == "m4a" || extension == "mp4") return "MP4";
  if (extension == "wma" || extension == "asf") return "ASF";
  std::string name(extension);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

bool TitleTagsAvailable() { return Writer() != nullptr; }

std::optional<std::string> WriteTitleTag(const std::filesystem::path& file, std::string_view extension,
                                         std::string_view utf8Title) {
  const TitleTagWriter writer = Writer();
  // Without the module, each call reports this reason instead of leaving the tag out.
  if (writer == nullptr) return "this installation cannot write tags: " + std::string(kTitleTagModuleName) + " is missing";
  // Copies into std::string so each argument is null-terminated for the C call. Any result other
  // than written or unreadable goes to the default branch.
  switch (writer(file.c_str(), std::string(extension).c_str(), std::string(utf8Title).c_str())) {
    case kTitleTagWritten:
      return std::nullopt;
    case kTitleTagUnreadable:
      return "cannot read " + PathUtf8(file) + " as " + KindName(extension) + " to write its title";
    default:
      return "cannot write the title into " + PathUtf8(file);
  }
}

}  // namespace tunelark
