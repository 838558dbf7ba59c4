// Where an MP4 file keeps its index, told from its top-level boxes' heads
// alone: box sequences built here, one case a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "audio/module/mp4_layout.h"

namespace tunelark::audio {
namespace {

// Writes the low 32 bits most significant byte first; for example, 8 + 20 = 28 gives 00 00 00 1C.
std::string Big32(std::uint64_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

// The size counts the 8-byte head (size and type) as well as the zero-filled body.
std::string Box(const std::string& type, std::size_t bodySize) {
  return Big32(8 + bodySize) + type + std::string(bodySize, '\0');
}

// A box whose size comes in the 64 bits after its type.
std::string LongBox(const std::string& type, std::size_t bodySize) {
  // A size field of 1 means a 64-bit size follows the type. Here 16 covers size, type and the long
  // size, so a 40-byte body gives 56, split into a high word of 0 and a low word of 56.
  const std::uint64_t size = 16 + bodySize;
  return Big32(1) + type + Big32(size >> 32) + Big32(size & 0xFFFFFFFF) + std::string(bodySize, '\0');
}

struct Layout {
  const char* name;
  std::string file;
  Mp4Layout layout;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class Mp4LayoutCases : public ::testing::TestWithParam<Layout> {};

TEST_P(Mp4LayoutCases, ToldFromTheBoxHeads) {
  const std::string& file = GetParam().file;
  // A read past the end returns an empty string, and a read near the end returns fewer bytes, just
  // as from a short file, so Mp4LayoutOf must treat short reads as the file's end.
  const ReadBytesAt readAt = [&](std::int64_t offset, std::size_t size) {
    const auto at = static_cast<std::size_t>(offset);
    return at >= file.size() ? std::string() : file.substr(at, size);
  };
  EXPECT_EQ(Mp4LayoutOf(readAt), GetParam().layout);
}

// When the heads cannot settle the question (a size of 4, below the 8-byte head; nothing after
// ftyp; moov only behind 20 empty boxes), the expected answer is IndexAfterAudio. NotMp4 is
// expected only when the bytes do not open like MP4.
INSTANTIATE_TEST_SUITE_P(
    Files, Mp4LayoutCases,
    ::testing::Values(
        Layout{"faststart", Box("ftyp", 20) + Box("moov", 3000) + Box("mdat", 100000), Mp4Layout::IndexFirst},
        Layout{"index_at_the_end", Box("ftyp", 20) + Box("mdat", 100000) + Box("moov", 3000),
               Mp4Layout::IndexAfterAudio},
        Layout{"free_boxes_first", Box("ftyp", 20) + Box("free", 8) + Box("wide", 0) + Box("moov", 10),
               Mp4Layout::IndexFirst},
        Layout{"long_box_before_index", Box("ftyp", 20) + LongBox("free", 40) + Box("moov", 10),
               Mp4Layout::IndexFirst},
        Layout{"long_media_data_first", Box("ftyp", 20) + LongBox("mdat", 40) + Box("moov", 10),
               Mp4Layout::IndexAfterAudio},
        Layout{"broken_box_size", Box("ftyp", 20) + Big32(4) + "free", Mp4Layout::IndexAfterAudio},
        Layout{"ends_after_the_file_type", Box("ftyp", 20), Mp4Layout::IndexAfterAudio},
        Layout{"mp3", "ID3\x03\0\0\0\0\0\0 and frames after it", Mp4Layout::NotMp4},
        Layout{"empty", "", Mp4Layout::NotMp4},
        Layout{"too_many_boxes_before_anything", Box("ftyp", 20) + [] {
                 // Twenty 8-byte free boxes come before moov, so the index lies 168 bytes past
                 // ftyp's end.
                 std::string boxes;
                 for (int i = 0; i < 20; ++i) boxes += Box("free", 0);
                 return boxes + Box("moov", 10);
               }(),
               Mp4Layout::IndexAfterAudio}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tunelark::audio
