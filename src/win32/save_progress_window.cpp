/*
 * Shows a SongSaving's progress in a small owned popup and blocks in its own message loop until
 * the saving has ended. The Progress lives on ShowSaveProgress's stack, reaches the procedure as
 * the create parameter and is kept in the window's user data from WM_NCCREATE on. A 100 ms timer
 * refreshes the name, bar and figures from the saving. Closing or Cancel only ask the saving to
 * cancel, and the loop, not the procedure, destroys the window.
 */
#include "win32/save_progress_window.h"

#include <commctrl.h>

#include "save/save_texts.h"
#include "win32/wide_text.h"

namespace tunelark::win32 {
namespace {

constexpr UINT_PTR kRefreshTimer = 1;
// Often enough that the figures look live, rarely enough to cost nothing.
constexpr UINT kRefreshMs = 100;
constexpr int kClientWidth = 360;
constexpr int kClientHeight = 112;
constexpr int kMargin = 10;

// The saving being watched, and the controls that Refresh and the cancel handling reach. The
// controls are filled in after the window is made and before the timer starts.
struct Progress {
  save::SongSaving* saving;
  HWND name = nullptr;
  HWND bar = nullptr;
  HWND figures = nullptr;
  HWND cancel = nullptr;
};

void Refresh(const Progress& progress) {
  const save::SaveProgress shown = progress.saving->Progress();
  // UTF-8, which the page text conversion takes as it is.
  SetWindowTextW(progress.name, FromPageText(shown.fileName).c_str());
  SetWindowTextW(progress.figures, FromPageText(shown.figures).c_str());
  // The bar moves only when the share is known, on a 0–1000 scale: 500 fills it halfway.
  if (shown.permille) SendMessageW(progress.bar, PBM_SETPOS, static_cast<WPARAM>(*shown.permille), 0);
}

// Controls are right-aligned in the client area: left is 360 − 10 − width, so a 340-wide control
// starts at 10 and the 80-wide cancel button at 270.
HWND Child(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, int id, int top,
           int width, int height) {
  HWND child = CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                               kClientWidth - kMargin - width, top, width, height, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return child;
}

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that come before WM_NCCREATE stores the pointer.
  auto* progress = reinterpret_cast<Progress*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      break;
    case WM_TIMER:
      if (progress != nullptr) Refresh(*progress);
      return 0;
    case WM_COMMAND:
      // Only IDCANCEL, from the button or from Esc through IsDialogMessageW, goes on to the close
      // handling.
      if (LOWORD(wParam) != IDCANCEL) break;
      [[fallthrough]];
    case WM_CLOSE:
      // The window goes once the download has stopped, not before.
      if (progress != nullptr) {
        progress->saving->Cancel();
        EnableWindow(progress->cancel, FALSE);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterOnce(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A second call finds the class already registered and reuses it.
  if (GetClassInfoExW(instance, kSaveProgressClass, &windowClass)) return true;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  windowClass.lpfnWndProc = ProgressProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kSaveProgressClass;
  return RegisterClassExW(&windowClass) != 0;
}

}  // namespace

void ShowSaveProgress(HWND owner, save::SongSaving& saving) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  Progress progress{&saving};
  HWND window = nullptr;
  if (RegisterOnce(instance)) {
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT outer{0, 0, kClientWidth, kClientHeight};
    // Turns the 360×112 client size into the outer window size.
    AdjustWindowRectEx(&outer, kStyle, FALSE, WS_EX_DLGMODALFRAME);
    RECT over{};
    GetWindowRect(owner, &over);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Centred over the owner: with an owner from x 100 to 900 and a width of 380, the left edge is
    // (100 + 900 − 380) / 2 = 310.
    window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kSaveProgressClass,
                             FromProgramText(save::kProgressTitle).c_str(), kStyle,
                             (over.left + over.right - width) / 2, (over.top + over.bottom - height) / 2, width,
                             height, owner, nullptr, instance, &progress);
  }
  if (window == nullptr) {
    // No window to show it in: the download still ends, unwatched.
    while (!saving.Ended()) Sleep(kRefreshMs);
    return;
  }
  constexpr int kWide = kClientWidth - 2 * kMargin;
  progress.name = Child(window, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kSaveNameId, kMargin, kWide, 16);
  progress.bar = Child(window, PROGRESS_CLASSW, L"", 0, kSaveBarId, kMargin + 20, kWide, 16);
  SendMessageW(progress.bar, PBM_SETRANGE32, 0, 1000);
  progress.figures = Child(window, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kSaveFiguresId, kMargin + 42, kWide, 16);
  progress.cancel = Child(window, L"BUTTON", FromProgramText(save::kCancelCaption), WS_TABSTOP | BS_PUSHBUTTON,
                          IDCANCEL, kMargin + 64, 80, 24);
  Refresh(progress);
  SetTimer(window, kRefreshTimer, kRefreshMs, nullptr);

  // Modal as a dialog is: the owner keeps painting but takes no input.
  EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOWNORMAL);
  SetFocus(progress.cancel);
  bool quit = false;
  int quitCode = 0;
  while (!saving.Ended()) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // With nothing queued, it waits at most 100 ms for input, so Ended is checked again even
      // without messages.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, kRefreshMs, QS_ALLINPUT);
      continue;
    }
    // WM_QUIT is kept and the saving cancelled, but the loop goes on until the saving has ended;
    // the quit is posted again afterwards for the outer loop.
    if (message.message == WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(message.wParam);
      saving.Cancel();
      continue;
    }
    // Gives Tab, Enter and Esc their dialog meaning within the window.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner takes input again before this window goes, so that the
  // activation returns to it.
  EnableWindow(owner, TRUE);
  KillTimer(window, kRefreshTimer);
  DestroyWindow(window);
  if (quit) PostQuitMessage(quitCode);
}

}  // namespace tunelark::win32
