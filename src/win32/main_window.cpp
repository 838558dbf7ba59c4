/*
 * Builds the main window from the form description: a fixed-size, centred top-level window whose
 * client area holds one group box that parents every form control, with the group box, the credit
 * link and the Download edit subclassed by procedures that find this object through GWLP_USERDATA.
 * WindowProc stores the object at WM_NCCREATE, so Handle already sees WM_CREATE, where the
 * controls are built. Every message of the loop passes through Dispatch, which lets the list
 * window take its keys first, then decides Ctrl shortcuts, Esc, Enter and Tab before
 * IsDialogMessageW gets the rest. The resolver reads and writes the boxes through the ResolverView
 * methods and waits in PauseWithDispatch, which keeps the same Dispatch running and throws
 * ViewClosed once the window is destroyed or a quit arrives.
 */
#include "win32/main_window.h"

#include <shellapi.h>

#include <algorithm>

#include "resolver/resolve_command.h"
#include "resolver/site_table.h"
#include "win32/clipboard_text.h"
#include "win32/control_ids.h"
#include "win32/program_window_class.h"
#include "win32/wide_text.h"

namespace tunelark::win32 {

namespace {

constexpr COLORREF kLinkColour = RGB(form::kLinkColour.red, form::kLinkColour.green, form::kLinkColour.blue);
// Outer sizes, caption and borders included: Create compares them with GetWindowRect, not with the
// client rectangle.
constexpr int kWidth = form::kOuterSize.width;
constexpr int kHeight = form::kOuterSize.height;

// How each kind of control of the form is made in Win32.
struct ControlLook {
  const wchar_t* windowClass;
  DWORD exStyle;
  DWORD style;
};

ControlLook LookOf(form::Kind kind) {
  switch (kind) {
    case form::Kind::GroupBox:
      // As a control parent it lets the dialog handling walk into it for
      // Tab and Shift+Tab.
      return {L"BUTTON", WS_EX_CONTROLPARENT, BS_GROUPBOX};
    case form::Kind::Label:
      return {L"STATIC", 0, SS_LEFT | SS_NOPREFIX};
    case form::Kind::SiteList:
      return {L"COMBOBOX", 0, WS_VSCROLL | CBS_DROPDOWNLIST};
    case form::Kind::Button:
      return {L"BUTTON", 0, BS_PUSHBUTTON | BS_CENTER};
    case form::Kind::Edit:
      return {L"EDIT", WS_EX_CLIENTEDGE, ES_LEFT | ES_AUTOHSCROLL};
    case form::Kind::CreditLink:
      return {L"STATIC", 0, SS_CENTER | SS_NOTIFY | SS_NOPREFIX};
  }
  // Reached only for a kind value outside the enumerators listed above.
  return {L"STATIC", 0, 0};
}

// A combo box's height bounds it with its list dropped down.
int HeightOf(const form::Control& control) {
  // A drop-down list's created height includes its open list, so a box of the form's height gets
  // kOpenListHeight whenever that is larger.
  if (control.kind == form::Kind::SiteList) return std::max(control.box.height, form::kOpenListHeight);
  return control.box.height;
}

MainWindow* WindowOf(HWND window) {
  // Null until WindowProc stores the pointer at WM_NCCREATE; the subclassed controls have theirs
  // set before their procedures are replaced.
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool ModifierHeld() {
  // GetKeyState returns a negative SHORT while a key is held down.
  return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

}  // namespace

bool MainWindow::Create(HINSTANCE instance) {
  if (!RegisterProgramWindowClass(instance, kMainWindowClass, WindowProc)) return false;

  // Centred on the primary screen; a window larger than the screen gets a negative left or top.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  window_ = CreateWindowExW(0, kMainWindowClass, FromProgramText(form::kTitle).c_str(),
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                            left, top, kWidth, kHeight, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return false;
  RECT outer{};
  GetWindowRect(window_, &outer);
  // When the created window's outer rectangle differs from the form's size, it is resized in place
  // without moving, reordering or activating it.
  if (outer.right - outer.left != kWidth || outer.bottom - outer.top != kHeight) {
    SetWindowPos(window_, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Failing here returns false with the main window created but never shown.
  if (!list_.Create(instance)) return false;
  OnceNoticePending = 1;
  return true;
}

void MainWindow::BringToFront() {
  ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window_);
}

int MainWindow::Run() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetFocus(Control(form::kFocusOrder[0]));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  return 0;
}

HWND MainWindow::AddControl(HWND parent, const form::Control& control, int id) {
  const ControlLook look = LookOf(control.kind);
  // Only focus stops get WS_TABSTOP, so GetNextDlgTabItem in MoveFocus skips the other controls.
  const DWORD tabStop = form::IsFocusStop(control.name) ? WS_TABSTOP : 0;
  HWND made = CreateWindowExW(look.exStyle, look.windowClass, FromProgramText(control.caption).c_str(),
                              WS_CHILD | WS_VISIBLE | tabStop | look.style, control.box.left, control.box.top,
                              control.box.width, HeightOf(control), parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)), nullptr);
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return made;
}

// Looks only among the group box's children, so every named control must be created with group_ as
// its parent.
HWND MainWindow::Control(std::string_view name) const { return GetDlgItem(group_, ControlId(name)); }

void MainWindow::CreateControls() {
  // The group box is the parent of every other control, whose notifications
  // and colour requests it passes on to the window.
  group_ = AddControl(window_, form::kGroupBox, kGroupBoxId);
  // Stored before the procedure is swapped, so GroupBoxProc never finds a null object.
  SetWindowLongPtrW(group_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  groupBoxDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(group_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GroupBoxProc)));

