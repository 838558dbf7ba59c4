/*
 * Finds a page's audio address by trying signals in a fixed order, recording each try in a trace.
 * PageFinder::Feed holds only the first bytes needed to recognise an audio response or a playlist,
 * and streams every byte into HtmlScan. Finish checks the response itself first, then the held
 * bytes as a playlist, then each markup signal's Pick in turn, stopping at the first address. Each
 * Pick cleans its candidates against the page's base address and explains a failure with a count
 * and a quoted candidate. The title comes from og:title, the page's <title>, or the audio file's
 * name.
 */
#include "resolver/generic/generic_finder.h"

#include <array>

#include "audio/kind/address_segment.h"
#include "resolver/generic/candidate_cleaning.h"
#include "resolver/generic/html_scan.h"
#include "resolver/generic/page_charset.h"
#include "resolver/generic/playlist.h"
#include "net/playlist_types.h"
#include "text/reasons.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

// The Open Graph properties of audio, the most exact first.
constexpr std::array<std::string_view, 3> kOgAudioProperties = {"og:audio:secure_url", "og:audio:url", "og:audio"};
constexpr std::string_view kTwitterStream = "twitter:player:stream";

// At most kQuotedLength bytes are quoted, with "..." marking a cut: a 100-byte raw shows its first
// 80 bytes and the ellipsis.
std::string Quote(std::string_view raw) {
  std::string quoted(raw.substr(0, kQuotedLength));
  if (raw.size() > kQuotedLength) quoted += "...";
  return '"' + quoted + '"';
}

// What one signal's candidates came to: the first that survives cleaning
// (and, where asked, has an audio extension), or why none did.
struct Pick {
  std::optional<std::string> address;
  std::string reason;
};

// Kept candidates are tried in page order, and only the first failure is remembered. The first
// unkept candidate replaces it when its index is lower, so the reason quotes whichever came first
// among all counted candidates. For example, with 5 counted it reads: 5 <what>, none an http or
// https audio address (first "…").
Pick FirstUsable(const CandidateList& candidates, std::string_view base, std::string_view what) {
  Pick pick;
  const CandidateList::Candidate* firstDropped = nullptr;
  for (const CandidateList::Candidate& candidate : candidates.Kept()) {
    std::optional<std::string> address = CleanCandidate(candidate.raw, base);
    if (address && (!candidates.AudioOnly() || HasAudioExtension(*address))) {
      pick.address = std::move(address);
      return pick;
    }
    if (firstDropped == nullptr) firstDropped = &candidate;
  }
  if (const auto& unkept = candidates.FirstUnkept(); unkept && (firstDropped == nullptr || unkept->index < firstDropped->index)) {
    firstDropped = &*unkept;
  }
  // Still null only when no candidate was ever counted, since an audio-only list that kept none
  // has a first unkept one.
  if (firstDropped == nullptr) {
    pick.reason = "no " + std::string(what);
    return pick;
  }
  pick.reason = std::to_string(candidates.Count()) + " " + std::string(what) + ", none an http or https " +
                (candidates.AudioOnly() ? "audio address" : "address") + " (first " + Quote(firstDropped->raw) + ")";
  return pick;
}

// The content of each meta tag whose property or name is `key`, in order;
// their places matter to no list of songs.
void AddMetaContents(const PageMarkup& markup, std::string_view key, CandidateList& contents) {
  for (const MetaTag& meta : markup.metas) {
    if (EqualsIgnoringAsciiCase(meta.property, key) || EqualsIgnoringAsciiCase(meta.name, key)) {
      contents.Add(meta.content, 0);
    }
  }
}

Pick OgAudio(const PageMarkup& markup, std::string_view base) {
  // Not audio-only: every meta content is kept, and FirstUsable asks for no audio extension.
  CandidateList contents(false);
  // The properties are added one after another, so every og:audio:secure_url content is tried
  // before any og:audio:url, whatever their order in the page.
  for (const std::string_view property : kOgAudioProperties) AddMetaContents(markup, property, contents);
  return FirstUsable(contents, base, "og:audio meta");
}

