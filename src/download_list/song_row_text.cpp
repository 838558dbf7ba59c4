/*
 * Builds the window's texts for the list: a row's cells from a song's state, byte counts, speed
 * and progress, the status line, and the messages after an add, when everything has ended, and on
 * closing. All sizes go through one binary-unit formatter. SongPermille gives both the bar's fill
 * and its percent text.
 */
#include "download_list/song_row_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "download_list/list_window_texts.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

std::string Bytes(std::uint64_t bytes) {
  constexpr std::array<const char*, 4> kUnits{"KiB", "MiB", "GiB", "TiB"};
  // Below 1024 the count shows exactly. From 1024 the value is divided by 1024 while it stays at
  // 1024 or more, stopping at TiB: 1536 gives "1.5 KiB", and 3145728 gives "3.0 MiB".
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  while (value >= 1024.0 && unit + 1 < kUnits.size()) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string Count(std::size_t count) { return std::to_string(count); }

// The share is clamped to 0..1, so an out-of-range share shows as 0% or 100%. The percent is
// truncated: 0.425 gives 42.
int ConvertedPercent(const Song& song) { return static_cast<int>(std::clamp(song.converted, 0.0, 1.0) * 100); }

}  // namespace

std::string ShownReason(const Song& song) { return ChineseReason(song.reason); }

std::string SongStateText(const Song& song) {
  std::string text;
  switch (song.state) {
    case SongState::Queued: text = list_window::kQueued; break;
    case SongState::Resolving: text = list_window::kResolving; break;
    case SongState::Downloading: text = list_window::kDownloading; break;
    case SongState::Converting:
      text = std::string(list_window::kConverting) + ' ' + std::to_string(ConvertedPercent(song)) + '%';
      break;
    case SongState::Paused: text = list_window::kPaused; break;
    case SongState::Done: text = list_window::kDone; break;
    case SongState::Failed: text = std::string(list_window::kFailedPrefix) + ShownReason(song); break;
    case SongState::Skipped: text = ShownReason(song); break;
  }
  for (const SongNotice& notice : song.notices) {
    // A row is one line: a notice's first line stands for it there.
    text += "；" + notice.text.substr(0, notice.text.find_first_of("\r\n"));
  }
  return text;
}

std::string SongNoticesText(const Song& song) {
  std::string text;
  for (const SongNotice& notice : song.notices) {
    if (!text.empty()) text += '\n';
    if (!notice.title.empty()) text += notice.title + ' ';
    text += notice.text;
  }
  return text;
}

std::string SongTitleText(const Song& song) { return song.title.empty() ? song.playPage : song.title; }

std::string SongSizeText(std::uint64_t bytes, std::optional<std::uint64_t> total) {
  // A total of nothing is no total: the server did not say.
  if (total && *total > 0) return Bytes(bytes) + " / " + Bytes(*total);
  // Without a total, zero bytes shows nothing rather than "0 B".
  return bytes == 0 ? std::string() : Bytes(bytes);
}

std::string SongSpeedText(std::uint64_t bytesPerSecond) {
  return bytesPerSecond == 0 ? std::string() : Bytes(bytesPerSecond) + "/s";
}

std::optional<int> SongPermille(const Song& song) {
  if (song.state == SongState::Done) return 1000;
  if (song.state == SongState::Converting) return static_cast<int>(std::clamp(song.converted, 0.0, 1.0) * 1000);
  if (!song.total || *song.total == 0) return std::nullopt;
  // Bytes beyond the total are capped, so the bar never goes past full: 1500 of 2000 bytes gives
  // 750.
  return static_cast<int>(std::min<std::uint64_t>(song.bytes, *song.total) * 1000 / *song.total);
}

std::string SongProgressText(const Song& song) {
  const std::optional<int> permille = SongPermille(song);
  // Thousandths are truncated to whole percent: 999 shows "99%", and only 1000 shows "100%".
  return permille ? std::to_string(*permille / 10) + "%" : std::string();
}

std::string StatusLineText(const ListCounts& counts) {
  return "共 " + Count(counts.total) + " 首：下载中 " + Count(counts.downloading) + "，排队 " + Count(counts.queued) +
         "，完成 " + Count(counts.done) + "，失败 " + Count(counts.failed);
}

std::string AllEndedText(std::size_t done, std::size_t failed) {
  return "完成 " + Count(done) + " 首，失败 " + Count(failed) + " 首";
}

std::string ClosingQuestionText(std::size_t downloading) {
  return Count(downloading) + " 首歌曲正在下载。现在退出，下次启动时继续下载。";
}

std::string AddResultText(const AddResult& result) {
  // An add that found no address and skipped none says so. Skipped duplicates are counted, and an
  // add that skipped nothing shows nothing.
  if (result.added.empty() && result.skipped == 0) return std::string(list_window::kNoAddress);
  return result.skipped == 0 ? std::string() : "已跳过 " + Count(result.skipped) + " 个重复的地址";
}

}  // namespace tunelark
