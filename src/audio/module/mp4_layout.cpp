#include "audio/module/mp4_layout.h"

#include <string_view>

namespace tunelark::audio {
namespace {

// A box's size and type, and the 64-bit size that follows when the first
// says 1.
constexpr std::size_t kBoxHead = 16;
// Songs keep a few boxes before their audio; a file with more is not
// looked at further and is read once complete.
constexpr int kBoxesLookedAt = 16;

std::uint64_t Big(std::string_view bytes, std::size_t from, std::size_t to) {
  std::uint64_t value = 0;
  for (std::size_t i = from; i < to; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

Mp4Layout Mp4LayoutOf(const ReadBytesAt& readAt) {
  std::int64_t at = 0;
  for (int box = 0; box < kBoxesLookedAt; ++box) {
    const std::string head = readAt(at, kBoxHead);
    if (head.size() < 8) return box > 0 ? Mp4Layout::IndexAfterAudio : Mp4Layout::NotMp4;
    const std::string_view type = std::string_view(head).substr(4, 4);
    if (box == 0 && type != "ftyp") return Mp4Layout::NotMp4;
    if (type == "moov") return Mp4Layout::IndexFirst;
    if (type == "mdat") return Mp4Layout::IndexAfterAudio;
    std::uint64_t size = Big(head, 0, 4);
    if (size == 1 && head.size() == kBoxHead) size = Big(head, 8, 16);
    if (size < 8) return Mp4Layout::IndexAfterAudio;
    at += static_cast<std::int64_t>(size);
  }
  return Mp4Layout::IndexAfterAudio;
}

}  // namespace tunelark::audio
