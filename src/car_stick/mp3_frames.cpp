// MPEG-1, 2 and 2.5 Layer III side information, as ISO 11172-3 and 13818-3
// lay it out, read and changed bit by bit.
#include "car_stick/mp3_frames.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tunelark {
namespace {

// kbit/s by bit rate index: MPEG-1 Layer III, and MPEG-2/2.5 Layer III.
constexpr std::array<int, 16> kMpeg1Rates{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 16> kMpeg2Rates{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr std::array<int, 3> kMpeg1SampleRates{44100, 48000, 32000};

std::uint8_t Byte(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

// The size of an ID3v2 tag at the start, footer included; 0 when none.
std::size_t Id3v2Size(std::string_view file) {
  if (file.size() < 10 || file.substr(0, 3) != "ID3") return 0;
  std::size_t size = 0;
  for (std::size_t i = 6; i < 10; ++i) {
    if ((Byte(file, i) & 0x80) != 0) return 0;
    size = (size << 7) | Byte(file, i);
  }
  const bool footer = (Byte(file, 5) & 0x10) != 0;
  return 10 + size + (footer ? 10 : 0);
}

// The first bytes of a frame's side information and of its LAME or Xing
// header, which sits right after the side information.
std::size_t SideInfoSize(const Mp3FrameHeader& header) {
  if (header.mpegVersion == 1) return header.mono ? 17 : 32;
  return header.mono ? 9 : 17;
}

// Bits read and written from the most significant bit of each byte.
class BitCursor {
 public:
  BitCursor(std::string& bytes, std::size_t bit) : bytes_(bytes), bit_(bit) {}
  void Skip(std::size_t bits) { bit_ += bits; }
  unsigned Read(std::size_t bits) const {
    unsigned value = 0;
    for (std::size_t i = 0; i < bits; ++i) {
      const std::size_t at = bit_ + i;
      value = (value << 1) | ((static_cast<std::uint8_t>(bytes_[at / 8]) >> (7 - at % 8)) & 1U);
    }
    return value;
  }
  void Write(std::size_t bits, unsigned value) {
    for (std::size_t i = 0; i < bits; ++i) {
      const std::size_t at = bit_ + i;
      const unsigned bit = (value >> (bits - 1 - i)) & 1U;
      auto byte = static_cast<std::uint8_t>(bytes_[at / 8]);
      byte = static_cast<std::uint8_t>(bit != 0 ? byte | (0x80U >> (at % 8)) : byte & ~(0x80U >> (at % 8)));
      bytes_[at / 8] = static_cast<char>(byte);
    }
  }

 private:
  std::string& bytes_;
  std::size_t bit_;
};

void ChangeFrame(std::string& bytes, std::size_t frame, const Mp3FrameHeader& header, int steps) {
  const int channels = header.mono ? 1 : 2;
  BitCursor cursor(bytes, (frame + 4 + (header.crc ? 2 : 0)) * 8);
  int granules = 1;
  // Each granule's channel: part2_3_length (12), big_values (9), then
  // global_gain (8), then the rest of its fields.
  std::size_t restBits = 0;
  if (header.mpegVersion == 1) {
    cursor.Skip(9 + (channels == 1 ? 5 : 3) + 4 * channels);  // main_data_begin, private bits, scfsi
    granules = 2;
    restBits = 4 + 1 + 22 + 1 + 1 + 1;  // scalefac_compress, the window fields, preflag, scalefac_scale, count1table
  } else {
    cursor.Skip(8 + (channels == 1 ? 1 : 2));
    restBits = 9 + 1 + 22 + 1 + 1;  // scalefac_compress of 9 bits, no preflag
  }
  for (int granule = 0; granule < granules; ++granule) {
    for (int channel = 0; channel < channels; ++channel) {
      cursor.Skip(12 + 9);
      const int gain = std::clamp(static_cast<int>(cursor.Read(8)) + steps, 0, 255);
      cursor.Write(8, static_cast<unsigned>(gain));
      cursor.Skip(8 + restBits);
    }
  }
}

}  // namespace

std::optional<Mp3FrameHeader> ReadMp3FrameHeader(std::string_view bytes) {
  if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || (Byte(bytes, 1) & 0xE0) != 0xE0) return std::nullopt;
  Mp3FrameHeader header;
  switch ((Byte(bytes, 1) >> 3) & 3) {
    case 0: header.mpegVersion = 25; break;
    case 2: header.mpegVersion = 2; break;
    case 3: header.mpegVersion = 1; break;
    default: return std::nullopt;
  }
  const int layerBits = (Byte(bytes, 1) >> 1) & 3;
  if (layerBits != 1) return std::nullopt;  // only Layer III is MP3
  header.layer = 3;
  header.crc = (Byte(bytes, 1) & 1) == 0;
  const int rateIndex = Byte(bytes, 2) >> 4;
  const int sampleIndex = (Byte(bytes, 2) >> 2) & 3;
  if (rateIndex == 0 || rateIndex == 15 || sampleIndex == 3) return std::nullopt;
  const int padding = (Byte(bytes, 2) >> 1) & 1;
  header.bitRate = 1000L * (header.mpegVersion == 1 ? kMpeg1Rates : kMpeg2Rates)[rateIndex];
  header.sampleRate = kMpeg1SampleRates[sampleIndex] / (header.mpegVersion == 1 ? 1 : header.mpegVersion == 2 ? 2 : 4);
  header.mono = (Byte(bytes, 3) >> 6) == 3;
  const long samples = header.mpegVersion == 1 ? 1152 : 576;
  header.length = static_cast<std::size_t>(samples / 8 * header.bitRate / header.sampleRate + padding);
  return header;
}

std::optional<Mp3Audio> ScanMp3(std::string_view file) {
  Mp3Audio audio;
  std::size_t at = Id3v2Size(file);
  // Some files carry junk before the first frame: the first header whose
  // next frame follows right after it starts the audio.
  for (; at + 4 <= file.size(); ++at) {
    const auto header = ReadMp3FrameHeader(file.substr(at));
    if (!header) continue;
    const std::size_t next = at + header->length;
    if (next == file.size() || (next < file.size() && ReadMp3FrameHeader(file.substr(next)))) break;
  }
  if (at + 4 > file.size()) return std::nullopt;
  audio.begin = at;
  audio.constantBitRate = true;
  bool first = true;
  while (at + 4 <= file.size()) {
    const auto header = ReadMp3FrameHeader(file.substr(at));
    if (!header || at + header->length > file.size()) break;
    const std::size_t tagAt = at + 4 + (header->crc ? 2 : 0) + SideInfoSize(*header);
    const std::string_view tag = tagAt + 4 <= file.size() ? file.substr(tagAt, 4) : std::string_view();
    if (first) {
      audio.bitRate = header->bitRate;
      audio.sampleRate = header->sampleRate;
      audio.stereo = !header->mono;
      audio.layer3 = header->mpegVersion == 1;
      if (tag == "Xing") audio.constantBitRate = false;
    } else if (tag != "Info" && header->bitRate != audio.bitRate) {
      audio.constantBitRate = false;
    }
    // The bit rate of a LAME "Info" frame may differ from the audio's.
    if (first && tag == "Info" && at + header->length + 4 <= file.size()) {
      if (const auto next = ReadMp3FrameHeader(file.substr(at + header->length))) audio.bitRate = next->bitRate;
    }
    first = false;
    ++audio.frames;
    at += header->length;
  }
  audio.end = at;
  return audio;
}

bool FitsCarStereo(const Mp3Audio& audio, long bitRate) {
  return audio.layer3 && audio.sampleRate == 44100 && audio.stereo && audio.constantBitRate &&
         audio.bitRate <= bitRate;
}

void ApplyGlobalGain(std::string& frames, int steps) {
  if (steps == 0) return;
  std::size_t at = 0;
  while (at + 4 <= frames.size()) {
    const auto header = ReadMp3FrameHeader(std::string_view(frames).substr(at));
    if (!header || at + header->length > frames.size()) break;
    ChangeFrame(frames, at, *header, steps);
    at += header->length;
  }
}

}  // namespace tunelark
