// The reason for a Windows error code, as the system words it in the
// user's language, made UTF-8 like every text of the program.
#include <windows.h>

#include <string>

#include "platform/system_reason.h"
#include "text/code_page_win32.h"

namespace tunelark {

// The system's message for the error, without its closing line break.
std::string SystemReason(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "system error " + std::to_string(error);
  std::wstring message(text, length);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.pop_back();
  }
  return Utf16ToUtf8(message);
}

}  // namespace tunelark