  // Created in the form's order: Tab walks the focus stops in creation
  // order, and the form lists them in its focus order.
  for (std::size_t i = 0; i < std::size(form::kControls); ++i) {
    AddControl(group_, form::kControls[i], ControlIdAt(i));
  }
  mode_ = Control("mode");
  url_ = Control("Url");
  download_ = Control("Download");
  title_ = Control("Title");
  credit_ = Control("超级链接框1");
  SetWindowLongPtrW(credit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  creditLinkDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(credit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CreditLinkProc)));
  SetWindowLongPtrW(download_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  downloadDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(download_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DownloadProc)));

  // No limit beyond the system's own.
  for (HWND edit : {url_, download_, title_}) SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
  for (const SiteRow& row : SiteTable) {
    SendMessageW(mode_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FromProgramText(row.label).c_str()));
  }
  // With an empty SiteTable this selects nothing, and ReadSiteSelection then reports -1.
  SendMessageW(mode_, CB_SETCURSEL, 0, 0);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // lpCreateParams carries the this that Create passed to CreateWindowExW.
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Messages that arrive before WM_NCCREATE find no object and get the default handling.
  if (MainWindow* self = WindowOf(window)) return self->Handle(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

// The group box is the controls' parent, so their notifications and colour
// requests reach it first; the window handles them.
LRESULT CALLBACK MainWindow::GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = WindowOf(window);
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // Sent rather than posted, so the window's reply, such as the brush for a colour request,
      // goes back to the asking control.
      return SendMessageW(self->window_, message, wParam, lParam);
    default:
      return CallWindowProcW(self->groupBoxDefault_, window, message, wParam, lParam);
  }
}

LRESULT CALLBACK MainWindow::CreditLinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = WindowOf(window);
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, IDC_HAND));
      return TRUE;
    case WM_LBUTTONDOWN:
      // A failure to open the browser is not reported.
      ShellExecuteA(nullptr, "open", std::string(form::kCreditTarget).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return 0;
    default:
      return CallWindowProcW(self->creditLinkDefault_, window, message, wParam, lParam);
  }
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
      // Only the credit link is coloured; other statics fall through to DefWindowProcW's colours.
      if (reinterpret_cast<HWND>(lParam) == credit_) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kLinkColour);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        focusBeforeDeactivation_ = GetFocus();
      } else {
        // Focus comes back to the control that had it when that is still inside this window, else
        // to the first focus stop: leaving from Url for the list window and returning puts the
        // focus in Url again.
        const bool ours = focusBeforeDeactivation_ != nullptr && IsChild(window_, focusBeforeDeactivation_);
        SetFocus(ours ? focusBeforeDeactivation_ : Control(form::kFocusOrder[0]));
      }
      return 0;
    case WM_CLOSE:
      // When MayClose says no, the close request is dropped and the window stays.
      if (MayClose()) DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // Set first, so Dispatch stops steering keys into a window being destroyed and
      // PauseWithDispatch throws on its next check.
      destroyed_ = true;
      list_.Hide();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::OnCommand(int id, int notification) {
  // Only button clicks act; edit and combo notifications are ignored.
  if (notification != BN_CLICKED) return;
  if (id == ControlId("按钮4")) {
    ResolveCommand(*this);
  } else if (id == ControlId("按钮5")) {
    CopyDownloadText();
  }
}

void MainWindow::CopyDownloadText() { PutClipboardText(ControlText(download_)); }

