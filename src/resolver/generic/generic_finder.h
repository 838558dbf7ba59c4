// The audio of a page of any site, found without a recipe: by the ways the
// web marks audio (an audio response, Open Graph, Twitter's player card,
// JSON-LD, <audio>, player scripts, links), tried in that order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resolver/generic/audio_signal.h"
#include "resolver/generic/html_scan.h"

namespace tunelark {

// One signal tried: what it gave, or why it was passed over.
struct SignalTry {
  AudioSignal signal;
  bool matched = false;
  std::string note;  // the address found, or the reason in plain words
};

struct GenericFind {
  std::string audioAddress;  // absolute http or https; empty when no signal gave one
  std::string title;         // UTF-8, for display; may be empty
  std::optional<AudioSignal> signal;  // the one that gave the address
  std::vector<SignalTry> trace;       // each signal tried, in order
  // Why there is no audio address when it is not for want of a signal: the
  // playlist is a live stream. Empty otherwise.
  std::string failure;
};

// The finder fed a page piece by piece as it arrives, giving what
// FindAudioInPage gives for the whole page without holding the page.
class PageFinder {
 public:
  void Feed(std::string_view bytes);
  // Once, when the page has ended: `pageAddress` and `contentType` as for
  // FindAudioInPage.
  GenericFind Finish(std::string_view pageAddress, std::optional<std::string_view> contentType);

 private:
  std::string firstBytes_;  // those that tell an audio response from a page
  std::string playlistBytes_;  // the first kPlaylistBytes, should the body be a playlist
  HtmlScan scan_;
};

// `pageAddress` is the address the bytes came from, `contentType` the
// response's Content-Type when known, `bytes` the body (for an audio
// response its first bytes are enough). A playlist (by its Content-Type,
// its first bytes, or, for a headless M3U, its extension) gives its first
// song under the signal content-type. Linear in the body's length; never
// throws but for want of memory.
GenericFind FindAudioInPage(std::string_view pageAddress, std::optional<std::string_view> contentType,
                            std::string_view bytes);

// The audio file's name, as a title when the page gives none: the last
// segment of `audioAddress` without its extension, percent-escapes decoded.
std::string FileNameTitle(std::string_view audioAddress);

}  // namespace tunelark
