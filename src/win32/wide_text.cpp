/*
 * Converts text both ways between GBK or page bytes and UTF-16, always by way of UTF-8.
 */
#include "win32/wide_text.h"

#include "text/code_page.h"
#include "text/code_page_win32.h"

namespace tunelark::win32 {

std::wstring FromProgramText(std::string_view gbk) { return Utf8ToUtf16(GbkToUtf8(gbk)); }

std::wstring FromPageText(std::string_view bytes) { return Utf8ToUtf16(DisplayUtf8(bytes)); }

std::string ToProgramText(std::wstring_view wide) {
  // This stops at the first zero, or keeps everything when there is none, because find then
  // returns npos.
  return Utf8ToGbk(Utf16ToUtf8(wide.substr(0, wide.find(L'\0'))));
}

}  // namespace tunelark::win32
