// A stick filled by another program put into play order: in every folder,
// each entry moved out and back in natural name order, so that the
// directory entries are created anew in that order; the folders in it that
// hold only files are made anew in their order too. Only the mounted
// filesystem is used: no raw device access, no root.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tunelark {

// The stick's folder for the entries being moved (a folder's files in a
// numbered folder of its own while that folder is made anew), and the
// record of which folder they belong to, so that a sort stopped midway is
// finished by the next one.
inline constexpr char kCarSortFolder[] = ".tunelark-sort";
inline constexpr char kCarSortOrigin[] = ".folder";

struct CarSortResult {
  std::size_t folders = 0;  // sorted
  std::size_t entries = 0;  // moved
  std::optional<std::string> failure;
};

CarSortResult SortCarStick(const std::filesystem::path& stick);

}  // namespace tunelark
