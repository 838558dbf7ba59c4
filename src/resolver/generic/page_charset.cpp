/*
 * Maps declared charset names onto the few charsets this program decodes, and turns page bytes
 * into UTF-8. ChoosePageCharset tries the in-page declaration and then the Content-Type's charset
 * parameter, using one name table. PageTextToUtf8 then picks a decoder from the result.
 */
#include "resolver/generic/page_charset.h"

#include <algorithm>
#include <array>

#include "resolver/generic/html_scan.h"
#include "text/ascii.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace tunelark {
namespace {

constexpr std::array<std::string_view, 2> kUtf8Names = {"utf-8", "utf8"};
constexpr std::array<std::string_view, 7> kGbkNames = {"gbk", "gb2312", "gb18030", "x-gbk", "cp936", "euc-cn",
                                                       "windows-936"};

// Trims ASCII blanks and compares ignoring case: " UTF-8 " gives Utf8, and "latin1" gives nothing.
std::optional<PageCharset> CharsetNamed(std::string_view name) {
  while (!name.empty() && IsAsciiSpace(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsAsciiSpace(name.back())) name.remove_suffix(1);
  const auto is = [name](std::string_view known) { return EqualsIgnoringAsciiCase(name, known); };
  if (std::any_of(kUtf8Names.begin(), kUtf8Names.end(), is)) return PageCharset::Utf8;
  if (std::any_of(kGbkNames.begin(), kGbkNames.end(), is)) return PageCharset::Gbk;
  return std::nullopt;
}

std::string Utf8WithReplacements(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = Utf8SequenceLength(bytes);
    // Each byte that Utf8SequenceLength cannot start a sequence with becomes one U+FFFD, and the
    // walk moves on by a single byte. For example, "a", 0xFF, "b" becomes "a", U+FFFD, "b".
    if (length == 0) {
      text += kReplacementCharacter;
      bytes.remove_prefix(1);
    } else {
      text += bytes.substr(0, length);
      bytes.remove_prefix(length);
    }
  }
  return text;
}

}  // namespace

PageCharset ChoosePageCharset(std::optional<std::string_view> declaredInPage,
                              std::optional<std::string_view> contentType) {
  // An in-page name this program cannot read does not stop the Content-Type from being tried. A
  // meta "latin1" with "text/html; charset=gbk" gives Gbk.
  if (declaredInPage) {
    if (const auto charset = CharsetNamed(*declaredInPage)) return *charset;
  }
  if (contentType) {
    if (const auto parameter = CharsetParameter(*contentType)) {
      if (const auto charset = CharsetNamed(*parameter)) return *charset;
    }
  }
  return PageCharset::Unknown;
}

std::string PageTextToUtf8(std::string_view bytes, PageCharset charset) {
  switch (charset) {
    case PageCharset::Utf8: return Utf8WithReplacements(bytes);
    case PageCharset::Gbk: return GbkToUtf8(bytes);
    case PageCharset::Unknown: break;
  }
  // An unknown charset is read by DisplayUtf8.
  return DisplayUtf8(bytes);
}

}  // namespace tunelark