Pick TwitterStream(const PageMarkup& markup, std::string_view base) {
  CandidateList contents(false);
  AddMetaContents(markup, kTwitterStream, contents);
  return FirstUsable(contents, base, "twitter:player:stream meta");
}

Pick JsonLd(const PageMarkup& markup, std::string_view base) {
  const std::size_t blocks = markup.jsonLdScripts;
  if (blocks == 0) return {std::nullopt, "no JSON-LD script"};
  // Blocks that gave no counted URL get their own reason. For 2 blocks with 1 unparsable: "2
  // JSON-LD scripts, no contentUrl … (1 not valid JSON)".
  if (markup.jsonLdUrls.Count() == 0) {
    std::string reason = std::to_string(blocks) + " JSON-LD script" + (blocks == 1 ? "" : "s") +
                         ", no contentUrl of an AudioObject or a MusicRecording's audio";
    if (markup.invalidJsonLdScripts > 0) reason += " (" + std::to_string(markup.invalidJsonLdScripts) + " not valid JSON)";
    return {std::nullopt, reason};
  }
  return FirstUsable(markup.jsonLdUrls, base, "JSON-LD contentUrls");
}

Pick AudioElement(const PageMarkup& markup, std::string_view base) {
  if (markup.audioElements == 0) return {std::nullopt, "no <audio> element"};
  // The <audio> element's own src is tried before any <source> inside it. When both fail, both
  // reasons are joined with "; ".
  Pick own = FirstUsable(markup.audioSources, base, "<audio src>");
  if (own.address) return own;
  Pick inner = FirstUsable(markup.sourcesInAudio, base, "<source src> inside <audio>");
  if (inner.address) return inner;
  return {std::nullopt, own.reason + "; " + inner.reason};
}

// The first player address that cleans to an http or https address and is
// either given to a media player or ends in an audio or playlist extension.
Pick FirstPlayerAddress(const std::vector<PlayerAddress>& addresses, std::string_view base, std::string_view what) {
  for (const PlayerAddress& player : addresses) {
    std::optional<std::string> address = CleanCandidate(player.raw, base);
    // A player marked as a media player needs only a clean address. Any other needs an audio or
    // playlist extension too.
    if (address && (player.mediaPlayer || HasAudioExtension(*address) || HasPlaylistExtension(*address))) {
      return {std::move(address), {}};
    }
  }
  if (addresses.empty()) return {std::nullopt, "no " + std::string(what)};
  // Every address has failed by here, so the first in the list is also the first dropped.
  return {std::nullopt, std::to_string(addresses.size()) + " " + std::string(what) +
                            ", none an http or https address of a media player or with an audio or playlist "
                            "extension (first " + Quote(addresses.front().raw) + ")"};
}

Pick ObjectParam(const PageMarkup& markup, std::string_view base) {
  return FirstPlayerAddress(markup.objectParams, base, "<param> named URL, FileName or src");
}

Pick EmbedSource(const PageMarkup& markup, std::string_view base) {
  return FirstPlayerAddress(markup.embedSources, base, "<embed src> or <bgsound src>");
}

Pick Flashvars(const PageMarkup& markup, std::string_view base) {
  // Flashvars seen are counted apart from the addresses found in them, so flashvars without one
  // fall through to FirstUsable's "no …" reason.
  if (markup.flashvars == 0) return {std::nullopt, "no flashvars"};
  return FirstUsable(markup.flashvarsAddresses, base, "flashvars file, mp3, soundFile or url");
}

Pick Script(const PageMarkup& markup, std::string_view base) {
  return FirstUsable(markup.scriptValues, base, "quoted value of file, url, src, mp3, m4a or audio");
}

