#include "resolver/generic/html_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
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

// The name whose end tag closes an element whose text is read as text,
// markup and all, or empty.
std::string_view RawTextEnd(HtmlTagKind kind) {
  switch (kind) {
    case HtmlTagKind::Script: return "script";
    case HtmlTagKind::Style: return "style";
    case HtmlTagKind::Title: return "title";
    case HtmlTagKind::Textarea: return "textarea";
    case HtmlTagKind::Xmp: return "xmp";
    case HtmlTagKind::Iframe: return "iframe";
    case HtmlTagKind::Noembed: return "noembed";
    case HtmlTagKind::Noframes: return "noframes";
    default: return {};
  }
}

// Whether the bytes at `at` are "script" in any case followed by a blank,
// "/" or ">". Nothing when the page so far ends before that can be told.
std::optional<bool> ScriptNameAt(std::string_view page, std::size_t at, bool atEnd) {
  constexpr std::string_view kScript = "script";
  const std::size_t after = at + kScript.size();
  if (after >= page.size()) {
    if (!atEnd) return std::nullopt;
    return false;
  }
  return EqualsLetters(page.substr(at, kScript.size()), kScript) && EndsName(page[after]);
}

// Where a script's text ends, from `from` on, as a browser reads it: at the
// first "</script", unless a "<!--" before it opens the escaped text of old
// pages, inside which a "<script" makes a following "</script" part of the
// text up to the next "-->" or "</script". The page's end when it has no
// end; before the page's end, kNone when the bytes so far cannot tell.
std::size_t ScriptEnd(std::string_view page, std::size_t from, bool atEnd) {
  enum class State { Escaped, EscapedDash, EscapedDashDash, Double, DoubleDash, DoubleDashDash };
  const std::size_t size = page.size();
  // The first "</script" from `from` on, looked for again only once the
  // walk has passed it.
  std::size_t end = kNone;
  bool endKnown = false;
  for (;;) {
    if (!endKnown || (end != kNone && end < from)) {
      end = FindEndTag(page, from, "script", atEnd);
      endKnown = true;
    }
    const std::size_t escape = page.substr(0, end == kNone ? size : end).find("<!--", from);
    if (escape == kNone) return end;
    State state = State::EscapedDashDash;
    std::size_t plainAgain = kNone;  // where the text is plain script text again
    for (std::size_t i = escape + 4; i < size && plainAgain == kNone; ++i) {
      const char c = page[i];
      const bool escaped = state == State::Escaped || state == State::EscapedDash || state == State::EscapedDashDash;
      if (c == '-') {
        if (state == State::Escaped) {
          state = State::EscapedDash;
        } else if (state == State::Double) {
          state = State::DoubleDash;
        } else if (state == State::EscapedDash) {
          state = State::EscapedDashDash;
        } else if (state == State::DoubleDash) {
          state = State::DoubleDashDash;
        }
      } else if (c == '>' && (state == State::EscapedDashDash || state == State::DoubleDashDash)) {
        plainAgain = i + 1;
      } else if (c == '<') {
        state = escaped ? State::Escaped : State::Double;
        if (i + 1 >= size) return atEnd ? size : kNone;
        const bool slash = page[i + 1] == '/';
        if (!slash && !(escaped && IsTagNameStart(page[i + 1]))) continue;
        const auto name = ScriptNameAt(page, i + (slash ? 2 : 1), atEnd);
        if (!name) return kNone;
        if (!*name) continue;
        if (escaped && slash) return i;
        // "<script" enters the doubly escaped text, "</script" leaves it.
        state = escaped ? State::Double : State::Escaped;
        i += slash ? 8 : 7;  // the byte that ended the name goes with it
      } else {
        state = escaped ? State::Escaped : State::Double;
      }
    }
    if (plainAgain == kNone) return atEnd ? size : kNone;
    from = plainAgain;
  }
}

