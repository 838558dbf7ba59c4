#include "resolver/generic/html_scan.h"

#include <array>
#include <cstring>

#include "text/ascii.h"

namespace tunelark {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Elements whose content is text up to their end tag, never markup.
constexpr std::array<std::string_view, 4> kRawTextElements = {"script", "style", "title", "textarea"};

bool IsTagNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EndsName(char c) { return IsAsciiSpace(c) || c == '/' || c == '>'; }

struct Attribute {
  std::string_view name;
  std::string_view value;
};

// A start tag from its name to its ">" (or the page's end).
struct StartTag {
  std::string_view name;
  std::vector<Attribute> attributes;
  std::size_t end = 0;  // just past ">"

  std::optional<std::string_view> Get(std::string_view wanted) const {
    for (const Attribute& attribute : attributes) {
      if (EqualsIgnoringAsciiCase(attribute.name, wanted)) return attribute.value;
    }
    return std::nullopt;
  }
  bool Is(std::string_view wanted) const { return EqualsIgnoringAsciiCase(name, wanted); }
};

// `at` is just past "<" and on a letter. Attribute values run to their
// closing quote, across ">" too, as a browser reads them. `tag` is reused
// from tag to tag, so that a page of many tags costs no allocation each.
void ReadStartTag(std::string_view page, std::size_t at, StartTag& tag) {
  tag.attributes.clear();
  std::size_t i = at;
  while (i < page.size() && !EndsName(page[i])) ++i;
  tag.name = page.substr(at, i - at);
  for (;;) {
    while (i < page.size() && (IsAsciiSpace(page[i]) || page[i] == '/')) ++i;
    if (i >= page.size()) break;
    if (page[i] == '>') {
      ++i;
      break;
    }
    const std::size_t nameStart = i;
    ++i;  // a name may begin with "=", as in HTML
    while (i < page.size() && !EndsName(page[i]) && page[i] != '=') ++i;
    Attribute attribute{page.substr(nameStart, i - nameStart), {}};
    std::size_t j = i;
    while (j < page.size() && IsAsciiSpace(page[j])) ++j;
    if (j < page.size() && page[j] == '=') {
      ++j;
      while (j < page.size() && IsAsciiSpace(page[j])) ++j;
      if (j < page.size() && (page[j] == '"' || page[j] == '\'')) {
        const std::size_t close = page.find(page[j], j + 1);
        const std::size_t valueEnd = close == kNone ? page.size() : close;
        attribute.value = page.substr(j + 1, valueEnd - j - 1);
        i = close == kNone ? page.size() : close + 1;
      } else {
        const std::size_t valueStart = j;
        while (j < page.size() && !IsAsciiSpace(page[j]) && page[j] != '>') ++j;
        attribute.value = page.substr(valueStart, j - valueStart);
        i = j;
      }
    }
    tag.attributes.push_back(attribute);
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

std::string_view RawTextElement(const StartTag& tag) {
  for (const std::string_view name : kRawTextElements) {
    if (tag.Is(name)) return name;
  }
  return {};
}

void Keep(PageMarkup& markup, const StartTag& tag, bool insideAudio) {
  if (tag.Is("meta")) {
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
  } else if (tag.Is("a")) {
    if (const auto href = tag.Get("href")) markup.links.push_back(*href);
  } else if (tag.Is("audio")) {
    ++markup.audioElements;
    if (const auto src = tag.Get("src")) {
      markup.audioSources.push_back(*src);
    } else if (const auto dataSrc = tag.Get("data-src")) {
      markup.audioSources.push_back(*dataSrc);
    }
  } else if (tag.Is("source") && insideAudio) {
    if (const auto src = tag.Get("src")) {
      markup.sourcesInAudio.push_back(*src);
    } else if (const auto dataSrc = tag.Get("data-src")) {
      markup.sourcesInAudio.push_back(*dataSrc);
    }
  } else if (tag.Is("base") && !markup.baseHref) {
    markup.baseHref = tag.Get("href");
  }
}

}  // namespace

PageMarkup ScanHtml(std::string_view page) {
  PageMarkup markup;
  bool insideAudio = false;
  StartTag tag;
  std::size_t at = 0;
  while (at < page.size()) {
    const void* found = std::memchr(page.data() + at, '<', page.size() - at);
    if (found == nullptr) break;
    const std::size_t lt = static_cast<std::size_t>(static_cast<const char*>(found) - page.data());
    const std::size_t next = lt + 1;
    if (next >= page.size()) break;
    const char c = page[next];
    if (page.substr(next, 3) == "!--") {
      const std::size_t close = page.find("-->", next + 3);
      at = close == kNone ? page.size() : close + 3;
    } else if (c == '!' || c == '?') {
      const std::size_t close = page.find('>', next);
      at = close == kNone ? page.size() : close + 1;
    } else if (c == '/') {
      std::size_t nameEnd = next + 1;
      while (nameEnd < page.size() && !EndsName(page[nameEnd])) ++nameEnd;
      if (EqualsIgnoringAsciiCase(page.substr(next + 1, nameEnd - next - 1), "audio")) insideAudio = false;
      const std::size_t close = page.find('>', nameEnd);
      at = close == kNone ? page.size() : close + 1;
    } else if (IsTagNameStart(c)) {
      ReadStartTag(page, next, tag);
      Keep(markup, tag, insideAudio);
      if (tag.Is("audio")) insideAudio = true;
      at = tag.end;
      if (const std::string_view raw = RawTextElement(tag); !raw.empty()) {
        const std::size_t endTag = FindEndTag(page, at, raw);
        const std::string_view text = page.substr(at, endTag - at);
        if (raw == "script") {
          markup.scripts.push_back({tag.Get("type").value_or(""), text});
        } else if (raw == "title" && !markup.title) {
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
