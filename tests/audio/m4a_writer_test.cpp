// The M4A writer's boxes, read back by a small box walker: the order of the
// top-level boxes, and the index (sizes, durations, chunks and their
// offsets) against the packets written, for a song whose packets fill two
// whole chunks and part of a third.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/module/ffmpeg_handles.h"
#include "audio/module/m4a_writer.h"
#include "scratch_folder.h"

namespace tunelark::audio {
namespace {

constexpr int kPackets = 70;  // two chunks of 32 and one of 6
constexpr int kRate = 44100;

std::uint64_t Big(std::string_view bytes, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

struct Box {
  std::string type;
  std::string_view body;  // after the size and type
};

std::vector<Box> Children(std::string_view bytes) {
  std::vector<Box> boxes;
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const auto size = static_cast<std::size_t>(Big(bytes, at, 4));
    if (size < 8 || size > bytes.size() - at) break;
    boxes.push_back({std::string(bytes.substr(at + 4, 4)), bytes.substr(at + 8, size - 8)});
    at += size;
  }
  return boxes;
}

// The box at the end of `path` ("moov/trak/..."), if there.
std::optional<std::string_view> Find(std::string_view bytes, std::string_view path) {
  const std::string_view first = path.substr(0, path.find('/'));
  for (const Box& box : Children(bytes)) {
    if (box.type != first) continue;
    if (first.size() == path.size()) return box.body;
    // The sample description holds its entries after a version, flags and count.
    const std::size_t skip = box.type == "stsd" ? 8 : 0;
    return Find(box.body.substr(skip), path.substr(first.size() + 1));
  }
  return std::nullopt;
}

std::string PacketBytes(int index) {
  return std::string(static_cast<std::size_t>(100 + (index * 37) % 300), static_cast<char>('A' + index % 26));
}

TEST(M4aWriter, IndexesEveryPacketWhereItLies) {
  testing::ScratchFolder folder;
  std::filesystem::create_directories(folder.Path());
  const auto path = folder.Path() / "song.m4a";

  Parameters audio(avcodec_parameters_alloc());
  audio->codec_type = AVMEDIA_TYPE_AUDIO;
  audio->codec_id = AV_CODEC_ID_AAC;
  audio->sample_rate = kRate;
  av_channel_layout_default(&audio->ch_layout, 2);
  audio->frame_size = 1024;
  // AAC LC, 44.1 kHz, stereo.
  audio->extradata = static_cast<std::uint8_t*>(av_mallocz(2 + AV_INPUT_BUFFER_PADDING_SIZE));
  audio->extradata[0] = 0x12;
  audio->extradata[1] = 0x10;
  audio->extradata_size = 2;

  M4aWriter writer;
  ASSERT_FALSE(writer.Open(path.c_str(), *audio, AVRational{1, kRate}));
  Packet packet(av_packet_alloc());
  std::string audioBytes;
  for (int index = 0; index < kPackets; ++index) {
    const std::string bytes = PacketBytes(index);
    ASSERT_EQ(av_new_packet(packet.get(), static_cast<int>(bytes.size())), 0);
    std::copy(bytes.begin(), bytes.end(), packet->data);
    packet->pts = packet->dts = std::int64_t{1024} * index;
    packet->duration = index == kPackets - 1 ? 400 : 1024;  // the last one short
    ASSERT_FALSE(writer.Write(*packet));
    av_packet_unref(packet.get());
    audioBytes += bytes;
  }
  ASSERT_FALSE(writer.End());

  std::ifstream in(path, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> order;
  for (const Box& box : Children(file)) order.push_back(box.type);
  EXPECT_EQ(order, (std::vector<std::string>{"ftyp", "free", "mdat", "moov"}));
  const auto mdat = Find(file, "mdat");
  ASSERT_TRUE(mdat);
  EXPECT_EQ(*mdat, audioBytes);

  const std::string stbl = "moov/trak/mdia/minf/stbl/";
  const auto stsz = Find(file, stbl + "stsz");
  ASSERT_TRUE(stsz);
  ASSERT_EQ(Big(*stsz, 8, 4), static_cast<std::uint64_t>(kPackets));
  for (int index = 0; index < kPackets; ++index) {
    EXPECT_EQ(Big(*stsz, 12 + 4 * static_cast<std::size_t>(index), 4), PacketBytes(index).size()) << index;
  }
  // Two runs of durations: the whole packets, then the short last one.
  const auto stts = Find(file, stbl + "stts");
  ASSERT_TRUE(stts);
  ASSERT_EQ(Big(*stts, 4, 4), 2u);
  EXPECT_EQ(Big(*stts, 8, 4), static_cast<std::uint64_t>(kPackets - 1));
  EXPECT_EQ(Big(*stts, 12, 4), 1024u);
  EXPECT_EQ(Big(*stts, 16, 4), 1u);
  EXPECT_EQ(Big(*stts, 20, 4), 400u);
  // Chunks of 32 packets, the last one of what is left.
  const auto stsc = Find(file, stbl + "stsc");
  ASSERT_TRUE(stsc);
  ASSERT_EQ(Big(*stsc, 4, 4), 2u);
  EXPECT_EQ(Big(*stsc, 12, 4), 32u);
  EXPECT_EQ(Big(*stsc, 20, 4), 3u);
  EXPECT_EQ(Big(*stsc, 24, 4), static_cast<std::uint64_t>(kPackets % 32));
  // Each chunk's offset is where its first packet's bytes lie in the file.
  const auto stco = Find(file, stbl + "stco");
  ASSERT_TRUE(stco);
  ASSERT_EQ(Big(*stco, 4, 4), 3u);
  for (int chunk = 0; chunk < 3; ++chunk) {
    const auto offset = static_cast<std::size_t>(Big(*stco, 8 + 4 * static_cast<std::size_t>(chunk), 4));
    const std::string first = PacketBytes(chunk * 32);
    EXPECT_EQ(file.substr(offset, first.size()), first) << "chunk " << chunk;
  }
  // The decoder's configuration, in the sample description.
  EXPECT_TRUE(Find(file, stbl + "stsd/mp4a"));
}

}  // namespace
}  // namespace tunelark::audio