// Where a comment's text that begins at `from` (just after "<!--") ends:
// just past "-->" or "--!>", or at once for "<!-->" and "<!--->". The
// page's end when it has none; before the page's end, kNone when the bytes
// so far cannot tell.
std::size_t CommentEnd(std::string_view page, std::size_t from, bool atEnd) {
  if (!atEnd && from + 2 > page.size()) return kNone;
  if (page.substr(from, 1) == ">") return from + 1;
  if (page.substr(from, 2) == "->") return from + 2;
  const std::size_t close = page.find("-->", from);
  // "--!>" looked for only up to the "-->", so that a page of comments is
  // not read to its end for each.
  const std::size_t bang = page.substr(0, close == kNone ? page.size() : close).find("--!>", from);
  if (bang != kNone) return bang + 4;
  if (close != kNone) return close + 3;
  return atEnd ? page.size() : kNone;
}

// Where a "</" opens what runs over `lt` (a "<", or the page's end): one
// after the last ">" before `lt`, from `from` on. Before a letter it opens
// an end tag, and any other byte a comment, both to the next ">" ("</ ",
// "</3"): a "<" inside either opens nothing. kNone when there is none, as
// nearly always: the bytes looked at run back only to the last ">".
std::size_t EndTagOrCommentOver(std::string_view page, std::size_t from, std::size_t lt) {
  std::size_t opens = kNone;
  for (std::size_t i = lt; i > from + 1;) {
    --i;
    const char c = page[i];
    if (c == '>') break;
    if (c == '/' && page[i - 1] == '<') opens = i - 1;
  }
  return opens;
}

// The Windows Media Player's class ids, as <object classid="clsid:...">
// names them: the player of today and the one before it.
constexpr std::array<std::string_view, 2> kMediaPlayerClassIds = {"6BF52A52-394A-11D3-B153-00C04F79FAA6",
                                                                  "22D6F312-B0F6-11D0-94AB-0080C74C7E95"};

bool IsMediaPlayerObject(std::string_view classId) {
  if (StartsWithLowerAscii(classId, "clsid:")) classId.remove_prefix(6);
  while (!classId.empty() && (IsAsciiSpace(classId.front()) || classId.front() == '{')) classId.remove_prefix(1);
  while (!classId.empty() && (IsAsciiSpace(classId.back()) || classId.back() == '}')) classId.remove_suffix(1);
  for (const std::string_view known : kMediaPlayerClassIds) {
    if (EqualsIgnoringAsciiCase(classId, known)) return true;
  }
  return false;
}

// An <embed> whose type is a media player's or audio's.
bool IsMediaPlayerType(std::string_view type) {
  while (!type.empty() && IsAsciiSpace(type.front())) type.remove_prefix(1);
  return StartsWithLowerAscii(type, "application/x-mplayer2") || StartsWithLowerAscii(type, "audio/") ||
         StartsWithLowerAscii(type, "video/x-ms-");
}

// The <param> names under which players take the song, in any case.
bool IsPlayerParamName(std::string_view name) {
  return EqualsIgnoringAsciiCase(name, "url") || EqualsIgnoringAsciiCase(name, "filename") ||
         EqualsIgnoringAsciiCase(name, "src");
}

// What the walk knows of the elements open around a tag.
struct Around {
  bool insideAudio = false;
  bool mediaPlayerObject = false;  // the last <object> is a Windows Media Player
};

// `place` is the tag's, as CandidateList::Candidate's.
void Keep(PageMarkup& markup, const StartTag& tag, Around around, std::size_t place) {
  const bool insideAudio = around.insideAudio;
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
      markup.audioSources.Add(*src, place);
    } else if (const auto dataSrc = tag.Get("data-src")) {
      markup.audioSources.Add(*dataSrc, place);
    }
  } else if (tag.kind == HtmlTagKind::Source && insideAudio) {
    if (const auto src = tag.Get("src")) {
      markup.sourcesInAudio.Add(*src, place);
    } else if (const auto dataSrc = tag.Get("data-src")) {
      markup.sourcesInAudio.Add(*dataSrc, place);
    }
  } else if (tag.kind == HtmlTagKind::Base && !markup.baseHref) {
    if (const auto href = tag.Get("href")) markup.baseHref = std::string(*href);
  } else if (tag.kind == HtmlTagKind::Param) {
    const std::string_view name = tag.Get("name").value_or("");
    if (const auto value = tag.Get("value")) {
      if (IsPlayerParamName(name)) {
        markup.objectParams.push_back({std::string(*value), around.mediaPlayerObject, place});
      } else if (EqualsIgnoringAsciiCase(name, "flashvars")) {
        markup.AddFlashvars(*value, place);
      }
    }
  } else if (tag.kind == HtmlTagKind::Embed) {
    if (const auto src = tag.Get("src")) {
      markup.embedSources.push_back({std::string(*src), IsMediaPlayerType(tag.Get("type").value_or("")), place});
    }
    if (const auto flashvars = tag.Get("flashvars")) markup.AddFlashvars(*flashvars, place);
  } else if (tag.kind == HtmlTagKind::Bgsound) {
    if (const auto src = tag.Get("src")) markup.embedSources.push_back({std::string(*src), true, place});
  }
}

}  // namespace

