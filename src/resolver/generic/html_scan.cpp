#include "resolver/generic/html_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "text/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tunelark {

// The tags the finder reads; any other is walked over without keeping its
// attributes.
enum class HtmlTagKind { Other, Meta, A, Audio, Source, Base, Script, Style, Title, Textarea };

struct HtmlAttribute {
  std::string_view name;
  std::string_view value;
};

// A start tag from its name to its ">" (or the page's end).
struct StartTag {
  HtmlTagKind kind = HtmlTagKind::Other;
  std::vector<HtmlAttribute> attributes;  // only for a kind other than Other
  std::size_t end = 0;                // just past ">", or the page's end
  bool closed = false;                // ended by ">", not by the page's end

  std::optional<std::string_view> Get(std::string_view wanted) const {
    for (const HtmlAttribute& attribute : attributes) {
      if (EqualsIgnoringAsciiCase(attribute.name, wanted)) return attribute.value;
    }
    return std::nullopt;
  }
};

namespace {

constexpr std::size_t kNone = std::string_view::npos;

constexpr std::string_view kAudioName = "audio";

bool IsTagNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Byte classes of the tag walk, looked up rather than compared: a page of
// twenty megabytes holds about a million tags.
enum : unsigned char { kBlank = 1, kSlash = 2, kClose = 4, kEquals = 8 };

constexpr std::array<unsigned char, 256> kByteClass = [] {
  std::array<unsigned char, 256> classes{};
  for (const char c : {' ', '\t', '\r', '\n', '\v', '\f'}) classes[static_cast<unsigned char>(c)] = kBlank;
  classes['/'] = kSlash;
  classes['>'] = kClose;
  classes['='] = kEquals;
  return classes;
}();

bool Is(char c, unsigned char classes) { return (kByteClass[static_cast<unsigned char>(c)] & classes) != 0; }

bool EndsName(char c) { return Is(c, kBlank | kSlash | kClose); }


constexpr std::array<std::pair<std::string_view, HtmlTagKind>, 9> kKeptTags = {{
    {"meta", HtmlTagKind::Meta},
    {"a", HtmlTagKind::A},
    {"audio", HtmlTagKind::Audio},
    {"source", HtmlTagKind::Source},
    {"base", HtmlTagKind::Base},
    {"script", HtmlTagKind::Script},
    {"style", HtmlTagKind::Style},
    {"title", HtmlTagKind::Title},
    {"textarea", HtmlTagKind::Textarea},
}};

HtmlTagKind KindOf(std::string_view name) {
  // Most names are of no kept tag's length, or begin otherwise: those are
  // known without a comparison.
  if (name.size() > 8 || name.empty()) return HtmlTagKind::Other;
  if (name.size() == 1) return LowerAscii(name.front()) == 'a' ? HtmlTagKind::A : HtmlTagKind::Other;
  const char first = LowerAscii(name.front());
  for (const auto& [known, kind] : kKeptTags) {
    if (known.size() == name.size() && known.front() == first && EqualsIgnoringAsciiCase(name, known)) return kind;
  }
  return HtmlTagKind::Other;
}

// Whether a tag name that begins with `c` may be one of kKeptTags.
bool MayBeKept(char c) {
  switch (LowerAscii(c)) {
    case 'm': case 'a': case 's': case 'b': case 't': return true;
    default: return false;
  }
}

// The "<"s of a page that the walk acts on, in order, found 64 bytes at a
// time: those before "!", "?" or a letter that may open a kept tag, and
// "</a", which may end an <audio>. A "<" before anything else moves the walk
// by a byte or two and no further, so passing over it changes nothing; on a
// page of twenty megabytes that is most of a million tags never looked at.
class TagOpenings {
 public:
  explicit TagOpenings(std::string_view page) : page_(page) {}

  // The first such "<" at or after `from`, or kNone; "</a" only when
  // `endsMatter`.
  std::size_t Next(std::size_t from, bool endsMatter) {
    while (from < page_.size()) {
      const std::size_t block = from & ~std::size_t{63};
      if (block != block_) Load(block);
      const std::uint64_t mask = endsMatter ? kept_ | ends_ : kept_;
      const std::uint64_t after = mask >> (from - block);
      if (after != 0) return from + static_cast<std::size_t>(std::countr_zero(after));
      from = block + 64;
    }
    return kNone;
  }

