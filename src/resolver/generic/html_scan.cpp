#include "resolver/generic/html_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tunelark {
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

// The tags the finder reads; any other is walked over without keeping its
// attributes.
enum class TagKind { Other, Meta, A, Audio, Source, Base, Script, Style, Title, Textarea };

constexpr std::array<std::pair<std::string_view, TagKind>, 9> kKeptTags = {{
    {"meta", TagKind::Meta},
    {"a", TagKind::A},
    {"audio", TagKind::Audio},
    {"source", TagKind::Source},
    {"base", TagKind::Base},
    {"script", TagKind::Script},
    {"style", TagKind::Style},
    {"title", TagKind::Title},
    {"textarea", TagKind::Textarea},
}};

TagKind KindOf(std::string_view name) {
  // Most names are of no kept tag's length: those are known without a
  // comparison.
  if (name.size() > 8 || name.size() == 2 || name.size() == 3) return TagKind::Other;
  for (const auto& [known, kind] : kKeptTags) {
    if (EqualsIgnoringAsciiCase(name, known)) return kind;
  }
  return TagKind::Other;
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

struct Attribute {
  std::string_view name;
  std::string_view value;
};

// A start tag from its name to its ">" (or the page's end).
struct StartTag {
  TagKind kind = TagKind::Other;
  std::vector<Attribute> attributes;  // only for a kind other than Other
  std::size_t end = 0;                // just past ">"

  std::optional<std::string_view> Get(std::string_view wanted) const {
    for (const Attribute& attribute : attributes) {
      if (EqualsIgnoringAsciiCase(attribute.name, wanted)) return attribute.value;
    }
    return std::nullopt;
  }
};

// `at` is just past "<" and on a letter. Attribute values run to their
// closing quote, across ">" too, as a browser reads them. `tag` is reused
// from tag to tag, so that a page of many tags costs no allocation each.
void ReadStartTag(std::string_view page, std::size_t at, StartTag& tag) {
  tag.attributes.clear();
  const char* const data = page.data();
  const std::size_t size = page.size();
  std::size_t i = at;
  while (i < size && !EndsName(data[i])) ++i;
  tag.kind = KindOf(page.substr(at, i - at));
  const bool keep = tag.kind != TagKind::Other;
  for (;;) {
    while (i < size && Is(data[i], kBlank | kSlash)) ++i;
    if (i >= size) break;
    if (data[i] == '>') {
      ++i;
      break;
    }
    const std::size_t nameStart = i;
    ++i;  // a name may begin with "=", as in HTML
    while (i < size && !Is(data[i], kBlank | kSlash | kClose | kEquals)) ++i;
    Attribute attribute{page.substr(nameStart, i - nameStart), {}};
    std::size_t j = i;
    while (j < size && Is(data[j], kBlank)) ++j;
    if (j < size && data[j] == '=') {
      ++j;
      while (j < size && Is(data[j], kBlank)) ++j;
      if (j < size && (data[j] == '"' || data[j] == '\'')) {
        const void* close = std::memchr(data + j + 1, data[j], size - j - 1);
        const std::size_t valueEnd = close == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(close) - data);
        attribute.value = page.substr(j + 1, valueEnd - j - 1);
        i = close == nullptr ? size : valueEnd + 1;
      } else {
        const std::size_t valueStart = j;
        while (j < size && !Is(data[j], kBlank | kClose)) ++j;
        attribute.value = page.substr(valueStart, j - valueStart);
        i = j;
      }
    }
    if (keep) tag.attributes.push_back(attribute);
  }
  tag.end = i;
}

// Where the end tag "</name" of a raw text element begins, at or after
// `from`, in any case; the page's end when it has none.
std::size_t FindEndTag(std::string_view page, std::size_t from, std::string_view name) {
  for (std::size_t at = page.find("</", from); at != kNone; at = page.find("</", at + 2)) {
    const std::string_view candidate = page.substr(at + 2, name.size());
    const std::size_t after = at + 2 + name.size();
    if (EqualsIgnoringAsciiCase(candidate, name) && (after >= page.size() || EndsName(page[after]))) return at;
  }
  return page.size();
}

// The name whose end tag closes a raw text element, or empty.
std::string_view RawTextEnd(TagKind kind) {
  switch (kind) {
    case TagKind::Script: return "script";
    case TagKind::Style: return "style";
    case TagKind::Title: return "title";
    case TagKind::Textarea: return "textarea";
    default: return {};
  }
}

