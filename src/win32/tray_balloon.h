// A balloon from the notification area: the program's icon is put there
// for it and taken away when the window goes.
#pragma once

#include <windows.h>

#include <string_view>

namespace tunelark::win32 {

// Sent to the window by the notification area; lParam's low word says what
// happened (NIN_BALLOONUSERCLICK when the balloon was clicked).
inline constexpr UINT kTrayMessage = WM_APP + 3;

class TrayBalloon {
 public:
  explicit TrayBalloon(HWND window) : window_(window) {}
  ~TrayBalloon();
  TrayBalloon(const TrayBalloon&) = delete;
  TrayBalloon& operator=(const TrayBalloon&) = delete;

  // `title` and `text` in UTF-8.
  void Show(std::string_view title, std::string_view text);

 private:
  HWND window_;
  bool added_ = false;
};

}  // namespace tunelark::win32