 private:
  // Near the page's end, byte by byte; a "<" whose next bytes are not there
  // is the walk's to see.
  void Classify(std::size_t at, std::size_t bit) {
    if (at + 1 >= page_.size()) {
      kept_ |= std::uint64_t{1} << bit;
      return;
    }
    const char next = page_[at + 1];
    if (next == '/') {
      if (at + 2 >= page_.size() || LowerAscii(page_[at + 2]) == 'a') ends_ |= std::uint64_t{1} << bit;
    } else if (next == '!' || next == '?' || MayBeKept(next)) {
      kept_ |= std::uint64_t{1} << bit;
    }
  }

  void Load(std::size_t block) {
    block_ = block;
    kept_ = 0;
    ends_ = 0;
    const char* const data = page_.data() + block;
#if defined(__SSE2__)
    // Letters folded to lower case by setting 0x20, which also lets a few
    // control bytes through: a superset, which the walk sorts out.
    if (block + 66 <= page_.size()) {
      const __m128i fold = _mm_set1_epi8(0x20);
      const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
      for (int part = 0; part < 4; ++part) {
        const char* const at = data + 16 * part;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i opens = is(here, '<');
        if (_mm_movemask_epi8(opens) == 0) continue;
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        const __m128i nextLower = _mm_or_si128(next, fold);
        const __m128i second = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2)), fold);
        const __m128i kept = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(is(nextLower, 'm'), is(nextLower, 'a')),
                         _mm_or_si128(is(nextLower, 's'), is(nextLower, 'b'))),
            _mm_or_si128(is(nextLower, 't'), _mm_or_si128(is(nextLower, '!'), is(nextLower, '?'))));
        const __m128i ends = _mm_and_si128(is(next, '/'), is(second, 'a'));
        const auto keptBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(opens, kept)));
        const auto endBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(opens, ends)));
        kept_ |= std::uint64_t{keptBits} << (16 * part);
        ends_ |= std::uint64_t{endBits} << (16 * part);
      }
      return;
    }
#endif
    const std::size_t length = std::min<std::size_t>(64, page_.size() - block);
    for (std::size_t i = 0; i < length; ++i) {
      if (data[i] == '<') Classify(block + i, i);
    }
  }

  std::string_view page_;
  std::size_t block_ = kNone;
  std::uint64_t kept_ = 0;
  std::uint64_t ends_ = 0;
};

// Where the value quoted at `quote` closes, or the page's end. Most values
// (a link's address above all) are short: looked for byte by byte at first.
std::size_t QuoteEnd(std::string_view page, std::size_t quote) {
  constexpr std::size_t kShort = 48;
  const char mark = page[quote];
  const std::size_t shortEnd = std::min(page.size(), quote + 1 + kShort);
  for (std::size_t k = quote + 1; k < shortEnd; ++k) {
    if (page[k] == mark) return k;
  }
  const std::size_t close = page.find(mark, shortEnd);
  return close == kNone ? page.size() : close;
}

// One attribute of a start tag, from the first byte of its name: the name,
// the value (empty when it has none), where the tag goes on after it, and
// whether it ended before the page did, as a page read piece by piece
// needs to know.
struct AttributeRead {
  std::string_view name;
  std::string_view value;
  std::size_t next = 0;
  bool ended = false;
};

AttributeRead ReadAttribute(std::string_view page, std::size_t i) {
  const char* const data = page.data();
  const std::size_t size = page.size();
  AttributeRead read;
  const std::size_t nameStart = i;
  ++i;  // a name may begin with "=", as in HTML
  while (i < size && !Is(data[i], kBlank | kSlash | kClose | kEquals)) ++i;
  read.name = page.substr(nameStart, i - nameStart);
  read.next = i;
  std::size_t j = i;
  while (j < size && Is(data[j], kBlank)) ++j;
  read.ended = j < size;
  if (j < size && data[j] == '=') {
    ++j;
    while (j < size && Is(data[j], kBlank)) ++j;
    if (j < size && (data[j] == '"' || data[j] == '\'')) {
      const std::size_t valueEnd = QuoteEnd(page, j);
      read.value = page.substr(j + 1, valueEnd - j - 1);
      read.ended = valueEnd < size;
      read.next = read.ended ? valueEnd + 1 : size;
    } else {
      const std::size_t valueStart = j;
      while (j < size && !Is(data[j], kBlank | kClose)) ++j;
      read.value = page.substr(valueStart, j - valueStart);
      read.ended = j < size;
      read.next = j;
    }
  }
  return read;
}