void Keep(PageMarkup& markup, const StartTag& tag, bool insideAudio) {
  if (tag.kind == TagKind::Meta) {
    const MetaTag meta{tag.Get("property").value_or(""), tag.Get("name").value_or(""),
                       tag.Get("content").value_or("")};
    if (!meta.property.empty() || !meta.name.empty()) markup.metas.push_back(meta);
    if (!markup.declaredCharset) {
      if (const auto charset = tag.Get("charset")) {
        markup.declaredCharset = *charset;
      } else if (const auto equiv = tag.Get("http-equiv"); equiv && EqualsIgnoringAsciiCase(*equiv, "content-type")) {
        markup.declaredCharset = CharsetParameter(meta.content);
      }
    }
  } else if (tag.kind == TagKind::Audio) {
    ++markup.audioElements;
    if (const auto src = tag.Get("src")) {
      markup.audioSources.push_back(*src);
    } else if (const auto dataSrc = tag.Get("data-src")) {
      markup.audioSources.push_back(*dataSrc);
    }
  } else if (tag.kind == TagKind::Source && insideAudio) {
    if (const auto src = tag.Get("src")) {
      markup.sourcesInAudio.push_back(*src);
    } else if (const auto dataSrc = tag.Get("data-src")) {
      markup.sourcesInAudio.push_back(*dataSrc);
    }
  } else if (tag.kind == TagKind::Base && !markup.baseHref) {
    markup.baseHref = tag.Get("href");
  }
}

}  // namespace

PageMarkup ScanHtml(std::string_view page) {
  PageMarkup markup;
  markup.page = page;
  bool insideAudio = false;
  StartTag tag;
  TagOpenings openings(page);
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t lt = openings.Next(at, insideAudio);
    if (lt == kNone) break;
    const std::size_t next = lt + 1;
    if (next >= page.size()) break;
    const char c = page[next];
    if (c == '!' && page.substr(next, 3) == "!--") {
      const std::size_t close = page.find("-->", next + 3);
      at = close == kNone ? page.size() : close + 3;
    } else if (c == '!' || c == '?') {
      const std::size_t close = page.find('>', next);
      at = close == kNone ? page.size() : close + 1;
    } else if (c == '/') {
      // Only </audio> matters; what follows any end tag's name is text to
      // the walk, which looks for the next "<" anyway.
      const std::size_t after = next + 1 + kAudioName.size();
      if (after <= page.size() && LowerAscii(page[next + 1]) == kAudioName.front() &&
          EqualsIgnoringAsciiCase(page.substr(next + 1, kAudioName.size()), kAudioName) &&
          (after >= page.size() || EndsName(page[after]))) {
        insideAudio = false;
      }
      at = next + 1;
    } else if (IsTagNameStart(c)) {
      if (!MayBeKept(c)) {
        at = next + 1;
        continue;
      }
      std::size_t nameEnd = next + 1;
      while (nameEnd < page.size() && !EndsName(page[nameEnd])) ++nameEnd;
      const TagKind kind = KindOf(page.substr(next, nameEnd - next));
      if (kind == TagKind::Other || kind == TagKind::A) {
        if (kind == TagKind::A) markup.linkTags.push_back(next);
        at = nameEnd;
        continue;
      }
      ReadStartTag(page, next, tag);
      Keep(markup, tag, insideAudio);
      if (tag.kind == TagKind::Audio) insideAudio = true;
      at = tag.end;
      if (const std::string_view raw = RawTextEnd(tag.kind); !raw.empty()) {
        const std::size_t endTag = FindEndTag(page, at, raw);
        const std::string_view text = page.substr(at, endTag - at);
        if (tag.kind == TagKind::Script) {
          markup.scripts.push_back({tag.Get("type").value_or(""), text});
        } else if (tag.kind == TagKind::Title && !markup.title) {
          markup.title = text;
        }
        at = endTag;
      }
    } else {
      at = next;
    }
  }
  return markup;
}

std::vector<std::string_view> LinkTargets(const PageMarkup& markup) {
  std::vector<std::string_view> targets;
  StartTag tag;
  for (std::size_t i = 0; i < markup.linkTags.size(); ++i) {
    // A link's tag is read up to the next link at most: an unclosed quote
    // in each of many links must not make every one of them a walk to the
    // page's end.
    const std::size_t limit = i + 1 < markup.linkTags.size() ? markup.linkTags[i + 1] - 1 : markup.page.size();
    ReadStartTag(markup.page.substr(0, limit), markup.linkTags[i], tag);
    if (const auto href = tag.Get("href")) targets.push_back(*href);
  }
  return targets;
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