HtmlScan::HtmlScan() : tag_(std::make_unique<StartTag>()) {}
HtmlScan::HtmlScan(bool everyLink) : HtmlScan() {
  if (everyLink) markup_.links = CandidateList(false);
}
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
  if (bytes.empty() || plaintext_) return;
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
  dropped_ += keepFrom;
  if (pendingLink_) *pendingLink_ -= keepFrom;
  retryAt_ -= std::min(retryAt_, keepFrom);
  linkRetryAt_ -= std::min(linkRetryAt_, keepFrom);
}

PageMarkup HtmlScan::Finish() {
  if (!plaintext_) Walk(window_, true);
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
      // An end tag or a comment opened by "</" that has not ended holds the
      // walk, for what comes next may be inside it.
      const std::size_t bogus = atEnd ? kNone : EndTagOrCommentOver(page, at_, page.size());
      if (bogus != kNone) {
        wait(bogus);
      } else {
        at_ = page.size();
      }
      break;
    }
    if (const std::size_t bogus = EndTagOrCommentOver(page, at_, lt); bogus != kNone) {
      const std::size_t close = page.find('>', lt);
      if (close == kNone && !atEnd) {
        wait(bogus);
        break;
      }
      at_ = close == kNone ? page.size() : close + 1;
      continue;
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
      if (AddPlainLink(page, next, dropped_ + lt, markup_.links)) {
        at_ = next + 1;
        continue;
      }
    }
    if (c == '!' && !atEnd && next + 3 > page.size()) {
      wait(lt);
      break;
    }
    if (c == '!' && page.substr(next, 3) == "!--") {
      const std::size_t close = CommentEnd(page, next + 3, atEnd);
      if (close == kNone) {
        wait(lt);
        break;
      }
      at_ = close;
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
          if (link.href) markup_.links.Add(*link.href, dropped_ + lt);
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
      if (tag.kind == HtmlTagKind::Plaintext) {
        // The rest of the page is text.
        plaintext_ = true;
        at_ = page.size();
        break;
      }
      const std::string_view raw = RawTextEnd(tag.kind);
      const std::size_t endTag = raw.empty()                        ? tag.end
                                 : tag.kind == HtmlTagKind::Script ? ScriptEnd(page, tag.end, atEnd)
                                                                    : FindEndTag(page, tag.end, raw, atEnd);
      if (endTag == kNone) {
        wait(lt);
        break;
      }
      if (tag.kind == HtmlTagKind::Object) {
        mediaPlayerObject_ = IsMediaPlayerObject(tag.Get("classid").value_or(""));
      }
      Keep(markup_, tag, Around{insideAudio_, mediaPlayerObject_}, dropped_ + lt);
      if (tag.kind == HtmlTagKind::Audio) insideAudio_ = true;
      const std::string_view text = page.substr(tag.end, endTag - tag.end);
      if (tag.kind == HtmlTagKind::Script) {
        markup_.AddScript(tag.Get("type").value_or(""), text, dropped_ + lt);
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
  if (const auto href = ReadLinkTag(page.substr(0, limit), *pendingLink_).href) {
    markup_.links.Add(*href, dropped_ + *pendingLink_ - 1);
  }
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
    if (link.href) markup_.links.Add(*link.href, dropped_ + *pendingLink_ - 1);
    pendingLink_.reset();
    return;
  }
  linkRetryAt_ = page.size() + std::max<std::size_t>(page.size() - *pendingLink_, 1);
}

PageMarkup ScanHtml(std::string_view page) { return ScanHtml(page, false); }

PageMarkup ScanHtml(std::string_view page, bool everyLink) {
  HtmlScan scan(everyLink);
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