// `at` is just past "<" and on a letter. HtmlAttribute values run to their
// closing quote, across ">" too, as a browser reads them. `tag` is reused
// from tag to tag, so that a page of many tags costs no allocation each.
void ReadStartTag(std::string_view page, std::size_t at, StartTag& tag) {
  tag.attributes.clear();
  tag.closed = false;
  const char* const data = page.data();
  const std::size_t size = page.size();
  std::size_t i = at;
  while (i < size && !EndsName(data[i])) ++i;
  tag.kind = KindOf(page.substr(at, i - at));
  const bool keep = tag.kind != HtmlTagKind::Other;
  for (;;) {
    while (i < size && Is(data[i], kBlank | kSlash)) ++i;
    if (i >= size) break;
    if (data[i] == '>') {
      ++i;
      tag.closed = true;
      break;
    }
    const AttributeRead read = ReadAttribute(page, i);
    i = read.next;
    if (keep) tag.attributes.push_back(HtmlAttribute{read.name, read.value});
  }
  tag.end = i;
}

// A link's href, as ReadStartTag and Get("href") find it, read no further
// than that: the first href is the one that counts, and a page may hold a
// link every hundred bytes. `settled` when the bytes after `page` can
// change nothing of it: its href's value has ended, or its tag has closed
// without one.
struct LinkTag {
  std::optional<std::string_view> href;
  bool settled = false;
};


LinkTag ReadLinkTag(std::string_view page, std::size_t at) {
  LinkTag link;
  const char* const data = page.data();
  const std::size_t size = page.size();
  std::size_t i = at;
  while (i < size && !EndsName(data[i])) ++i;
  for (;;) {
    while (i < size && Is(data[i], kBlank | kSlash)) ++i;
    if (i >= size) return link;
    if (data[i] == '>') {
      link.settled = true;
      return link;
    }
    const AttributeRead read = ReadAttribute(page, i);
    i = read.next;
    if (EqualsIgnoringAsciiCase(read.name, "href")) {
      link.href = read.value;
      link.settled = read.ended;
      return link;
    }
  }
}

// Where the end tag "</name" of a raw text element begins, at or after
// `from`, in any case; the page's end when it has none. Before the page's
// end, kNone when the bytes so far cannot tell.
std::size_t FindEndTag(std::string_view page, std::size_t from, std::string_view name, bool atEnd) {
  for (std::size_t at = page.find("</", from); at != kNone; at = page.find("</", at + 2)) {
    const std::size_t after = at + 2 + name.size();
    if (!atEnd && after >= page.size()) return kNone;
    const std::string_view candidate = page.substr(at + 2, name.size());
    if (EqualsIgnoringAsciiCase(candidate, name) && (after >= page.size() || EndsName(page[after]))) return at;
  }
  return atEnd ? page.size() : kNone;
}

// The name whose end tag closes a raw text element, or empty.
std::string_view RawTextEnd(HtmlTagKind kind) {
  switch (kind) {
    case HtmlTagKind::Script: return "script";
    case HtmlTagKind::Style: return "style";
    case HtmlTagKind::Title: return "title";
    case HtmlTagKind::Textarea: return "textarea";
    default: return {};
  }
}

