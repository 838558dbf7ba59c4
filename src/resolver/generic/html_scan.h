// One walk over a page's markup that keeps what the finder looks at (see
// page_markup.h), made as the page arrives: bytes are fed as they come, and
// only what the walk has not yet settled is held, as a rule part of a tag.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "resolver/generic/page_markup.h"

namespace tunelark {

// Linear in the page's length, however it is cut into pieces, and giving
// the same markup for any cut. Markup is read as a browser's tokenizer
// reads it. Comments are passed over whole ("<!-- -->", ended by "--!>"
// too, "<!-->" and "<!--->" at once, "<!...>", "<?...>", and "</" before no
// letter up to the next ">"): what a site commented out is markup it
// retired, not what the page plays, and a browser never sees it. The text
// of <script>, <style>, <title>, <textarea>, <xmp>, <iframe>, <noembed> and
// <noframes> runs to its end tag, whatever it holds (a script's "<!--"
// wrapper does not hide it; a "<script>" inside that wrapper carries the
// script past the next "</script>"), and after <plaintext> the rest of the
// page is text. Only the tags the finder reads have their attributes read;
// the walk goes on after any other tag's name, so an unclosed quote in one
// tag cannot swallow the rest of the page. A link's tag is read up to the
// next link at most.
// A tag's attributes as read; one is reused from tag to tag, so that a
// page of many tags costs no allocation each.
struct StartTag;

class HtmlScan {
 public:
  HtmlScan();
  // `everyLink`: every <a href> kept, not only those that may become an
  // audio address, for a page whose links lead to songs' own pages.
  explicit HtmlScan(bool everyLink);
  ~HtmlScan();
  HtmlScan(HtmlScan&&) noexcept;
  HtmlScan& operator=(HtmlScan&&) noexcept;

  // The next bytes of the page.
  void Feed(std::string_view bytes);
  // The page has ended: what it held.
  PageMarkup Finish();

 private:
  void FeedPiece(std::string_view bytes);
  // `page` is the window, or the bytes fed when nothing was held.
  void Walk(std::string_view page, bool atEnd);
  void ReadLink(std::string_view page, std::size_t limit);
  void SettleLink(std::string_view page);

  // The page's bytes the walk still needs; the places below count from its
  // start.
  std::string window_;
  std::size_t at_ = 0;
  // How many of the page's bytes came before the window: a place in the
  // window plus this is a place in the page.
  std::size_t dropped_ = 0;
  // A step that ran out of bytes is tried again once the window reaches
  // this size: the bytes it waits for at least doubled, so that a long
  // comment or script costs a linear walk, not one per piece.
  std::size_t retryAt_ = 0;
  // Where the name of the last link begins while its tag may still need the
  // next link's place to be read.
  std::optional<std::size_t> pendingLink_;
  std::size_t linkRetryAt_ = 0;
  bool insideAudio_ = false;
  bool mediaPlayerObject_ = false;  // the last <object> is a Windows Media Player
  bool plaintext_ = false;          // a <plaintext> made the rest of the page text
  std::unique_ptr<StartTag> tag_;
  PageMarkup markup_;
};

// The markup of a whole page.
PageMarkup ScanHtml(std::string_view page);
// The same, every link kept (see HtmlScan(bool)).
PageMarkup ScanHtml(std::string_view page, bool everyLink);

// The charset parameter of a Content-Type value ("text/html; charset=gbk"),
// quotes removed; nothing when it has none.
std::optional<std::string_view> CharsetParameter(std::string_view contentType);

}  // namespace tunelark
