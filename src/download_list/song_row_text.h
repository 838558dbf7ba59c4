// What a window shows of the download list, in UTF-8: a song's row, the
// status line, what an add did, the notice when all has ended, and the
// question on closing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "download_list/download_list.h"
#include "download_list/song.h"

namespace tunelark {

// Why the song failed or was passed over, in Chinese as far as the reasons
// table knows its words: the windows show this, the command line the
// English the list keeps.
std::string ShownReason(const Song& song);

// "下载中", "转换中 42%", "已暂停", "失败：服务器返回状态 404", ...; a
// song's notices follow its state after "；".
std::string SongStateText(const Song& song);

// The song's notices, a line each, for the row's tooltip.
std::string SongNoticesText(const Song& song);

// The title, or the play page while the song has none.
std::string SongTitleText(const Song& song);

// "1.2 MiB / 2.9 MiB", "1.2 MiB" while the total is unknown, "" before the
// first byte.
std::string SongSizeText(std::uint64_t bytes, std::optional<std::uint64_t> total);

// "512.0 KiB/s", or "" when the song is not moving.
std::string SongSpeedText(std::uint64_t bytesPerSecond);

// The bar's fill in thousandths, when the total is known (or the song done);
// while converting, the conversion's.
std::optional<int> SongPermille(const Song& song);

// "25%" of the bar, or "" with no bar.
std::string SongProgressText(const Song& song);

// "共 N 首：下载中 a，排队 b，完成 c，失败 d".
std::string StatusLineText(const ListCounts& counts);

// "完成 N 首，失败 M 首".
std::string AllEndedText(std::size_t done, std::size_t failed);

// "N 首歌曲正在下载。现在退出，下次启动时继续下载。"
std::string ClosingQuestionText(std::size_t downloading);

// What an add did: "已跳过 N 个重复的地址", "" when it skipped none, and
// "没有找到 http 或 https 地址" when its text had no address at all.
std::string AddResultText(const AddResult& result);

}  // namespace tunelark