void MainWindow::Dispatch(MSG& message) {
  // The list window's keys come first, for messages of either window.
  if (!destroyed_ && list_.TakeKey(message)) return;
  // Ctrl alone, with Shift and Alt up, and only for messages aimed at this window or its
  // descendants.
  if (!destroyed_ && message.message == WM_KEYDOWN &&
      (message.hwnd == window_ || IsChild(window_, message.hwnd)) && GetKeyState(VK_CONTROL) < 0 &&
      GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0) {
    switch (message.wParam) {
      case 'S': SaveSong(); return;
      case 'D': AddSongToList(); return;
      case 'L': list_.Show(); return;
      default: break;
    }
  }
  if (!destroyed_ && message.message == WM_KEYDOWN &&
      (message.hwnd == window_ || IsChild(window_, message.hwnd)) && !ModifierHeld()) {
    // While the site list is dropped down, Esc and Enter go on to the combo box to close it.
    const bool listOpen = SendMessageW(mode_, CB_GETDROPPEDSTATE, 0, 0) != 0;
    if (message.wParam == VK_ESCAPE && !listOpen) {
      SendMessageW(window_, WM_CLOSE, 0, 0);
      return;
    }
    // Enter is swallowed so the dialog handling cannot press the focused button.
    if (message.wParam == VK_RETURN && !listOpen) return;
  }
  // Ctrl+Tab and Alt+Tab are left alone; Shift turns the walk backward.
  if (!destroyed_ && message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
      (message.hwnd == window_ || IsChild(window_, message.hwnd)) && GetKeyState(VK_CONTROL) >= 0 &&
      GetKeyState(VK_MENU) >= 0) {
    MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return;
  }
  // Whatever is left, such as arrow keys, gets the dialog handling.
  if (!destroyed_ && IsDialogMessageW(window_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

// Walked here rather than left to the dialog handling, which moves the
// focus only in windows made as dialogs on some systems (wine among them).
void MainWindow::MoveFocus(bool backward) {
  HWND focus = GetFocus();
  // With the focus outside this window, the search starts without a current control.
  HWND next = GetNextDlgTabItem(window_, IsChild(window_, focus) ? focus : nullptr, backward);
  if (next == nullptr) return;
  SetFocus(next);
  // As in a dialog, an edit box reached by Tab has its text selected.
  if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
}

std::wstring MainWindow::ControlWideText(HWND control) const {
  const int length = GetWindowTextLengthW(control);
  // One extra character for the terminator; the copy is cut to what was actually written, and to
  // empty when nothing was.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

std::string MainWindow::ControlText(HWND control) const { return ToProgramText(ControlWideText(control)); }

std::string MainWindow::ReadUrlText() { return ControlText(url_); }

int MainWindow::ReadSiteSelection() {
  const LRESULT selected = SendMessageW(mode_, CB_GETCURSEL, 0, 0);
  // CB_ERR, with nothing selected, becomes -1.
  return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

void MainWindow::WriteTitleText(std::string_view text) { SetWindowTextW(title_, FromPageText(text).c_str()); }

void MainWindow::WriteDownloadText(std::string_view text) {
  SetWindowTextW(download_, FromPageText(text).c_str());
}

void MainWindow::ShowNotice(std::string_view text, NoticeIcon icon, std::optional<std::string_view> title) {
  ShowNoticeBox(FromProgramText(text), icon, title.value_or(kDefaultNoticeTitle));
}

void MainWindow::ShowNoticeBox(const std::wstring& text, NoticeIcon icon, std::string_view title) {
  // With no owner, MB_TASKMODAL disables every top-level window of the thread while the box is up.
  MessageBoxW(nullptr, text.c_str(), FromProgramText(title).c_str(), MB_OK | MB_TASKMODAL | static_cast<UINT>(icon));
}

void MainWindow::PauseWithDispatch(int milliseconds) {
  // Zero or negative pauses return at once, before the destroyed_ check.
  if (milliseconds <= 0) return;
  if (destroyed_) throw ViewClosed();
  // Unsigned DWORD subtraction keeps elapsed() right across a GetTickCount wraparound.
  const DWORD start = GetTickCount();
  const auto elapsed = [&] { return GetTickCount() - start; };
  while (elapsed() <= static_cast<DWORD>(milliseconds)) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The quit request belongs to the message loop: put it back for it
        // and stop dispatching here.
        PostQuitMessage(static_cast<int>(message.wParam));
        throw ViewClosed();
      }
      Dispatch(message);
      // A dispatched message may close the window, as Esc does through WM_CLOSE, so the check
      // follows each one.
      if (destroyed_) throw ViewClosed();
    }
    const DWORD passed = elapsed();
    if (passed > static_cast<DWORD>(milliseconds)) break;
    // Waits for the remainder plus one or until input arrives: for a 100 ms pause with 30 ms
    // passed it waits up to 71 ms, so the next check lands past the deadline rather than on it.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds) - passed + 1, QS_ALLINPUT);
  }
}

}  // namespace tunelark::win32
