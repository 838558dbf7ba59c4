// ID3v2.3 as id3.org's 2.3.0 lays it out: a tag size in 7-bit bytes, frame
// sizes in plain big-endian bytes, text frames led by their encoding byte.
#include "car_stick/id3v2_tag.h"

#include <cstdint>

#include "text/utf8.h"

namespace tunelark {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// The code point of the well-formed UTF-8 sequence `character`.
std::uint32_t CodePoint(std::string_view character) {
  const auto lead = static_cast<std::uint8_t>(character[0]);
  if (character.size() == 1) return lead;
  std::uint32_t code = lead & (0x7FU >> character.size());
  for (std::size_t i = 1; i < character.size(); ++i) code = (code << 6) | (static_cast<std::uint8_t>(character[i]) & 0x3FU);
  return code;
}

void AppendUnit(std::string& out, std::uint32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

// Little-endian UTF-16 after its byte order mark, as TagLib and Windows
// write ID3v2.3's encoding 1; characters past U+FFFF as surrogate pairs.
std::string Utf16Text(std::string_view utf8) {
  std::string out = "\xFF\xFE";
  while (!utf8.empty()) {
    const std::size_t length = Utf8SequenceLength(utf8);
    const std::uint32_t code = length == 0 ? kReplacement : CodePoint(utf8.substr(0, length));
    utf8.remove_prefix(length == 0 ? 1 : length);
    if (code >= 0x10000) {
      AppendUnit(out, 0xD800 + ((code - 0x10000) >> 10));
      AppendUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      AppendUnit(out, code);
    }
  }
  return out;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::string TextFrame(std::string_view id, char encoding, std::string_view text) {
  std::string frame(id);
  AppendBigEndian(frame, static_cast<std::uint32_t>(1 + text.size()));
  frame.append(2, '\0');  // no flags
  frame += encoding;
  frame += text;
  return frame;
}

}  // namespace

std::string CarId3v2Tag(std::string_view utf8Title, int track) {
  const std::string frames =
      TextFrame("TIT2", '\x01', Utf16Text(utf8Title)) + TextFrame("TRCK", '\x00', std::to_string(track));
  std::string tag("ID3\x03\x00\x00", 6);
  const auto size = static_cast<std::uint32_t>(frames.size());
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((size >> shift) & 0x7F);
  return tag + frames;
}

}  // namespace tunelark
