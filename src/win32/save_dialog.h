// The platform's save dialog for a song, opened in the folder used last
// while the program runs, the user's music folder at first.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "download_list/song_format.h"

namespace tunelark::win32 {

// Where the user saves a song, and the format chosen as the file type.
struct SaveChoice {
  std::filesystem::path path;  // its name in that format's extension
  std::optional<SongFormat> format;
};

class SaveDialog {
 public:
  // The path the user chose for `proposedName` (UTF-8), or nothing when the
  // dialog was cancelled. With `format` (where songs can be converted) the
  // dialog offers the formats as its file types, that one chosen first, as
  // the list's settings name them.
  std::optional<SaveChoice> Choose(HWND owner, std::string_view proposedName, std::optional<SongFormat> format);

 private:
  std::filesystem::path folder_;
};

}  // namespace tunelark::win32
