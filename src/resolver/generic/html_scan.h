// One pass over a page's markup that keeps what the finder looks at: meta
// tags, the title, <base href>, <audio> and its <source>s, scripts and
// links. Values are views into the page, raw: entities and escapes are
// undone later, by the candidate's cleaning.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tunelark {

struct MetaTag {
  std::string_view property;  // empty when absent
  std::string_view name;
  std::string_view content;
};

struct ScriptBlock {
  std::string_view type;  // empty when absent
  std::string_view text;  // between <script ...> and </script>
};

struct PageMarkup {
  std::string_view page;  // what was scanned
  std::vector<MetaTag> metas;
  std::optional<std::string_view> title;     // text of the first <title>
  std::optional<std::string_view> baseHref;  // of the first <base> that has one
  // <meta charset>, or the charset of <meta http-equiv="Content-Type">,
  // whichever comes first.
  std::optional<std::string_view> declaredCharset;
  std::size_t audioElements = 0;
  std::vector<std::string_view> audioSources;    // src or data-src of <audio>
  std::vector<std::string_view> sourcesInAudio;  // src or data-src of <source> inside <audio>
  std::vector<ScriptBlock> scripts;
  // Where each <a> tag's name begins; its href is read only when links are
  // asked for, the last of the signals.
  std::vector<std::size_t> linkTags;
};

// Linear in the page's length. Comments (<!-- -->) are passed over whole:
// what a site commented out is markup it retired, not what the page plays,
// and a browser never sees it. The text of <script>, <style>, <title> and
// <textarea> runs to its end tag, whatever it holds; so a script's old
// "<!--" wrapper does not hide it. Only the tags the finder reads have
// their attributes read; the walk goes on after any other tag's name, so
// an unclosed quote in one tag cannot swallow the rest of the page.
PageMarkup ScanHtml(std::string_view page);

// The href of each <a> of the page, in order.
std::vector<std::string_view> LinkTargets(const PageMarkup& markup);

// The charset parameter of a Content-Type value ("text/html; charset=gbk"),
// quotes removed; nothing when it has none.
std::optional<std::string_view> CharsetParameter(std::string_view contentType);

}  // namespace tunelark
