// The platform's GBK table on Windows, and UTF-16. The conversions name
// code page 936 (GBK) explicitly rather than the system's ANSI code page,
// which on many installations is another one.
#include "text/code_page_codec.h"
#include "text/code_page_win32.h"

#include <windows.h>

namespace tunelark {

namespace {

constexpr UINT kGbkCodePage = 936;

// `bytes` of `codePage` as UTF-16; empty when any byte does not decode.
std::wstring Widen(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring Utf8ToUtf16(std::string_view utf8) { return Widen(CP_UTF8, utf8); }

std::string Utf16ToUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

bool AppendGbkAsUtf8(std::string_view character, std::string& utf8) {
  const std::wstring wide = Widen(kGbkCodePage, character);
  if (wide.empty()) return false;
  utf8.append(Utf16ToUtf8(wide));
  return true;
}

// No best fit: a look-alike would put a different character into the text.
bool AppendUtf8AsGbk(std::string_view character, std::string& gbk) {
  const std::wstring wide = Utf8ToUtf16(character);
  char bytes[8];
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), bytes, sizeof bytes, nullptr,
                                         &usedDefault);
  if (length <= 0 || usedDefault) return false;
  gbk.append(bytes, static_cast<std::size_t>(length));
  return true;
}

}  // namespace tunelark
