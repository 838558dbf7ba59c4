// The songs of an export, in play order, from what the user named: a file
// is one song, a folder its songs in natural name order (2 before 10).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tunelark {

struct CarSource {
  std::filesystem::path file;
  std::string title;  // UTF-8: the file's name without its extension
  // Why the song has no file to export (its download failed); it keeps its
  // place and number, so that a later run puts it in between.
  std::string missing{};
};

// Whether the file's name says it holds audio a song can come from.
bool IsSongFileName(std::string_view utf8Name);

// The songs of the UTF-8 paths in `named`, in their order; the reason when
// one of them is neither a file nor a folder.
std::variant<std::vector<CarSource>, std::string> CollectCarSources(const std::vector<std::string>& named);

// The UTF-8 names in `folder`, in natural order: files, or folders with
// `folders`. Hidden names (a leading dot) are left out.
std::vector<std::string> NaturalNames(const std::filesystem::path& folder, bool folders);

}  // namespace tunelark
