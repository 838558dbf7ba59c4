#include "resolver/generic/html_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "resolver/generic/html_tags.h"
#include "resolver/generic/plain_link.h"
#include "resolver/generic/tag_openings.h"
#include "text/ascii.h"

namespace tunelark {

struct HtmlAttribute {
  std::string_view name;
  std::string_view value;
};

// A start tag from its name to its ">" (or the page's end).
struct StartTag {
  HtmlTagKind kind = HtmlTagKind::Other;
  std::vector<HtmlAttribute> attributes;  // in the order written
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

// A kept tag of `kind` whose name ends at `nameEnd`. HtmlAttribute values
// run to their closing quote, across ">" too, as a browser reads them.
// `tag` is reused from tag to tag, so that a page of many tags costs no
// allocation each.
void ReadStartTag(std::string_view page, std::size_t nameEnd, HtmlTagKind kind, StartTag& tag) {
  tag.attributes.clear();
  tag.closed = false;
  tag.kind = kind;
  const char* const data = page.data();
  const std::size_t size = page.size();
  std::size_t i = nameEnd;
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
    tag.attributes.push_back(HtmlAttribute{read.name, read.value});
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
    if (EqualsLetters(candidate, name) && (after >= page.size() || EndsName(page[after]))) return at;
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
  // Held bytes wait for those after them, which are copied beside them only
  // as far as the wait may need: as many as are held, or a few hundred. Once
  // nothing is held, the rest is read where it is. Fed so, a piece gives
  // what it gives fed whole, and most of a page is never copied.
  constexpr std::size_t kLeastCopied = 256;
  while (!window_.empty() && !bytes.empty()) {
    const std::size_t copied = std::min(bytes.size(), std::max(window_.size(), kLeastCopied));
    FeedPiece(bytes.substr(0, copied));
    bytes.remove_prefix(copied);
  }
  FeedPiece(bytes);
}

void HtmlScan::FeedPiece(std::string_view bytes) {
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
    if (c == 'a' && page.substr(next, 2) == "a ") {
      // A link, the tag most visited on a page of lists: the one before it
      // is read up to here first, in the page's order.
      if (pendingLink_) ReadLink(page, lt);
      if (AddPlainLink(page, next, markup_.links)) {
        at_ = next + 1;
        continue;
      }
    }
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
      std::size_t nameEnd = next + 1;
      while (nameEnd < page.size() && !EndsName(page[nameEnd])) ++nameEnd;
      if (nameEnd == page.size() && !atEnd) {
        wait(lt);
        break;
      }
      const HtmlTagKind kind = KindOf(page.substr(next, nameEnd - next));
      if (kind == HtmlTagKind::Other) {
        at_ = next + 1;
        continue;
      }
      if (kind == HtmlTagKind::A) {
        if (pendingLink_) ReadLink(page, lt);
        // Read up to the next "<", a link whose href ends before it is read
        // as it would be up to the next link; any other waits for that.
        const LinkTag link = ReadLinkTag(page.substr(0, openings.NextOfAnyKind(next)), next);
        if (link.settled) {
          if (link.href) markup_.links.Add(*link.href);
        } else {
          pendingLink_ = next;
          linkRetryAt_ = 0;
        }
        at_ = nameEnd;
        continue;
      }
      ReadStartTag(page, nameEnd, kind, tag);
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
