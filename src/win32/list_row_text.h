// What the list window shows of a song and of the list, in UTF-8: the
// cells of a row and the status line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "download_list/download_list.h"

namespace tunelark::win32 {

// `format` with each "{}" replaced by the next number.
std::string Filled(std::string_view format, std::initializer_list<std::size_t> numbers);

// The state in words; a failed song's reason after "失败："; the song's
// notices after it.
std::string StateText(const Song& song);

// How far the download got, in thousandths, when the total is known; a
// finished song is whole.
std::optional<int> Permille(const Song& song);

// "3.4 MB", or "1.2 / 3.4 MB" while the song downloads.
std::string SizeText(const Song& song);

// "512 KB/s" while the song downloads; empty otherwise.
std::string SpeedText(const Song& song);

std::string CountsText(const ListCounts& counts);

}  // namespace tunelark::win32
