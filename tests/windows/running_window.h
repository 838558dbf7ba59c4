// The Win32 program under test, started as a child process and driven from
// outside as a user would: its controls found by their ids, clicks and keys
// sent to them, every message box it opens recorded and answered.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "download_list/list_settings.h"
#include "form/main_form.h"
#include "loopback_server.h"
#include "scratch_folder.h"
#include "win32/control_ids.h"
#include "win32/list_window.h"
#include "window_program.h"

namespace tunelark::win32 {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;

// Waits until `done` holds or the patience runs out; true when it held.
template <typename Condition>
bool WaitFor(Condition done) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The list view's columns, as the window lists them.
enum class ListColumn { Title, Site, State, Progress, Size, Speed, File };

struct SeenNotice {
  std::wstring title;
  std::wstring text;
};

// The program under test, started with whatever proxy the test set, its
// list and settings in scratch folders (%LOCALAPPDATA%, %APPDATA%) and its
// songs going to a music folder there. A watcher answers each message box
// of the program (OK unless the test says otherwise) and records it.
class RunningWindow {
 public:
  // The folders below `home`, which a restart finds again; without one,
  // folders of its own, gone with it.
  explicit RunningWindow(const std::filesystem::path& home = {})
      : ownHome_(OwnHome(home)),
        home_(ownHome_ ? ownHome_->Path() : home),
        local_("LOCALAPPDATA", (home_ / "Local").string()),
        roaming_("APPDATA", (home_ / "Roaming").string()) {
    std::filesystem::create_directories(Music());
    if (!std::filesystem::exists(SettingsFile())) {
      std::filesystem::create_directories(SettingsFile().parent_path());
      ListSettings settings;
      settings.folder = Music();
      std::ofstream(SettingsFile(), std::ios::binary) << SettingsText(settings);
    }
    started_ = StartWindowProgram(process_);
    if (!started_) return;
    WaitFor([&] {
      window_ = FindProcessWindow(process_.dwProcessId, kMainWindowClass);
      return window_ != nullptr && IsWindowVisible(window_);
    });
    group_ = GetDlgItem(window_, kGroupBoxId);
    // The window shows before its focus lands in Url; a key sent in between
    // would go to no window at all. A user meets it with the focus in place.
    WaitFor([&] { return Focus() != nullptr && Focus() == Control(form::kFocusOrder[0]); });
    watcher_ = std::thread([this] { CloseNoticesUntilStopped(); });
  }

  ~RunningWindow() {
    // Yes to the question songs still downloading ask on closing.
    boxAnswer_ = IDYES;
    if (started_ && Running()) {
      PostMessageW(window_, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
    }
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
    if (!started_) return;
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  RunningWindow(const RunningWindow&) = delete;
  RunningWindow& operator=(const RunningWindow&) = delete;

  HWND Window() const { return window_; }
  HWND Control(std::string_view name) const { return GetDlgItem(group_, ControlId(name)); }

  HWND Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndFocus;
  }

  // A click that returns once the program has handled it, a whole resolve
  // included.
  void Click(std::string_view name) const {
    SendMessageTimeoutW(Control(name), BM_CLICK, 0, 0, SMTO_NORMAL, 30000, nullptr);
  }

  void SetText(std::string_view name, std::wstring_view text) const {
    SendMessageTimeoutW(Control(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::wstring(text).c_str()),
                        SMTO_NORMAL, 10000, nullptr);
  }

  void PickSite(int row) const {
    SendMessageTimeoutW(Control("mode"), CB_SETCURSEL, static_cast<WPARAM>(row), 0, SMTO_NORMAL, 10000, nullptr);
  }

  // A key as the program's queue receives it, with no modifier held.
  void PressKey(HWND target, WPARAM key) const {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  }

  HANDLE Process() const { return process_.hProcess; }
  bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  // Ended as the task manager ends a program: no chance to tidy anything.
  void Kill() const {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 10000);
  }

  // Waits for the program to end; its exit code, or -1 when it did not end.
  int ExitCode() const {
    if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

  // Lets every message queued so far be handled: a sent message is only
  // answered once the program's loop comes round to it.
  void Settle() const {
    SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, nullptr);
  }

  std::vector<SeenNotice> Notices() const {
    std::lock_guard lock(mutex_);
    return notices_;
  }

  // The path the save dialog is answered with from now on; empty cancels it.
  void AnswerSaveDialogWith(std::wstring path) {
    std::lock_guard lock(mutex_);
    saveAnswer_ = std::move(path);
  }

