// The signals by which a page of any site tells where its audio is, in the
// order the finder tries them, and what makes an address or a body audio.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tunelark {

// The first signal that gives an audio address wins.
enum class AudioSignal {
  ContentType,          // the address itself is audio
  OgAudio,              // <meta property="og:audio:secure_url|og:audio:url|og:audio">
  TwitterPlayerStream,  // <meta name="twitter:player:stream">
  JsonLd,               // contentUrl of an AudioObject, or of a MusicRecording's audio
  AudioElement,         // <audio src>, then <source src> inside an <audio>
  Object,               // <param name="URL|FileName|src"> of an old player's <object>
  Embed,                // <embed src> of a media player, <bgsound src>
  Flashvars,            // file=, mp3=, soundFile= or url= of a Flash player's flashvars
  Script,               // a quoted audio address after file, url, src, mp3, m4a or audio
  Link,                 // <a href> to an audio address
};

inline constexpr std::array kAudioSignals = {AudioSignal::ContentType,  AudioSignal::OgAudio,
                                             AudioSignal::TwitterPlayerStream, AudioSignal::JsonLd,
                                             AudioSignal::AudioElement, AudioSignal::Object,
                                             AudioSignal::Embed,        AudioSignal::Flashvars,
                                             AudioSignal::Script,       AudioSignal::Link};

// The name a user reads in traces and JSON records: "content-type",
// "og:audio", "twitter:player:stream", "json-ld", "audio", "object",
// "embed", "flashvars", "script", "link".
std::string_view SignalName(AudioSignal signal);

// Whether the last path segment of `address` (query and fragment aside)
// ends in one of the audio extensions, in any case: .mp3, .m4a, .wma, .aac,
// .ogg, .opus, .flac, .wav, .mp4.
bool HasAudioExtension(std::string_view address);

// The same for an address's path alone, its query and fragment cut off.
bool PathHasAudioExtension(std::string_view path);

// As many first bytes of a response as tell an audio file from a page.
inline constexpr std::size_t kAudioProbeBytes = 64;

// Whether a response is audio rather than a page: a Content-Type of
// audio/* that names no playlist, or, when the type is
// application/octet-stream or unknown, first bytes that open an audio file
// (ID3 or an MPEG frame, "ftyp", the ASF header, "OggS", "fLaC",
// "RIFF....WAVE"). A playlist type whose first bytes open such a file (an
// ASF file served as video/x-ms-asf) is audio too.
bool IsAudioResponse(std::optional<std::string_view> contentType, std::string_view firstBytes);

}  // namespace tunelark
