// The ID3v1.1 tag at the end of a song for car stereos that read nothing
// else: the title in GBK, which Chinese head units show, and the track.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

inline constexpr std::size_t kId3v1Size = 128;
inline constexpr std::size_t kId3v1TitleBytes = 30;

// `gbk` cut to at most `bytes` bytes without splitting a double-byte
// character.
std::string CutGbk(std::string_view gbk, std::size_t bytes);

// The 128 bytes of the tag: "TAG", the title (GBK, cut at 30 bytes),
// empty artist, album, year and comment, the track number, no genre.
std::string Id3v1Tag(std::string_view utf8Title, int track);

}  // namespace tunelark
