// Title tags through the module that holds TagLib, loaded on first use from
// beside the program (a build tree) or from the library folder of its
// installation.
#include <dlfcn.h>

#include <mutex>
#include <string>
#include <system_error>

#include "cli/title_tag.h"
#include "cli/title_tag_module.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

TitleTagWriter LoadWriter() {
  const std::filesystem::path folder = ProgramFolder();
  for (const std::filesystem::path& candidate :
       {folder / kTitleTagModuleName, folder / TUNELARK_MODULE_DIR_FROM_PROGRAM / kTitleTagModuleName}) {
    if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      // The module stays loaded for the life of the program.
      if (void* function = dlsym(module, kTitleTagFunction)) return reinterpret_cast<TitleTagWriter>(function);
    }
  }
  return nullptr;
}

TitleTagWriter Writer() {
  static std::once_flag loaded;
  static TitleTagWriter writer = nullptr;
  std::call_once(loaded, [] { writer = LoadWriter(); });
  return writer;
}

std::string_view KindName(std::string_view extension) {
  if (extension == "mp3") return "MP3";
  if (extension == "m4a" || extension == "mp4") return "MP4";
  return "ASF";
}

}  // namespace

bool TitleTagsAvailable() { return Writer() != nullptr; }

std::optional<std::string> WriteTitleTag(const std::filesystem::path& file, std::string_view extension,
                                         std::string_view utf8Title) {
  const TitleTagWriter writer = Writer();
  if (writer == nullptr) return "this installation cannot write tags: " + std::string(kTitleTagModuleName) + " is missing";
  switch (writer(file.c_str(), std::string(extension).c_str(), std::string(utf8Title).c_str())) {
    case kTitleTagWritten:
      return std::nullopt;
    case kTitleTagUnreadable:
      return "cannot read " + PathUtf8(file) + " as " + std::string(KindName(extension)) + " to write its title";
    default:
      return "cannot write the title into " + PathUtf8(file);
  }
}

}  // namespace tunelark
