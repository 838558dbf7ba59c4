#include "resolver/generic/audio_signal.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "audio/kind/audio_kind.h"
#include "net/playlist_types.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

constexpr std::array<std::string_view, 9> kAudioExtensions = {"mp3", "m4a", "wma", "aac", "ogg",
                                                             "opus", "flac", "wav", "mp4"};

// An extension's bytes in lower case, one a byte, in one number.
constexpr std::uint32_t Packed(std::string_view extension) {
  std::uint32_t packed = 0;
  for (const char c : extension) packed = (packed << 8) | static_cast<unsigned char>(LowerAscii(c));
  return packed;
}

constexpr std::array<std::uint32_t, kAudioExtensions.size()> kPackedExtensions = [] {
  std::array<std::uint32_t, kAudioExtensions.size()> packed{};
  for (std::size_t i = 0; i < kAudioExtensions.size(); ++i) packed[i] = Packed(kAudioExtensions[i]);
  return packed;
}();

// An MPEG audio frame header whose version, layer, bit rate and sample rate
// are all allowed values. The sync bits alone also open a UTF-16 page's
// byte order mark (FF FE), so they are not enough to call a body audio.
bool IsMpegFrameHeader(std::string_view bytes) {
  if (bytes.size() < 3) return false;
  const auto b1 = static_cast<unsigned char>(bytes[1]);
  const auto b2 = static_cast<unsigned char>(bytes[2]);
  const bool sync = static_cast<unsigned char>(bytes[0]) == 0xFF && (b1 & 0xE0) == 0xE0;
  const bool version = ((b1 >> 3) & 0x03) != 0x01;
  const bool layer = ((b1 >> 1) & 0x03) != 0x00;
  const bool bitRate = (b2 >> 4) != 0x0F;
  const bool sampleRate = ((b2 >> 2) & 0x03) != 0x03;
  return sync && version && layer && bitRate && sampleRate;
}

bool OpensAudioFile(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WAVE") return true;
  const std::optional<std::string_view> extension = ExtensionOfFirstBytes(bytes);
  if (!extension) return false;
  return bytes.starts_with("ID3") || *extension != "mp3" || IsMpegFrameHeader(bytes);
}

// The bytes an audio extension may end with, in either case.
constexpr std::array<bool, 256> kExtensionEnds = [] {
  std::array<bool, 256> ends{};
  for (const std::string_view extension : kAudioExtensions) {
    const char last = extension.back();
    ends[static_cast<unsigned char>(last)] = true;
    if (last >= 'a' && last <= 'z') ends[static_cast<unsigned char>(last - 'a' + 'A')] = true;
  }
  return ends;
}();

}  // namespace

std::string_view SignalName(AudioSignal signal) {
  switch (signal) {
    case AudioSignal::ContentType: return "content-type";
    case AudioSignal::OgAudio: return "og:audio";
    case AudioSignal::TwitterPlayerStream: return "twitter:player:stream";
    case AudioSignal::JsonLd: return "json-ld";
    case AudioSignal::AudioElement: return "audio";
    case AudioSignal::Object: return "object";
    case AudioSignal::Embed: return "embed";
    case AudioSignal::Flashvars: return "flashvars";
    case AudioSignal::Script: return "script";
    case AudioSignal::Link: return "link";
  }
  return {};
}

bool PathHasAudioExtension(std::string_view path) {
  // Every address of a page's links passes here: most are told by their
  // last byte, the rest by the extension read where it must stand, three or
  // four bytes after the segment's last dot, compared packed into one
  // number.
  if (path.empty() || !kExtensionEnds[static_cast<unsigned char>(path.back())]) return false;
  for (const std::size_t length : {std::size_t{3}, std::size_t{4}}) {
    if (path.size() < length + 2 || path[path.size() - length - 1] != '.') continue;
    const std::string_view extension = path.substr(path.size() - length);
    if (path[path.size() - length - 2] == '/') return false;
    for (const char c : extension) {
      if (c == '.' || c == '/') return false;
    }
    const std::uint32_t packed = Packed(extension);
    return std::find(kPackedExtensions.begin(), kPackedExtensions.end(), packed) != kPackedExtensions.end();
  }
  return false;
}

bool HasAudioExtension(std::string_view address) { return PathHasAudioExtension(address.substr(0, address.find_first_of("?#"))); }

bool IsAudioResponse(std::optional<std::string_view> contentType, std::string_view firstBytes) {
  if (contentType) {
    if (IsPlaylistMediaType(*contentType)) return OpensAudioFile(firstBytes);
    const std::string type = MediaType(*contentType);
    if (type.starts_with("audio/")) return true;
    if (type != "application/octet-stream") return false;
  }
  return OpensAudioFile(firstBytes);
}

}  // namespace tunelark
