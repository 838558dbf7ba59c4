#include "resolver/generic/generic_finder.h"

#include <array>

#include "download/safe_file_name.h"
#include "resolver/generic/candidate_cleaning.h"
#include "resolver/generic/html_scan.h"
#include "resolver/generic/json_ld.h"
#include "resolver/generic/page_charset.h"
#include "resolver/generic/script_values.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

// The Open Graph properties of audio, the most exact first.
constexpr std::array<std::string_view, 3> kOgAudioProperties = {"og:audio:secure_url", "og:audio:url", "og:audio"};
constexpr std::string_view kTwitterStream = "twitter:player:stream";

// The longest raw candidate a trace line quotes.
constexpr std::size_t kQuotedLength = 80;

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

// Whether a raw candidate may still end in an audio extension once cleaned:
// it does as it stands, or holds a reference, an escape or a line break
// that cleaning takes out. The rest are dropped without being cleaned: a
// page of many links and no audio costs a look at each.
bool MayBeAudioAddress(std::string_view raw) {
  for (const char c : raw) {
    if (c == '&' || c == '\\' || c == '\t' || c == '\r' || c == '\n') return true;
  }
  while (!raw.empty() && IsAsciiSpace(raw.back())) raw.remove_suffix(1);
  return HasAudioExtension(raw);
}

Pick FirstUsable(const std::vector<std::string_view>& candidates, std::string_view base, bool needsAudioExtension,
                 std::string_view what) {
  Pick pick;
  std::optional<std::string_view> firstDropped;
  for (const std::string_view raw : candidates) {
    if (needsAudioExtension && !MayBeAudioAddress(raw)) {
      if (!firstDropped) firstDropped = raw;
      continue;
    }
    std::optional<std::string> address = CleanCandidate(raw, base);
    if (address && (!needsAudioExtension || HasAudioExtension(*address))) {
      pick.address = std::move(address);
      return pick;
    }
    if (!firstDropped) firstDropped = raw;
  }
  if (!firstDropped) {
    pick.reason = "no " + std::string(what);
    return pick;
  }
  pick.reason = std::to_string(candidates.size()) + " " + std::string(what) + ", none an http or https " +
                (needsAudioExtension ? "audio address" : "address") + " (first " + Quote(*firstDropped) + ")";
  return pick;
}

// The content of each meta tag whose property or name is `key`, in order.
void AddMetaContents(const PageMarkup& markup, std::string_view key, std::vector<std::string_view>& contents) {
  for (const MetaTag& meta : markup.metas) {
    if (EqualsIgnoringAsciiCase(meta.property, key) || EqualsIgnoringAsciiCase(meta.name, key)) {
      contents.push_back(meta.content);
    }
  }
}

Pick OgAudio(const PageMarkup& markup, std::string_view base) {
  std::vector<std::string_view> contents;
  for (const std::string_view property : kOgAudioProperties) AddMetaContents(markup, property, contents);
  return FirstUsable(contents, base, false, "og:audio meta");
}

Pick TwitterStream(const PageMarkup& markup, std::string_view base) {
  std::vector<std::string_view> contents;
  AddMetaContents(markup, kTwitterStream, contents);
  return FirstUsable(contents, base, false, "twitter:player:stream meta");
}

Pick JsonLd(const PageMarkup& markup, std::string_view base) {
  std::size_t blocks = 0;
  std::size_t invalid = 0;
  std::vector<std::string> urls;
  for (const ScriptBlock& script : markup.scripts) {
    std::string_view type = script.type;
    while (!type.empty() && IsAsciiSpace(type.back())) type.remove_suffix(1);
    while (!type.empty() && IsAsciiSpace(type.front())) type.remove_prefix(1);
    if (!EqualsIgnoringAsciiCase(type, "application/ld+json")) continue;
    ++blocks;
    JsonLdAudio audio = AudioInJsonLd(script.text);
    if (!audio.valid) ++invalid;
    for (std::string& url : audio.contentUrls) urls.push_back(std::move(url));
  }
  if (blocks == 0) return {std::nullopt, "no JSON-LD script"};
  if (urls.empty()) {
    std::string reason = std::to_string(blocks) + " JSON-LD script" + (blocks == 1 ? "" : "s") +
                         ", no contentUrl of an AudioObject or a MusicRecording's audio";
    if (invalid > 0) reason += " (" + std::to_string(invalid) + " not valid JSON)";
    return {std::nullopt, reason};
  }
  return FirstUsable(std::vector<std::string_view>(urls.begin(), urls.end()), base, false, "JSON-LD contentUrls");
}

