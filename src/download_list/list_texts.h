// The texts the download list gives a song, in UTF-8.
#pragma once

#include <string_view>

namespace tunelark {

// The reason of a song whose address names no site of the list.
inline constexpr std::string_view kUnsupportedSiteReason = "不支持的网站";
// What the site column says of a song of no known site, which the generic
// finder resolves.
inline constexpr std::string_view kGenericSiteLabel = "网页";
// The reason of a song the archive lists as downloaded before.
inline constexpr std::string_view kAlreadyDownloadedReason = "已下载";

// A song whose file was there before: the file stays as it was.
inline constexpr std::string_view kKeptFileNotice = "a file of that name is already there; kept";

}  // namespace tunelark
