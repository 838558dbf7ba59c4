/*
 * Converts between UTF-8 byte strings and filesystem paths by copying the bytes through
 * std::u8string, with no validation here.
 */
#include "text/utf8_path.h"

namespace tunelark {

std::filesystem::path Utf8Path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathUtf8(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace tunelark