void Keep(PageMarkup& markup, const StartTag& tag, bool insideAudio) {
  if (tag.kind == HtmlTagKind::Meta) {
    const std::string_view content = tag.Get("content").value_or("");
    MetaTag meta{std::string(tag.Get("property").value_or("")), std::string(tag.Get("name").value_or("")),
                 std::string(content)};
    if (!markup.declaredCharset) {
      if (const auto charset = tag.Get("charset")) {
        markup.declaredCharset = std::string(*charset);
      } else if (const auto equiv = tag.Get("http-equiv"); equiv && EqualsIgnoringAsciiCase(*equiv, "content-type")) {
        if (const auto parameter = CharsetParameter(content)) markup.declaredCharset = std::string(*parameter);
      }
    }
    if (!meta.property.empty() || !meta.name.empty()) markup.metas.push_back(std::move(meta));
  } else if (tag.kind == HtmlTagKind::Audio) {
    ++markup.audioElements;
    if (const auto src = tag.Get("src")) {
      markup.audioSources.emplace_back(*src);
    } else if (const auto dataSrc = tag.Get("data-src")) {
      markup.audioSources.emplace_back(*dataSrc);
    }
  } else if (tag.kind == HtmlTagKind::Source && insideAudio) {
    if (const auto src = tag.Get("src")) {
      markup.sourcesInAudio.emplace_back(*src);
    } else if (const auto dataSrc = tag.Get("data-src")) {
      markup.sourcesInAudio.emplace_back(*dataSrc);
    }
  } else if (tag.kind == HtmlTagKind::Base && !markup.baseHref) {
    if (const auto href = tag.Get("href")) markup.baseHref = std::string(*href);
  }
}

}  // namespace

HtmlScan::HtmlScan() : tag_(std::make_unique<StartTag>()) {}
HtmlScan::~HtmlScan() = default;
HtmlScan::HtmlScan(HtmlScan&&) noexcept = default;
HtmlScan& HtmlScan::operator=(HtmlScan&&) noexcept = default;

void HtmlScan::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  // With nothing held, the walk reads the bytes where they are, and only
  // what it has not settled is copied.
  const bool held = !window_.empty();
  if (held) window_.append(bytes);
  const std::string_view page = held ? std::string_view(window_) : bytes;
  if (page.size() < retryAt_) return;
  Walk(page, false);
  SettleLink(page);
  const std::size_t keepFrom = pendingLink_ ? std::min(at_, *pendingLink_) : at_;
  if (!held) {
    window_.assign(page.substr(keepFrom));
  } else if (2 * keepFrom >= window_.size()) {
    // At least half of the window goes: each byte is moved a few times at
    // most.
    window_.erase(0, keepFrom);
  } else {
    return;
  }
  at_ -= keepFrom;
  if (pendingLink_) *pendingLink_ -= keepFrom;
  retryAt_ -= std::min(retryAt_, keepFrom);
  linkRetryAt_ -= std::min(linkRetryAt_, keepFrom);
}

PageMarkup HtmlScan::Finish() {
  Walk(window_, true);
  if (pendingLink_) ReadLink(window_, window_.size());
  window_.clear();
  window_.shrink_to_fit();
  return std::move(markup_);
}

