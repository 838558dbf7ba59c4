// The limits and fixed facts of a song's download, beside those it shares
// with page fetch (fetch_limits.h): user agent, redirects, time-outs and
// address parts.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "net/fetch_limits.h"

namespace tunelark {

// Transfers in a row that may break off before the download gives up; a
// transfer that moved the file forward starts the count afresh.
inline constexpr int kDefaultDownloadRetries = 5;
// The pause before the first new try; it doubles with each try in a row, up
// to the longest.
inline constexpr std::chrono::milliseconds kFirstRetryDelay{1000};
inline constexpr std::chrono::milliseconds kLongestRetryDelay{30000};

// Pieces the body is handed over in on its way to the disk: large enough
// that a write per piece costs little, small enough that memory stays flat.
inline constexpr std::size_t kDownloadPiece = std::size_t{512} * 1024;

// The bytes at the start of a body that tell an audio file from a web page
// and one kind of audio from another.
inline constexpr std::size_t kSniffBytes = 64;

// Longest file name the file systems take, in bytes; the unfinished file
// carries the suffix on top and must fit as well.
inline constexpr std::size_t kMaxFileNameBytes = 255;
inline constexpr std::string_view kPartSuffix = ".part";
inline constexpr std::size_t kMaxSongFileNameBytes = kMaxFileNameBytes - kPartSuffix.size();

}  // namespace tunelark
