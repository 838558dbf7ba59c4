/*
 * Recognises a WMA locked by DRM from the start of its file. ProtectionOfFile reads up to 1 MiB,
 * and IsProtectedAsf looks in the ASF header within those bytes for either encryption object. A
 * reason is answered only when one is found.
 */
#include "finish/protected_wma.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace tunelark::finish {
namespace {

constexpr std::string_view kAsfHeader{"\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};
constexpr std::string_view kContentEncryption{"\xFB\xB3\x11\x22\x23\xBD\xD2\x11\xB4\xB7\x00\xA0\xC9\x55\xFC\x6E", 16};
constexpr std::string_view kExtendedContentEncryption{
    "\x14\xE6\x8A\x29\x22\x26\x17\x4C\xB9\x35\xDA\xE0\x7E\xE9\x28\x9C", 16};
// ASF headers of songs stay far below this; the search stops there.
constexpr std::size_t kHeaderBytesSearched = 1 << 20;

}  // namespace

bool IsProtectedAsf(std::string_view firstBytes) {
  // 24 bytes are needed: the 16-byte header identifier plus the 8-byte header size that follows
  // it.
  if (firstBytes.size() < 24 || firstBytes.substr(0, 16) != kAsfHeader) return false;
  std::uint64_t headerSize = 0;
  // The header size is little-endian in bytes 16 to 23, so the loop shifts in the highest byte
  // first. Example: 00 10 followed by six zero bytes gives 0x1000, or 4096.
  for (int i = 7; i >= 0; --i) headerSize = headerSize << 8 | static_cast<unsigned char>(firstBytes[16 + i]);
  // Only the header is searched, cut to the bytes actually read when it claims to be longer.
  const std::string_view header = firstBytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(headerSize, firstBytes.size())));
  return header.find(kContentEncryption) != std::string_view::npos ||
         header.find(kExtendedContentEncryption) != std::string_view::npos;
}

std::optional<std::string> ProtectionOfFile(const char* path) {
  // A file that cannot be opened reads nothing: gcount is 0, the string empties and the file
  // counts as unprotected.
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kHeaderBytesSearched, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (IsProtectedAsf(bytes)) return "it is a protected WMA (DRM), which only its licence opens";
  return std::nullopt;
}

}  // namespace tunelark::finish