Pick AudioElement(const PageMarkup& markup, std::string_view base) {
  if (markup.audioElements == 0) return {std::nullopt, "no <audio> element"};
  Pick own = FirstUsable(markup.audioSources, base, false, "<audio src>");
  if (own.address) return own;
  Pick inner = FirstUsable(markup.sourcesInAudio, base, false, "<source src> inside <audio>");
  if (inner.address) return inner;
  return {std::nullopt, own.reason + "; " + inner.reason};
}

Pick Script(const PageMarkup& markup, std::string_view base) {
  std::vector<std::string_view> values;
  for (const ScriptBlock& script : markup.scripts) {
    for (const std::string_view value : NamedScriptValues(script.text)) values.push_back(value);
  }
  return FirstUsable(values, base, true, "quoted value of file, url, src, mp3, m4a or audio");
}

Pick Link(const PageMarkup& markup, std::string_view base) {
  return FirstUsable(LinkTargets(markup), base, true, "<a href>");
}

// The audio file's name, as a title when the page gives none: the last
// segment without its extension, percent-escapes decoded.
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
    if (name[i] == '%' && i + 2 < name.size() && hex(name[i + 1]) >= 0 && hex(name[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(name[i + 1]) * 16 + hex(name[i + 2]));
      i += 2;
    } else {
      decoded += name[i];
    }
  }
  std::erase(decoded, '\0');
  return PageTextToUtf8(decoded, PageCharset::Unknown);
}

// Blanks at the ends dropped and each run of blanks inside made one space,
// as the page shows a title; zero bytes, which no text of the program
// holds, go too.
std::string CollapseBlanks(std::string_view text) {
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

std::string PageTitle(const PageMarkup& markup, PageCharset charset) {
  std::vector<std::string_view> ogTitles;
  AddMetaContents(markup, "og:title", ogTitles);
  for (const std::string_view raw : ogTitles) {
    std::string title = CollapseBlanks(DecodeEntities(PageTextToUtf8(raw, charset)));
    if (!title.empty()) return title;
  }
  if (markup.title) return CollapseBlanks(DecodeEntities(PageTextToUtf8(*markup.title, charset)));
  return {};
}

}  // namespace

GenericFind FindAudioInPage(std::string_view pageAddress, std::optional<std::string_view> contentType,
                            std::string_view bytes) {
  GenericFind find;
  const bool audio = IsAudioResponse(contentType, bytes);
  // The address of an audio response counts like any candidate: only as an
  // http or https address.
  if (audio && IsWebAddress(pageAddress)) {
    find.audioAddress = std::string(pageAddress);
    find.signal = AudioSignal::ContentType;
    find.trace.push_back({AudioSignal::ContentType, true, find.audioAddress});
    find.title = FileNameTitle(find.audioAddress);
    return find;
  }
  std::string reason = audio         ? "the response is audio, but its address is no http or https address"
                       : contentType ? "Content-Type \"" + std::string(*contentType) + "\" is not audio"
                                     : "no Content-Type, and the first bytes open no audio file";
  find.trace.push_back({AudioSignal::ContentType, false, std::move(reason)});

  const PageMarkup markup = ScanHtml(bytes);
  std::string base(pageAddress);
  if (markup.baseHref) {
    if (auto resolved = CleanCandidate(*markup.baseHref, pageAddress)) base = std::move(*resolved);
  }
  using SignalPick = Pick (*)(const PageMarkup&, std::string_view);
  const std::array<std::pair<AudioSignal, SignalPick>, 6> signals = {{
      {AudioSignal::OgAudio, OgAudio},
      {AudioSignal::TwitterPlayerStream, TwitterStream},
      {AudioSignal::JsonLd, JsonLd},
      {AudioSignal::AudioElement, AudioElement},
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

  find.title = PageTitle(markup, ChoosePageCharset(markup.declaredCharset, contentType));
  if (find.title.empty() && !find.audioAddress.empty()) find.title = FileNameTitle(find.audioAddress);
  return find;
}

}  // namespace tunelark
