// Reading a page's texts (its title) as the page's own charset, into UTF-8
// for display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

enum class PageCharset {
  Utf8,
  Gbk,      // GBK and the charsets it extends or that extend it (GB2312, GB18030, CP936)
  Unknown,  // none declared, or one this program cannot read
};

// The charset a page declares: its <meta charset> (or http-equiv) first,
// then the response's Content-Type.
PageCharset ChoosePageCharset(std::optional<std::string_view> declaredInPage,
                              std::optional<std::string_view> contentType);

// `bytes` of the page as UTF-8. An unknown charset reads UTF-8 when the
// bytes are valid UTF-8, else GBK. Always valid UTF-8: what the charset
// cannot decode becomes U+FFFD.
std::string PageTextToUtf8(std::string_view bytes, PageCharset charset);

}  // namespace tunelark
