/*
 * Parses the ASF header object at the start of an ASF file by hand. It checks the header GUID,
 * clips to the stated header size, then walks the child objects from offset 30 by their
 * GUID-and-size prefix, noting any encryption object and taking the play time from the file
 * properties object. ReadAsfHeaderOfFile reads at most 1 MiB from disk for the same parser.
 */
#include "audio/module/asf_header.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "text/utf8_path.h"

namespace tunelark::audio {
namespace {

constexpr std::string_view kHeaderObject{"\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};
constexpr std::string_view kFileProperties{"\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16};
constexpr std::string_view kContentEncryption{"\xFB\xB3\x11\x22\x23\xBD\xD2\x11\xB4\xB7\x00\xA0\xC9\x55\xFC\x6E", 16};
constexpr std::string_view kExtendedContentEncryption{
    "\x14\xE6\x8A\x29\x22\x26\x17\x4C\xB9\x35\xDA\xE0\x7E\xE9\x28\x9C", 16};
constexpr std::size_t kHeaderObjectBytes = kAsfHeadBytes;
// Where the play duration (100 ns units) and the preroll (ms) sit in the
// file properties object.
constexpr std::size_t kPlayDurationAt = 64;
constexpr std::size_t kPrerollAt = 80;
// ASF headers of songs stay far below this; the reading stops there.
constexpr std::size_t kHeaderBytesRead = 1 << 20;

// Reads eight bytes at `at`, least significant first; the caller keeps at + 8 within the bytes.
std::uint64_t Little64(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 8; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<AsfHeader> ReadAsfHeader(std::string_view firstBytes) {
  if (firstBytes.size() < kHeaderObjectBytes || firstBytes.substr(0, 16) != kHeaderObject) return std::nullopt;
  // The smaller of the stated size and the bytes at hand, so a short read still yields the objects
  // it holds.
  const std::string_view header =
      firstBytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(Little64(firstBytes, 16), firstBytes.size())));
  AsfHeader facts;
  // The header's objects, one after the other: GUID, then size.
  for (std::size_t at = kHeaderObjectBytes; at + 24 <= header.size();) {
    const std::string_view guid = header.substr(at, 16);
    const std::uint64_t size = Little64(header, at + 16);
    // An object under 24 bytes cannot hold its own GUID and size and would stall the walk; one
    // running past the header ends it.
    if (size < 24 || size > header.size() - at) break;
    if (guid == kContentEncryption || guid == kExtendedContentEncryption) facts.isProtected = true;
    if (guid == kFileProperties && size >= kPrerollAt + 8) {
      // Example: 2,500,000,000 units of 100 ns and a 3000 ms preroll give 250 - 3 = 247 seconds; a
      // preroll as long as the play leaves the duration unset.
      const double play = static_cast<double>(Little64(header, at + kPlayDurationAt)) / 1e7;
      const double preroll = static_cast<double>(Little64(header, at + kPrerollAt)) / 1e3;
      if (play > preroll) facts.playSeconds = play - preroll;
    }
    at += static_cast<std::size_t>(size);
  }
  return facts;
}

std::size_t AsfHeaderSize(std::string_view firstBytes) {
  if (firstBytes.size() < kHeaderObjectBytes || firstBytes.substr(0, 16) != kHeaderObject) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(Little64(firstBytes, 16), kHeaderBytesRead));
}

std::optional<AsfHeader> ReadAsfHeaderOfFile(const char* path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  std::string bytes(kHeaderBytesRead, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A shorter file, or one that cannot be opened, leaves only the bytes read, possibly none, which
  // then yields nothing.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return ReadAsfHeader(bytes);
}

}  // namespace tunelark::audio
