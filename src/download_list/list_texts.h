// The texts the download list gives a song, in UTF-8.
#pragma once

#include <string_view>

namespace tunelark {

// The reason of a song whose address names no site of the list.
inline constexpr std::string_view kUnsupportedSiteReason = "不支持的网站";
// The reason of a song the archive lists as downloaded before.
inline constexpr std::string_view kAlreadyDownloadedReason = "已下载";
// A resolve that found no audio address.
inline constexpr std::string_view kNoAudioAddressReason = "no audio address found";

// A song whose file was there before: the file stays as it was.
inline constexpr std::string_view kKeptFileNotice = "a file of that name is already there; kept";

}  // namespace tunelark
