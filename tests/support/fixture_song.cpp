#include "fixture_song.h"

#include <cstdint>

namespace tunelark::testing {
namespace {

using namespace std::string_view_literals;

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417 bytes a frame.
constexpr std::string_view kFrameHeader = "\xFF\xFB\x90\x64";
constexpr std::size_t kFrameBytes = 417;

// Most significant byte first; each char keeps the low 8 bits of its shift, so 1000 gives 00 00 03
// E8.
std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// Least significant byte first, `bytes` of them; higher bytes of `value` are dropped.
std::string LittleEndian(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// The length counts the 8-byte box header (4 length bytes plus a 4-character type) as well as the
// content, so an mvhd with 100 bytes of content is 108.
std::string Box(std::string_view type, std::string_view content) {
  return BigEndian32(static_cast<std::uint32_t>(8 + content.size())) + std::string(type) + std::string(content);
}

// Whole frames only: 1 MiB (1048576) asks for 2515 frames, or 1048755 bytes.
std::string Mp3(std::size_t bytes) {
  std::string song;
  while (song.size() < bytes) {
    song += kFrameHeader;
    // After the header is appended, size / 417 is the frame's index, so each frame's fill byte is
    // its index mod 251: frame 1 gets 1, and frame 251 wraps back to 0.
    song.append(kFrameBytes - kFrameHeader.size(), static_cast<char>(song.size() / kFrameBytes % 251));
  }
  return song;
}

// ftyp, a movie header inside moov, and the media data.
std::string Mp4(std::string_view brand, std::size_t bytes) {
  // Only the two fields set below differ from zero in the mvhd content.
  std::string movieHeader(100, '\0');
  movieHeader.replace(12, 4, BigEndian32(1000));        // time scale
  movieHeader.replace(20, 4, BigEndian32(0x00010000));  // rate 1.0
  // ftyp content is the major brand, a zero minor version, then the compatible brands `brand` and
  // "isom".
  const std::string head = Box("ftyp", std::string(brand) + BigEndian32(0) + std::string(brand) + "isom") +
                           Box("moov", Box("mvhd", movieHeader));
  // Subtracting the head and mdat's own 8-byte header lands the file exactly on `bytes`; a smaller
  // request gets an empty mdat.
  return head + Box("mdat", std::string(bytes > head.size() + 8 ? bytes - head.size() - 8 : 0, '\x11'));
}

// The ASF header object with the two objects readers insist on, file and
// stream properties (their fields left zero), then the data.
std::string Asf(std::size_t bytes) {
  constexpr std::string_view kHeaderGuid = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
  constexpr std::string_view kFilePropertiesGuid =
      "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65"sv;
  constexpr std::string_view kStreamPropertiesGuid =
      "\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65"sv;
  constexpr std::size_t kPropertiesBytes = 80;
  const auto object = [](std::string_view guid) {
    // Each object is 16 GUID bytes, an 8-byte size that counts itself, and 80 zero bytes: 104 in
    // all.
    return std::string(guid) + LittleEndian(16 + 8 + kPropertiesBytes, 8) + std::string(kPropertiesBytes, '\0');
  };
  const std::string objects = object(kFilePropertiesGuid) + object(kStreamPropertiesGuid);
  // The header size is 16 + 8 + 4 + 2 + 208 = 238; the 4-byte field holds the object count 2,
  // followed by two fixed bytes.
  std::string song = std::string(kHeaderGuid) + LittleEndian(16 + 8 + 4 + 2 + objects.size(), 8) +
                     LittleEndian(2, 4) + "\x01\x02" + objects;
  // Filler only when `bytes` exceeds the header; otherwise the header alone is returned.
  song.append(bytes > song.size() ? bytes - song.size() : 0, '\x22');
  return song;
}

}  // namespace

// Matching is exact and case-sensitive, so "MP3" or "ogg" fall through to MP3 frames.
std::string FixtureSong(std::string_view extension, std::size_t bytes) {
  if (extension == "m4a") return Mp4("M4A ", bytes);
  if (extension == "mp4") return Mp4("mp42", bytes);
  if (extension == "wma") return Asf(bytes);
  return Mp3(bytes);
}

}  // namespace tunelark::testing