Pick Link(const PageMarkup& markup, std::string_view base) { return FirstUsable(markup.links, base, "<a href>"); }

// Blanks at the ends dropped and each run of blanks inside made one space,
// as the page shows a title; zero bytes, which no text of the program
// holds, go too.
std::string CollapseBlanks(std::string_view text) {
  // blank is set only once out holds text, so leading blanks add no space. A trailing run sets it,
  // but no later byte writes the space. "  a \t b  " gives "a b".
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == '\0') continue;
    if (IsAsciiSpace(c)) {
      blank = !out.empty();
    } else {
      if (blank) out += ' ';
      blank = false;
      out += c;
    }
  }
  return out;
}

// The first og:title that is still non-empty after conversion, decoding and collapsing wins.
// Otherwise the <title> text is decoded as text. The charset turns page bytes into UTF-8 before
// entities are decoded.
std::string PageTitle(const PageMarkup& markup, PageCharset charset) {
  for (const MetaTag& meta : markup.metas) {
    if (!EqualsIgnoringAsciiCase(meta.property, "og:title") && !EqualsIgnoringAsciiCase(meta.name, "og:title")) {
      continue;
    }
    std::string title = CollapseBlanks(DecodeEntities(PageTextToUtf8(meta.content, charset)));
    if (!title.empty()) return title;
  }
  if (markup.title) return CollapseBlanks(DecodeEntities(PageTextToUtf8(*markup.title, charset), EntityPlace::Text));
  return {};
}

}  // namespace

std::string FileNameTitle(std::string_view audioAddress) {
  const std::string_view name = WithoutExtension(LastPathSegment(audioAddress));
  std::string decoded;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto hex = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // A "%" is decoded only when two hex digits follow it, else kept as is: "a%20b" gives "a b",
    // and "50%" stays "50%".
    if (name[i] == '%' && i + 2 < name.size() && hex(name[i + 1]) >= 0 && hex(name[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(name[i + 1]) * 16 + hex(name[i + 2]));
      i += 2;
    } else {
      decoded += name[i];
    }
  }
  // A "%00" escape would have put a zero byte in the title. It is taken out before conversion, as
  // CollapseBlanks does for page titles.
  std::erase(decoded, '\0');
  // Decoded bytes may be in any encoding, so they are converted with no known charset.
  return PageTextToUtf8(decoded, PageCharset::Unknown);
}

void PageFinder::Feed(std::string_view bytes) {
  // Both prefixes stop growing at their limits, so the finder holds at most kAudioProbeBytes plus
  // kPlaylistBytes of any page. Every byte still goes to the scan.
  if (firstBytes_.size() < kAudioProbeBytes) firstBytes_ += bytes.substr(0, kAudioProbeBytes - firstBytes_.size());
  if (playlistBytes_.size() < kPlaylistBytes) {
    playlistBytes_ += bytes.substr(0, kPlaylistBytes - playlistBytes_.size());
  }
  scan_.Feed(bytes);
}

namespace {

// A playlist's first song as the address's own audio, or why it gives none.
bool ReadPlaylist(GenericFind& find, std::string_view pageAddress, std::optional<std::string_view> contentType,
                  std::string_view body) {
  // Returns false only when the body is no playlist. Any playlist ends the search, with or without
  // a song, so the markup signals are never tried on it.
  const bool m3uExpected = (contentType && IsPlaylistMediaType(*contentType)) || HasPlaylistExtension(pageAddress);
  const std::optional<PlaylistKind> kind = PlaylistKindOf(body, m3uExpected);
  if (!kind) return false;
  const PlaylistSong song = FirstSongOf(*kind, body);
  // A live stream fails the whole find: the reason goes into failure as well as into the trace.
  if (song.stream) {
    find.failure = ReasonText(reasons::kLiveStream, {pageAddress});
    find.trace.push_back({AudioSignal::ContentType, false, find.failure});
    return true;
  }
  // The song's address is resolved against the playlist's own address.
  std::optional<std::string> address = song.address ? CleanCandidate(*song.address, pageAddress) : std::nullopt;
  if (!address) {
    find.trace.push_back({AudioSignal::ContentType, false,
                          song.address ? "a playlist whose first song " + Quote(*song.address) +
                                             " is no http or https address"
                                       : std::string("a playlist without a song")});
    return true;
  }
  find.audioAddress = std::move(*address);
  find.signal = AudioSignal::ContentType;
  find.trace.push_back({AudioSignal::ContentType, true, find.audioAddress});
  find.title = FileNameTitle(find.audioAddress);
  return true;
}

}  // namespace