// Each step reads what one "<" opens, or, when the bytes so far cannot
// settle it, leaves the walk on that "<" until more have come.
void HtmlScan::Walk(std::string_view page, bool atEnd) {
  StartTag& tag = *tag_;
  TagOpenings openings(page);
  const auto wait = [&](std::size_t lt) {
    at_ = lt;
    retryAt_ = page.size() + std::max<std::size_t>(page.size() - lt, 1);
  };
  while (at_ < page.size()) {
    const std::size_t lt = openings.Next(at_, insideAudio_);
    if (lt == kNone) {
      at_ = page.size();
      break;
    }
    const std::size_t next = lt + 1;
    if (next >= page.size()) {
      if (atEnd) {
        at_ = page.size();
      } else {
        wait(lt);
      }
      break;
    }
    const char c = page[next];
    if (c == '!' && !atEnd && next + 3 > page.size()) {
      wait(lt);
      break;
    }
    if (c == '!' && page.substr(next, 3) == "!--") {
      const std::size_t close = page.find("-->", next + 3);
      if (close == kNone && !atEnd) {
        wait(lt);
        break;
      }
      at_ = close == kNone ? page.size() : close + 3;
    } else if (c == '!' || c == '?') {
      const std::size_t close = page.find('>', next);
      if (close == kNone && !atEnd) {
        wait(lt);
        break;
      }
      at_ = close == kNone ? page.size() : close + 1;
    } else if (c == '/') {
      // Only </audio> matters; what follows any end tag's name is text to
      // the walk, which looks for the next "<" anyway.
      const std::size_t after = next + 1 + kAudioName.size();
      if (!atEnd && after >= page.size()) {
        wait(lt);
        break;
      }
      if (after <= page.size() && LowerAscii(page[next + 1]) == kAudioName.front() &&
          EqualsIgnoringAsciiCase(page.substr(next + 1, kAudioName.size()), kAudioName) &&
          (after >= page.size() || EndsName(page[after]))) {
        insideAudio_ = false;
      }
      at_ = next + 1;
    } else if (IsTagNameStart(c)) {
      if (!MayBeKept(c)) {
        at_ = next + 1;
        continue;
      }
      std::size_t nameEnd = next + 1;
      while (nameEnd < page.size() && !EndsName(page[nameEnd])) ++nameEnd;
      if (nameEnd == page.size() && !atEnd) {
        wait(lt);
        break;
      }
      const HtmlTagKind kind = KindOf(page.substr(next, nameEnd - next));
      if (kind == HtmlTagKind::Other || kind == HtmlTagKind::A) {
        if (kind == HtmlTagKind::A) {
          if (pendingLink_) ReadLink(page, lt);
          pendingLink_ = next;
          linkRetryAt_ = 0;
        }
        at_ = nameEnd;
        continue;
      }
      ReadStartTag(page, next, tag);
      if (!tag.closed && !atEnd) {
        wait(lt);
        break;
      }
      const std::string_view raw = RawTextEnd(tag.kind);
      const std::size_t endTag = raw.empty() ? tag.end : FindEndTag(page, tag.end, raw, atEnd);
      if (endTag == kNone) {
        wait(lt);
        break;
      }
      Keep(markup_, tag, insideAudio_);
      if (tag.kind == HtmlTagKind::Audio) insideAudio_ = true;
      const std::string_view text = page.substr(tag.end, endTag - tag.end);
      if (tag.kind == HtmlTagKind::Script) {
        markup_.AddScript(tag.Get("type").value_or(""), text);
      } else if (tag.kind == HtmlTagKind::Title && !markup_.title) {
        markup_.title = std::string(text);
      }
      at_ = endTag;
    } else {
      at_ = next;
    }
  }
}

// The link whose name begins at `pendingLink_`, read up to `limit`.
void HtmlScan::ReadLink(std::string_view page, std::size_t limit) {
  if (const auto href = ReadLinkTag(page.substr(0, limit), *pendingLink_).href) markup_.links.Add(*href);
  pendingLink_.reset();
}

// A link settled before where the walk stands needs no later link to be
// read: the next one can only begin after that. Read now, it need not be
// held. One not settled yet is tried again once the bytes after it have
// doubled.
void HtmlScan::SettleLink(std::string_view page) {
  if (!pendingLink_ || page.size() < linkRetryAt_) return;
  const LinkTag link = ReadLinkTag(page.substr(0, at_), *pendingLink_);
  if (link.settled) {
    if (link.href) markup_.links.Add(*link.href);
    pendingLink_.reset();
    return;
  }
  linkRetryAt_ = page.size() + std::max<std::size_t>(page.size() - *pendingLink_, 1);
}

PageMarkup ScanHtml(std::string_view page) {
  HtmlScan scan;
  scan.Feed(page);
  return scan.Finish();
}

std::optional<std::string_view> CharsetParameter(std::string_view contentType) {
  std::size_t at = contentType.find(';');
  while (at != kNone) {
    std::string_view parameter = contentType.substr(at + 1);
    const std::size_t next = parameter.find(';');
    parameter = parameter.substr(0, next);
    while (!parameter.empty() && IsAsciiSpace(parameter.front())) parameter.remove_prefix(1);
    if (StartsWithLowerAscii(parameter, "charset")) {
      std::string_view value = parameter.substr(7);
      while (!value.empty() && IsAsciiSpace(value.front())) value.remove_prefix(1);
      if (value.starts_with('=')) {
        value.remove_prefix(1);
        while (!value.empty() && (IsAsciiSpace(value.front()) || value.front() == '"' || value.front() == '\'')) {
          value.remove_prefix(1);
        }
        while (!value.empty() && (IsAsciiSpace(value.back()) || value.back() == '"' || value.back() == '\'')) {
          value.remove_suffix(1);
        }
        return value;
      }
    }
    at = next == kNone ? kNone : at + 1 + next;
  }
  return std::nullopt;
}

}  // namespace tunelark
