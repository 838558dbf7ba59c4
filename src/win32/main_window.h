// The program's main window in plain Win32: a fixed form of controls inside a
// group box, the resolver's view on them, and the message loop that gives
// Tab, Esc and Enter their meaning.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "form/main_form.h"
#include "resolver/resolver_view.h"
#include "win32/list_window.h"
#include "win32/save_dialog.h"

namespace tunelark::win32 {

class MainWindow : public ResolverView {
 public:
  MainWindow() = default;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window hidden with all its controls, then arms the one-time
  // notice. False when the window cannot be created.
  bool Create(HINSTANCE instance);
  // Shows the window centred on the primary display with the focus in Url,
  // and runs the message loop until the window is gone.
  int Run();
  // Shown, restored and in front, as a start without addresses asks.
  void BringToFront();
  // The download list window, which later starts hand their addresses to.
  ListWindow& List() { return list_; }

  std::string ReadUrlText() override;
  int ReadSiteSelection() override;
  void WriteTitleText(std::string_view text) override;
  void WriteDownloadText(std::string_view text) override;
  void ShowNotice(std::string_view text, NoticeIcon icon, std::optional<std::string_view> title) override;
  void PauseWithDispatch(int milliseconds) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CreditLinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK DownloadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND AddControl(HWND parent, const form::Control& control, int id);
  HWND Control(std::string_view name) const;
  void OnCommand(int id, int notification);
  void CopyDownloadText();
  // Puts the song Download shows into the download list, under a name and
  // in a folder the user picks (Ctrl+S) or as the list names it (Ctrl+D),
  // and shows the list.
  void SaveSong();
  void AddSongToList();
  // The song of the boxes for the list; nothing, after a notice, when
  // Download holds no address to fetch.
  std::optional<ResolvedSong> SongOfBoxes();
  // Closing while songs download asks first; true when the window may go.
  bool MayClose();
  void ShowDownloadMenu(LPARAM at);
  // A task-modal message box, so the window takes no input while it is up.
  void ShowNoticeBox(const std::wstring& text, NoticeIcon icon, std::string_view title);
  // Every message of the loops goes through here: Esc, Enter and Tab are
  // decided before the dialog handling, which would otherwise turn the first
  // two into IDCANCEL and a click of the focused button.
  void Dispatch(MSG& message);
  void MoveFocus(bool backward);
  std::string ControlText(HWND control) const;
  std::wstring ControlWideText(HWND control) const;

  HWND window_ = nullptr;
  HWND group_ = nullptr;
  HWND mode_ = nullptr;
  HWND url_ = nullptr;
  HWND download_ = nullptr;
  HWND title_ = nullptr;
  HWND credit_ = nullptr;
  HWND focusBeforeDeactivation_ = nullptr;
  WNDPROC groupBoxDefault_ = nullptr;
  WNDPROC creditLinkDefault_ = nullptr;
  WNDPROC downloadDefault_ = nullptr;
  SaveDialog saveDialog_;
  ListWindow list_;
  bool destroyed_ = false;
};

}  // namespace tunelark::win32