  // The file names the save dialogs proposed, in order.
  std::vector<std::wstring> ProposedNames() const {
    std::lock_guard lock(mutex_);
    return proposed_;
  }

  void PressCtrlS() const { win32::PressCtrlS(window_); }
  // Ctrl and a letter in the main window.
  void PressCtrl(WORD key) const { PressKeys(window_, key, true); }

  // A dialog of this title is left to the test from now on, beside those
  // left to it before.
  void LeaveDialogTitled(std::wstring title) {
    std::lock_guard lock(mutex_);
    leftAlone_.push_back(std::move(title));
  }

  // How message boxes are answered from now on (IDOK, IDYES, IDNO).
  void AnswerBoxesWith(WPARAM answer) { boxAnswer_ = answer; }

  std::filesystem::path Music() const { return home_ / "Music"; }
  std::filesystem::path StateFile() const { return home_ / "Local" / "Tunelark" / "downloads.json"; }
  std::filesystem::path SettingsFile() const { return home_ / "Roaming" / "Tunelark" / "tunelark.conf"; }

  // The list window once it shows; null when it does not.
  HWND ListWindow() const {
    HWND list = nullptr;
    WaitFor([&] {
      list = FindProcessWindow(process_.dwProcessId, kListWindowClass);
      return list != nullptr && IsWindowVisible(list);
    });
    return list != nullptr && IsWindowVisible(list) ? list : nullptr;
  }
  HWND ListView() const { return GetDlgItem(FindProcessWindow(process_.dwProcessId, kListWindowClass), kListViewId); }
  int Rows() const { return static_cast<int>(SendMessageW(ListView(), LVM_GETITEMCOUNT, 0, 0)); }
  std::wstring Cell(int row, ListColumn column) const {
    return ListViewCell(process_.hProcess, ListView(), row, static_cast<int>(column));
  }
  std::wstring ListLine(int id) const {
    return TextOf(GetDlgItem(FindProcessWindow(process_.dwProcessId, kListWindowClass), id));
  }
  void Select(std::initializer_list<int> rows) const { SelectListRows(process_.hProcess, ListView(), rows); }
  // A key of the list window, the list view having the focus.
  void PressInList(WORD key, bool control = false, bool shift = false) const {
    PressKeys(ListWindow(), key, control, shift);
  }

 private:
  static std::optional<testing::ScratchFolder> OwnHome(const std::filesystem::path& home) {
    if (!home.empty()) return std::nullopt;
    return std::optional<testing::ScratchFolder>(std::in_place);
  }

  void AnswerSaveDialog(HWND dialog) {
    std::wstring answer;
    {
      std::lock_guard lock(mutex_);
      answer = saveAnswer_;
    }
    const std::wstring proposed = win32::AnswerSaveDialog(dialog, answer);
    std::lock_guard lock(mutex_);
    proposed_.push_back(proposed);
  }

  // A dialog the test drives, or one gone while it was looked at (whose
  // text then reads empty).
  bool LeftAlone(HWND box) {
    const std::wstring title = TextOf(box);
    if (!IsWindow(box)) return true;
    std::lock_guard lock(mutex_);
    return std::find(leftAlone_.begin(), leftAlone_.end(), title) != leftAlone_.end();
  }

  void CloseNoticesUntilStopped() {
    while (!stop_) {
      if (HWND box = FindProcessWindow(process_.dwProcessId, L"#32770"); box != nullptr && IsWindowVisible(box)) {
        if (IsSaveDialog(box)) {
          AnswerSaveDialog(box);
          continue;
        }
        if (LeftAlone(box)) {
          std::this_thread::sleep_for(20ms);
          continue;
        }
        SeenNotice notice{TextOf(box), TextOf(GetDlgItem(box, 0xFFFF))};
        {
          std::lock_guard lock(mutex_);
          notices_.push_back(notice);
        }
        PostMessageW(box, WM_COMMAND, boxAnswer_.load(), 0);
        WaitFor([&] { return stop_ || !IsWindow(box); });
      }
      std::this_thread::sleep_for(20ms);
    }
  }

  std::optional<testing::ScratchFolder> ownHome_;
  std::filesystem::path home_;
  testing::ScopedEnv local_;
  testing::ScopedEnv roaming_;
  std::atomic<WPARAM> boxAnswer_{IDOK};
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  HWND window_ = nullptr;
  HWND group_ = nullptr;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenNotice> notices_;
  std::wstring saveAnswer_;
  std::vector<std::wstring> proposed_;
  std::vector<std::wstring> leftAlone_;
  std::thread watcher_;
};

}  // namespace
}  // namespace tunelark::win32