GenericFind PageFinder::Finish(std::string_view pageAddress, std::optional<std::string_view> contentType) {
  GenericFind find;
  const bool audio = IsAudioResponse(contentType, firstBytes_);
  // The address of an audio response counts like any candidate: only as an
  // http or https address.
  if (audio && IsWebAddress(pageAddress)) {
    find.audioAddress = std::string(pageAddress);
    find.signal = AudioSignal::ContentType;
    find.trace.push_back({AudioSignal::ContentType, true, find.audioAddress});
    find.title = FileNameTitle(find.audioAddress);
    return find;
  }
  // A response already judged audio is never read as a playlist.
  if (!audio && ReadPlaylist(find, pageAddress, contentType, playlistBytes_)) return find;
  // The content-type try is always the trace's first entry, with one of three reasons.
  std::string reason = audio         ? "the response is audio, but its address is no http or https address"
                       : contentType ? "Content-Type \"" + std::string(*contentType) + "\" is not audio"
                                     : "no Content-Type, and the first bytes open no audio file";
  find.trace.push_back({AudioSignal::ContentType, false, std::move(reason)});

  const PageMarkup markup = scan_.Finish();
  std::string base(pageAddress);
  // A <base href> that cleans to an http or https address becomes the base for every signal.
  // Otherwise the page's address stays the base.
  if (markup.baseHref) {
    if (auto resolved = CleanCandidate(*markup.baseHref, pageAddress)) base = std::move(*resolved);
  }
  using SignalPick = Pick (*)(const PageMarkup&, std::string_view);
  // Order decides: an earlier signal wins even when a later one would also match. The trace holds
  // every signal tried, up to and including the one that matched.
  const std::array<std::pair<AudioSignal, SignalPick>, 9> signals = {{
      {AudioSignal::OgAudio, OgAudio},
      {AudioSignal::TwitterPlayerStream, TwitterStream},
      {AudioSignal::JsonLd, JsonLd},
      {AudioSignal::AudioElement, AudioElement},
      {AudioSignal::Object, ObjectParam},
      {AudioSignal::Embed, EmbedSource},
      {AudioSignal::Flashvars, Flashvars},
      {AudioSignal::Script, Script},
      {AudioSignal::Link, Link},
  }};
  for (const auto& [signal, pick] : signals) {
    Pick result = pick(markup, base);
    if (result.address) {
      find.audioAddress = std::move(*result.address);
      find.signal = signal;
      find.trace.push_back({signal, true, find.audioAddress});
      break;
    }
    find.trace.push_back({signal, false, std::move(result.reason)});
  }

  // The title is looked for even when no signal matched. The file name serves only when an address
  // was found.
  find.title = PageTitle(markup, ChoosePageCharset(markup.declaredCharset, contentType));
  if (find.title.empty() && !find.audioAddress.empty()) find.title = FileNameTitle(find.audioAddress);
  return find;
}

GenericFind FindAudioInPage(std::string_view pageAddress, std::optional<std::string_view> contentType,
                            std::string_view bytes) {
  // Feeding the whole body at once gives what feeding it piece by piece would.
  PageFinder finder;
  finder.Feed(bytes);
  return finder.Finish(pageAddress, contentType);
}

}  // namespace tunelark
