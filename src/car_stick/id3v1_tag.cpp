#include "car_stick/id3v1_tag.h"

#include <algorithm>

#include "text/code_page.h"

namespace tunelark {

std::string CutGbk(std::string_view gbk, std::size_t bytes) {
  std::size_t kept = 0;
  while (kept < gbk.size()) {
    // A lead byte of 0x81 to 0xFE starts a character of two bytes.
    const auto byte = static_cast<unsigned char>(gbk[kept]);
    const std::size_t length = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
    if (kept + length > bytes || kept + length > gbk.size()) break;
    kept += length;
  }
  return std::string(gbk.substr(0, kept));
}

std::string Id3v1Tag(std::string_view utf8Title, int track) {
  std::string tag(kId3v1Size, '\0');
  tag.replace(0, 3, "TAG");
  const std::string title = CutGbk(Utf8ToGbk(utf8Title), kId3v1TitleBytes);
  std::copy(title.begin(), title.end(), tag.begin() + 3);
  // ID3v1.1: a zero byte ends the comment, then the track.
  tag[125] = '\0';
  tag[126] = static_cast<char>(std::clamp(track, 0, 255));
  tag[127] = static_cast<char>(0xFF);
  return tag;
}

}  // namespace tunelark
