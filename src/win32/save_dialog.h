// The platform's save dialog for a song, opened in the folder used last
// while the program runs, the user's music folder at first.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace tunelark::win32 {

class SaveDialog {
 public:
  // The path the user chose for `proposedName` (UTF-8), or nothing when the
  // dialog was cancelled.
  std::optional<std::filesystem::path> Choose(HWND owner, std::string_view proposedName);

 private:
  std::filesystem::path folder_;
};

}  // namespace tunelark::win32
