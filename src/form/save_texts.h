// The texts of saving a song from the window, in the program's code page,
// for both windows.
#pragma once

#include <string_view>

namespace tunelark::save {

inline constexpr std::string_view kMenuItem = "\xB1\xA3\xB4\xE6\xB8\xE8\xC7\xFA\xA1\xAD";  // 保存歌曲…
inline constexpr std::string_view kProgressTitle = "\xD5\xFD\xD4\xDA\xB1\xA3\xB4\xE6\xB8\xE8\xC7\xFA";  // 正在保存歌曲
inline constexpr std::string_view kCancelCaption = "\xC8\xA1\xCF\xFB";  // 取消
// 下载载点里没有 http 或 https 地址，无法保存歌曲。
inline constexpr std::string_view kNoAudioAddress =
    "\xCF\xC2\xD4\xD8\xD4\xD8\xB5\xE3\xC0\xEF\xC3\xBB\xD3\xD0 http \xBB\xF2 https "
    "\xB5\xD8\xD6\xB7\xA3\xAC\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xB8\xE8\xC7\xFA\xA1\xA3";
// Followed by the download's reason, in its own words.
inline constexpr std::string_view kNotSaved = "\xB8\xE8\xC7\xFA\xC3\xBB\xD3\xD0\xB1\xA3\xB4\xE6\xA3\xBA";  // 歌曲没有保存：

}  // namespace tunelark::save
