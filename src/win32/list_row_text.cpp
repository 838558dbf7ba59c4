/*
 * Turns a song's fields and the list's counts into the UTF-8 texts of a row's cells and of the
 * status line. Every size goes through one unit picker, the state goes through the shared texts,
 * and the count line fills its numbers into a format that marks each place with "{}".
 */
#include "win32/list_row_text.h"

#include <cstdio>

#include "download_list/list_window_texts.h"
#include "win32/list_window_texts.h"

namespace tunelark::win32 {
namespace {

// Bytes in the unit that keeps them readable, one decimal from KB on.
std::string Bytes(std::uint64_t bytes) {
  constexpr const char* kUnits[] = {"B", "KB", "MB", "GB"};
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  // Divides by 1024 until the value is below it or the last unit is reached; e.g. 1536 bytes
  // becomes 1.5 in unit 1, shown as "1.5 KB", while 5 TB stays in GB as "5120.0 GB".
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  // Plain bytes keep the exact integer, so 500 shows as "500 B" with no decimal.
  if (unit == 0) {
    std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  }
  return text;
}

}  // namespace

std::string Filled(std::string_view format, std::initializer_list<std::size_t> numbers) {
  std::string text;
  auto next = numbers.begin();
  for (std::size_t at = 0; at < format.size();) {
    // A "{}" with no number left stays as written, and numbers beyond the last mark are dropped;
    // e.g. "{} of {}" with 3 and 7 gives "3 of 7".
    if (format.substr(at, 2) == "{}" && next != numbers.end()) {
      text += std::to_string(*next++);
      at += 2;
    } else {
      text += format[at++];
    }
  }
  return text;
}

std::string StateText(const Song& song) {
  std::string text;
  switch (song.state) {
    case SongState::Queued: text = list_text::kQueued; break;
    case SongState::Resolving: text = list_text::kResolving; break;
    case SongState::Downloading: text = list_text::kDownloading; break;
    // This build converts nothing; a list file of another may hold it.
    case SongState::Converting: text = list_window::kConverting; break;
    case SongState::Paused: text = list_text::kPaused; break;
    case SongState::Done: text = list_text::kDone; break;
    case SongState::Failed: text = std::string(list_text::kFailedPrefix) + song.reason; break;
    case SongState::Skipped: text = song.reason; break;
  }
  for (const SongNotice& notice : song.notices) {
    text += "；";
    text += notice.text;
  }
  // One line in the row: the notices' own line breaks become blanks.
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

std::optional<int> Permille(const Song& song) {
  if (song.state == SongState::Done) return 1000;
  if (!song.total || *song.total == 0) return std::nullopt;
  // The bytes are capped at the total so the result stays within 0..1000; e.g. 300 of 1200 bytes
  // gives 250.
  const std::uint64_t part = std::min(song.bytes, *song.total);
  return static_cast<int>(part * 1000 / *song.total);
}

std::string SizeText(const Song& song) {
  // A total of nothing is no total: the server did not say.
  if (!song.total || *song.total == 0) return song.bytes > 0 ? Bytes(song.bytes) : std::string();
  // Once the bytes reach the total, only the total is shown, not "x / x".
  if (song.state == SongState::Done || song.bytes >= *song.total) return Bytes(*song.total);
  return Bytes(song.bytes) + " / " + Bytes(*song.total);
}

std::string SpeedText(const Song& song) {
  if (song.state != SongState::Downloading || song.bytesPerSecond == 0) return {};
  return Bytes(song.bytesPerSecond) + "/s";
}

std::string CountsText(const ListCounts& counts) {
  return Filled(list_text::kCountsFormat, {counts.total, counts.downloading, counts.queued, counts.done, counts.failed});
}

}  // namespace tunelark::win32
