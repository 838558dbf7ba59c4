// The texts of the windows' export to a car stick, in UTF-8, for both
// windows; the action's caption is the list window's.
#pragma once

#include <string_view>

namespace tunelark::car_export_texts {

inline constexpr std::string_view kDestination = "导出到：";
inline constexpr std::string_view kOtherFolder = "其他文件夹…";
inline constexpr std::string_view kBitRate = "码率：";
inline constexpr std::string_view kNames = "文件名：";
inline constexpr std::string_view kEvenLoudness = "音量统一（-14 LUFS）";
// Above the choices: how many songs go, and that play order is kept.
inline constexpr std::string_view kSongsPrefix = "按列表顺序导出 ";
inline constexpr std::string_view kSongsSuffix = " 首已完成的歌曲";
inline constexpr std::string_view kNoSongs = "列表中没有已完成的歌曲可以导出";
inline constexpr std::string_view kNoSticks = "没有找到U盘，请插入U盘或选择其他文件夹";
// The status line's button while an export runs.
inline constexpr std::string_view kCancelExport = "取消导出";

}  // namespace tunelark::car_export_texts
