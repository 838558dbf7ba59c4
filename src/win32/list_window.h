// The download list window: every song of the list in a report view with
// its progress, a row of buttons and the rows' context menu for what can be
// done to them, and the status line. Not modal: it lives beside the main
// window on the same message loop, from the program's start to its end.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "car_stick/car_export_run.h"
#include "download_list/download_list.h"
#include "win32/address_drop_target.h"
#include "win32/page_reads.h"
#include "download_list/list_session.h"
#include "win32/tray_balloon.h"

namespace tunelark::win32 {

inline constexpr wchar_t kListWindowClass[] = L"TunelarkListWindow";
inline constexpr int kListViewId = 300;
inline constexpr int kStatusLineId = 301;
inline constexpr int kNoticeLineId = 302;
// Beside the status line while songs are exported to a car stick.
inline constexpr int kCancelExportId = 303;

class ListWindow {
 public:
  ListWindow() = default;
  ~ListWindow();
  ListWindow(const ListWindow&) = delete;
  ListWindow& operator=(const ListWindow&) = delete;

  // Creates the window hidden and the list behind it, which goes on with
  // the songs the last run left under way. False when it cannot.
  bool Create(HINSTANCE instance);
  // Shown, restored, in front and active, the keyboard in the list.
  void Show();
  // Shown and in front, the keyboard left where it is: the main window that
  // handed a song over goes on taking the next address.
  void ShowBeside();
  // Out of sight while the program ends and the list lets its songs go.
  void Hide() { ShowWindow(window_, SW_HIDE); }

  // A song the main window resolved; nothing when it is listed already.
  std::optional<SongId> AddResolved(ResolvedSong song);
  // Addresses in a text into the list as a paste puts them, the notice line
  // saying how many came in; what was added and skipped.
  AddResult AddText(std::string_view utf8);
  // Songs resolving or downloading, and those waiting to.
  std::size_t Unfinished() const;
  // The format the save dialog offers first, the list's setting; nothing
  // where songs cannot be converted, so that it offers none.
  std::optional<SongFormat> OfferedFormat() const;

  // The list window's keys, taken before the message is dispatched; true
  // when the message was one of them.
  bool TakeKey(MSG& message);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void Layout();
  void OnAction(int id);
  void Refresh();
  LRESULT OnNotify(NMHDR* header);
  LRESULT DrawProgress(NMLVCUSTOMDRAW* draw);
  void ShowRowMenu(LPARAM at);
  std::vector<SongId> Selected() const;
  void AddDroppedFiles(HDROP drop);
  void OnClipboardChange();
  void SetWatching(bool watch);
  void ChangeSettings();
  void OpenSelected(bool folder);
  void OpenCarExportDialog();
  void OnCarExportNews();
  std::string StatusText() const;
  void SayNotice(std::string_view utf8);
  void AddOrOfferPage(std::string_view utf8);
  void OfferPagesRead();

  HWND window_ = nullptr;
  HWND view_ = nullptr;
  HWND status_ = nullptr;
  HWND notice_ = nullptr;
  HWND cancelExport_ = nullptr;
  std::vector<HWND> buttons_;
  HACCEL keys_ = nullptr;
  std::unique_ptr<ListSession> session_;
  std::unique_ptr<TrayBalloon> balloon_;
  // Registered with OLE while the window lives; nothing when OLE would not
  // take it.
  AddressDropTarget* dropTarget_ = nullptr;
  // What the view shows, row for row: a snapshot of the list.
  std::vector<Song> rows_;
  bool refreshDue_ = false;
  bool watching_ = false;
  // Play pages clipboard watching took in already, so each comes in once.
  std::unordered_set<std::string> watched_;
  // The export to a car stick under way, if any; its news posted once
  // until the window has taken it.
  std::atomic<bool> carExportNewsPosted_{false};
  std::unique_ptr<CarExportRun> carExport_;
  std::filesystem::path carDestination_;
  // What a click on the tray's balloon opens: the folder of the songs it
  // told of.
  std::filesystem::path trayOpens_;
  // Added addresses being read for a page of many songs; their readers
  // end first when the window goes.
  std::unique_ptr<PageReads> pageReads_;
};

}  // namespace tunelark::win32
