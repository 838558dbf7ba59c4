// Where each song of an export goes on the stick: its folder (01, 02, …
// when the songs do not fit in one) and its file name, safe for FAT and
// short enough for a head unit's display.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

enum class CarNames {
  Number,      // "001 标题.mp3"
  Title,       // "标题.mp3"
  NumberOnly,  // "001.mp3", for units that cannot show Chinese
};

// "number", "title" or "number-only".
std::optional<CarNames> ParseCarNames(std::string_view text);

inline constexpr std::size_t kDefaultCarFolderSize = 255;
inline constexpr std::size_t kCarTitleCharacters = 40;

// The title made fit for a FAT name: characters FAT refuses and control
// characters become "_", leading and trailing spaces and dots go, cut to
// 40 characters; "_" when nothing is left.
std::string FatSafeTitle(std::string_view utf8Title);

// The place of the song at `index` (from 0) of `count` songs.
struct CarPlace {
  std::string folder;  // "" when every song fits in DEST itself, else "01", "02", …
  std::string name;    // the file name
  int track = 1;       // its number in the export, from 1
};

CarPlace PlaceOfSong(std::size_t index, std::size_t count, std::size_t folderSize, CarNames names,
                     std::string_view utf8Title);

}  // namespace tunelark
