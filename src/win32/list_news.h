// The download list's news posted to the list window, so that the list's
// threads never wait for the window's.
#pragma once

#include <windows.h>

#include "download_list/list_session.h"

namespace tunelark::win32 {

// Posted to the window: the list changed (no parameters), and every started
// song has ended (wParam saved, lParam failed).
inline constexpr UINT kListChangedMessage = WM_APP + 1;
inline constexpr UINT kListEndedMessage = WM_APP + 2;
// Posted by an export to a car stick: its progress moved or it ended.
inline constexpr UINT kCarExportMessage = WM_APP + 5;

inline ListNewsPoster PosterTo(HWND window) {
  ListNewsPoster poster;
  poster.changed = [window] { PostMessageW(window, kListChangedMessage, 0, 0); };
  poster.allEnded = [window](std::size_t done, std::size_t failed) {
    PostMessageW(window, kListEndedMessage, done, static_cast<LPARAM>(failed));
  };
  return poster;
}

}  // namespace tunelark::win32
