#include "resolver/generic/audio_signal.h"

#include <string>

#include "download/audio_kind.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

constexpr std::array<std::string_view, 9> kAudioExtensions = {"mp3", "m4a", "wma", "aac", "ogg",
                                                             "opus", "flac", "wav", "mp4"};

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

}  // namespace

std::string_view SignalName(AudioSignal signal) {
  switch (signal) {
    case AudioSignal::ContentType: return "content-type";
    case AudioSignal::OgAudio: return "og:audio";
    case AudioSignal::TwitterPlayerStream: return "twitter:player:stream";
    case AudioSignal::JsonLd: return "json-ld";
    case AudioSignal::AudioElement: return "audio";
    case AudioSignal::Script: return "script";
    case AudioSignal::Link: return "link";
  }
  return {};
}

bool HasAudioExtension(std::string_view address) {
  std::size_t end = 0;
  while (end < address.size() && address[end] != '?' && address[end] != '#') ++end;
  const std::string_view segment = address.substr(0, end).substr(address.substr(0, end).rfind('/') + 1);
  const std::size_t dot = segment.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = segment.substr(dot + 1);
  for (const std::string_view known : kAudioExtensions) {
    if (EqualsIgnoringAsciiCase(extension, known)) return true;
  }
  return false;
}

bool IsAudioResponse(std::optional<std::string_view> contentType, std::string_view firstBytes) {
  if (contentType) {
    const std::string type = MediaType(*contentType);
    if (type.starts_with("audio/")) return true;
    if (type != "application/octet-stream") return false;
  }
  return OpensAudioFile(firstBytes);
}

}  // namespace tunelark
