/*
 * Shows balloons from the notification area: the first Show adds the program's icon with
 * kTrayMessage as its callback, and later calls only set the balloon with NIM_MODIFY. IconData
 * gives every call the same window and kIconId, which is how the shell matches them to one icon.
 * The destructor removes the icon only if adding it succeeded.
 */
#include "win32/tray_balloon.h"

#include <shellapi.h>

#include <string>

#include "text/code_page_win32.h"
#include "win32/program_icon.h"

namespace tunelark::win32 {
namespace {

constexpr UINT kIconId = 1;

NOTIFYICONDATAW IconData(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kIconId;
  return data;
}

template <std::size_t N>
void Copy(wchar_t (&to)[N], std::string_view utf8) {
  const std::wstring wide = Utf8ToUtf16(utf8);
  wide.copy(to, N - 1);
  // The copy is cut to N - 1 characters so there is always room for the terminator; for example, a
  // 200-character title in the 128-character szTip keeps 127.
  to[std::min(wide.size(), N - 1)] = L'\0';
}

}  // namespace

TrayBalloon::~TrayBalloon() {
  if (!added_) return;
  NOTIFYICONDATAW data = IconData(window_);
  Shell_NotifyIconW(NIM_DELETE, &data);
}

void TrayBalloon::Show(std::string_view title, std::string_view text) {
  NOTIFYICONDATAW data = IconData(window_);
  if (!added_) {
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(TUNELARK_PROGRAM_ICON));
    if (data.hIcon == nullptr) data.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    Copy(data.szTip, title);
    added_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    // A failed add leaves added_ false, so the next Show tries to add the icon again instead of
    // modifying one that is not there.
    if (!added_) return;
  }
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_INFO;
  Copy(data.szInfoTitle, title);
  Copy(data.szInfo, text);
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

}  // namespace tunelark::win32
