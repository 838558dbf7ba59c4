// The Win32 window driven from outside, as a user would: the program runs
// as a child process against the loopback fixture site, its controls are
// found by their ids, clicks and keys are sent to them, and every message
// box it opens is recorded and closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "audio_server.h"
#include "fixture_site.h"
#include "fixture_song.h"
#include "form/main_form.h"
#include "scratch_folder.h"
#include "site_rows.h"
#include "loopback_server.h"
#include "resolver/notices.h"
#include "resolver/resolver_view.h"
#include "resolver/site_table.h"
#include "save/save_texts.h"
#include "win32/control_ids.h"
#include "win32/save_progress_window.h"
#include "window_program.h"

namespace tunelark::win32 {
namespace {

using namespace std::chrono_literals;
using testing::FixtureSite;
using testing::LoopbackServer;
using testing::ScopedFixtureProxy;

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

}  // namespace
}  // namespace tunelark::win32

namespace tunelark::form {
void PrintTo(const Box& box, std::ostream* out) {
  *out << box.left << ',' << box.top << ' ' << box.width << 'x' << box.height;
}
}  // namespace tunelark::form

namespace tunelark::win32 {
namespace {

// Where `child` sits inside `parent`'s client area.
form::Box BoxIn(HWND parent, HWND child) {
  RECT box{};
  GetWindowRect(child, &box);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
  return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

struct SeenNotice {
  std::wstring title;
  std::wstring text;
};

// The program under test, started with the fixture site as its proxy. A
// watcher closes each message box of the program with OK and records it.
class RunningWindow {
 public:
  RunningWindow() {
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
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      PostMessageW(window_, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
    }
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


  // The progress window of a save under way, once it shows.
  HWND ProgressWindow() const {
    HWND progress = nullptr;
    WaitFor([&] {
      progress = FindProcessWindow(process_.dwProcessId, kSaveProgressClass);
      return progress != nullptr && IsWindowVisible(progress);
    });
    return progress;
  }

  bool SaveEnded() const {
    return WaitFor([&] { return FindProcessWindow(process_.dwProcessId, kSaveProgressClass) == nullptr; });
  }

 private:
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

  void CloseNoticesUntilStopped() {
    while (!stop_) {
      if (HWND box = FindProcessWindow(process_.dwProcessId, L"#32770"); box != nullptr && IsWindowVisible(box)) {
        if (IsSaveDialog(box)) {
          AnswerSaveDialog(box);
          continue;
        }
        SeenNotice notice{TextOf(box), TextOf(GetDlgItem(box, 0xFFFF))};
        {
          std::lock_guard lock(mutex_);
          notices_.push_back(notice);
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        WaitFor([&] { return stop_ || !IsWindow(box); });
      }
      std::this_thread::sleep_for(20ms);
    }
  }

  PROCESS_INFORMATION process_{};
  bool started_ = false;
  HWND window_ = nullptr;
  HWND group_ = nullptr;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenNotice> notices_;
  std::wstring saveAnswer_;
  std::vector<std::wstring> proposed_;
  std::thread watcher_;
};

class WindowDriver : public ::testing::Test {
 protected:
  FixtureSite site;
  ScopedFixtureProxy proxy{site};
};

TEST_F(WindowDriver, StartsCentredWithEmptyBoxesAndTheFocusInUrl) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  EXPECT_EQ(TextOf(program.Window()), Gbk(form::kTitle));

  const auto [width, height] = form::kOuterSize;
  RECT outer{};
  GetWindowRect(program.Window(), &outer);
  EXPECT_EQ(outer.right - outer.left, width);
  EXPECT_EQ(outer.bottom - outer.top, height);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  const LONG style = GetWindowLongW(program.Window(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

  for (const char* name : {"Url", "Download", "Title"}) EXPECT_EQ(TextOf(program.Control(name)), L"") << name;
  EXPECT_EQ(SendMessageW(program.Control("mode"), CB_GETCOUNT, 0, 0), static_cast<LRESULT>(kSiteCount));
  EXPECT_EQ(SendMessageW(program.Control("mode"), CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(TextOf(program.Control("mode")), Gbk(SiteTable[0].label));
  EXPECT_EQ(TextOf(program.Control("按钮4")), L"开始解析");
  EXPECT_EQ(program.Focus(), program.Control(form::kFocusOrder[0]));
}

// Every control of the form in the group box, at its box, with its caption.
TEST_F(WindowDriver, ControlsSitInTheGroupBoxAtTheirPlaces) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  const HWND group = GetDlgItem(program.Window(), kGroupBoxId);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(BoxIn(program.Window(), group), form::kGroupBox.box);
  EXPECT_EQ(TextOf(group), L"");

  for (const form::Control& control : form::kControls) {
    SCOPED_TRACE(control.name);
    const HWND child = program.Control(control.name);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), group);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(IsWindowEnabled(child));
    EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0, form::IsFocusStop(control.name));
    const form::Box box = BoxIn(group, child);
    if (control.kind == form::Kind::SiteList) {
      // A closed list is as tall as the system makes its edit field.
      EXPECT_EQ(box.left, control.box.left);
      EXPECT_EQ(box.top, control.box.top);
      EXPECT_EQ(box.width, control.box.width);
    } else {
      EXPECT_EQ(box, control.box);
      EXPECT_EQ(TextOf(child), Gbk(control.caption));
    }
  }
}

TEST_F(WindowDriver, TabWalksTheFocusOrder) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  const auto& order = form::kFocusOrder;
  HWND focus = program.Control(order[0]);
  for (std::size_t step = 1; step <= std::size(order); ++step) {
    const std::string_view next = order[step % std::size(order)];
    program.PressKey(focus, VK_TAB);
    // One step missed puts every later step off by one: stop at the first.
    ASSERT_TRUE(WaitFor([&] { return program.Focus() == program.Control(next); })) << next;
    focus = program.Control(next);
  }
}

TEST_F(WindowDriver, StartButtonResolvesIntoTitleAndDownload) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  const auto& row = FixtureSite::Row(kCcc333Row);
  program.PickSite(kCcc333Row);
  program.SetText("Url", Gbk(row.playPage));
  program.Click("按钮4");
  EXPECT_EQ(TextOf(program.Control("Title")), Gbk(row.title));
  EXPECT_EQ(TextOf(program.Control("Download")), Gbk(row.download));
  EXPECT_TRUE(program.Notices().empty());
}

TEST_F(WindowDriver, PausingRecipeResolvesWithTheWindowLive) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  const auto& row = FixtureSite::Row(k92ccRow);
  program.PickSite(k92ccRow);
  program.SetText("Url", Gbk(row.playPage));
  program.Click("按钮4");
  EXPECT_EQ(TextOf(program.Control("Title")), Gbk(row.title));
  EXPECT_EQ(TextOf(program.Control("Download")), Gbk(row.download));
}

TEST_F(WindowDriver, EmptyAddressShowsItsNotice) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.Click("按钮4");
  ASSERT_TRUE(WaitFor([&] { return !program.Notices().empty(); }));
  const SeenNotice notice = program.Notices()[0];
  EXPECT_EQ(notice.title, Gbk(kDefaultNoticeTitle));
  EXPECT_EQ(notice.text, Gbk(kEmptyAddressNotice));
}

// The row-0 recipe pauses twice with the window live; a close that comes
// while it runs ends the program normally, whichever step it meets.
TEST_F(WindowDriver, ClosingDuringAResolveEndsTheProgram) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.PickSite(kHi193Row);
  program.SetText("Url", Gbk(FixtureSite::Row(kHi193Row).playPage));
  PostMessageW(program.Control("按钮4"), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !site.RequestedAddresses().empty(); }));
  PostMessageW(program.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(program.ExitCode(), 0);
}

std::string ClipboardText() {
  std::string text = "(nothing)";
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

TEST_F(WindowDriver, CopyButtonPutsWhatDownloadShowsOnTheClipboard) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.SetText("Download", L"http://mp3.example.com/edited by hand.mp3");
  program.Click("按钮5");
  EXPECT_EQ(ClipboardText(), "http://mp3.example.com/edited by hand.mp3");

  // GBK bytes go over as they are, whatever the system's code page.
  program.SetText("Download", Gbk("\xB8\xE8.mp3"));  // 歌.mp3
  program.Click("按钮5");
  EXPECT_EQ(ClipboardText(), "\xB8\xE8.mp3");

  program.SetText("Download", L"");
  program.Click("按钮5");
  EXPECT_EQ(ClipboardText(), "");
}

TEST_F(WindowDriver, EnterDoesNothingAndEscEndsTheProgram) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  // With an empty address a click would show a notice; Enter must not click.
  SetFocus(nullptr);
  program.PressKey(program.Control("按钮4"), VK_RETURN);
  program.PressKey(program.Control("Url"), VK_RETURN);
  program.Settle();
  program.PressKey(program.Control("Title"), VK_ESCAPE);
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_TRUE(program.Notices().empty());
}

// A media host that answers every request with the whole song.
struct SongHost {
  explicit SongHost(std::string bytes) : song(std::move(bytes)) {}
  const std::string song;
  LoopbackServer server{
      [this](testing::Connection& c) { testing::SendResponse(c, 200, song, {{"Content-Type", "audio/mpeg"}}); }};
};

// Saving from the window, against a media host of its own on loopback
// reached without a proxy.
class WindowDriverSave : public ::testing::Test {
 protected:
  WindowDriverSave() {
    testing::ClearProxyEnvironment();
    std::filesystem::create_directories(folder_);
  }

  // A resolved song as the boxes show it.
  void Resolved(const RunningWindow& program, const std::string& download) const {
    program.SetText("Url", Gbk(kPlayPage));
    program.SetText("Download", Gbk(download));
    program.SetText("Title", Gbk("DJ \xD2\xB9\xC9\xAB"));  // DJ 夜色
  }

  static std::wstring Wide(const std::filesystem::path& path) { return path.wstring(); }

  static constexpr const char* kPlayPage = "http://www.ccc333.com/dj/12345.htm";
  testing::ScratchFolder scratch_;
  const std::filesystem::path folder_ = scratch_.Path();
};

TEST_F(WindowDriverSave, CtrlSSavesTheSongByteForByte) {
  SongHost host(testing::FixtureSong("mp3", 300000));
  const LoopbackServer& server = host.server;
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  Resolved(program, server.BaseUrl() + "/2026/12345.mp3");
  program.AnswerSaveDialogWith(Wide(folder_ / "chosen.mp3"));
  program.PressCtrlS();
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder_ / "chosen.mp3"); }));
  ASSERT_TRUE(program.SaveEnded());
  EXPECT_TRUE(testing::ReadBytes(folder_ / "chosen.mp3") == host.song);
  ASSERT_EQ(program.ProposedNames().size(), 1U);
  EXPECT_EQ(program.ProposedNames()[0], Gbk("DJ \xD2\xB9\xC9\xAB.mp3"));
  ASSERT_EQ(server.RequestCount(), 1U);
  EXPECT_EQ(server.Requests()[0].Header("Referer"), kPlayPage);
  EXPECT_TRUE(program.Notices().empty());
  EXPECT_TRUE(IsWindowEnabled(program.Window()));
}

// The host sends part of the song and then a byte now and then; each way of
// closing the progress window cancels and keeps the part, which the next
// save of the same song resumes.
TEST_F(WindowDriverSave, ClosingTheProgressWindowKeepsThePartThatTheNextSaveResumes) {
  const std::string song = testing::FixtureSong("mp3", 400000);
  constexpr std::size_t kBeforeTrickle = 150000;
  LoopbackServer server([&](testing::Connection& c) {
    if (testing::RangeStart(c.Request()) > 0) return testing::SendAudio(c, song, {});
    if (!c.Write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " + std::to_string(song.size()) +
                 "\r\n\r\n" + song.substr(0, kBeforeTrickle))) {
      return;
    }
    for (std::size_t at = kBeforeTrickle; at < song.size() && c.SleepFor(100ms); ++at) {
      if (!c.Write(song.substr(at, 1))) return;
    }
  });
  const struct {
    const char* way;
    UINT message;
    WPARAM wParam;
  } ways[] = {
      {"取消", WM_COMMAND, IDCANCEL},
      {"Esc", WM_KEYDOWN, VK_ESCAPE},
      {"close button", WM_SYSCOMMAND, SC_CLOSE},
  };
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  Resolved(program, server.BaseUrl() + "/a.mp3");
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::filesystem::path part = folder_ / "song.mp3.part";
    program.AnswerSaveDialogWith(Wide(folder_ / "song.mp3"));
    program.PressCtrlS();
    HWND progress = program.ProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(IsWindowEnabled(program.Window())) << "the main window takes no input meanwhile";
    EXPECT_EQ(TextOf(GetDlgItem(progress, kSaveNameId)), L"song.mp3");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(part) && std::filesystem::file_size(part) >= kBeforeTrickle; }));
    HWND target = way.message == WM_KEYDOWN ? GetDlgItem(progress, IDCANCEL) : progress;
    PostMessageW(target, way.message, way.wParam, 0);
    ASSERT_TRUE(program.SaveEnded());
    EXPECT_TRUE(IsWindowEnabled(program.Window()));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "song.mp3"));
    const std::string kept = testing::ReadBytes(part);
    EXPECT_GE(kept.size(), kBeforeTrickle);
    EXPECT_TRUE(kept == song.substr(0, kept.size()));
  }

  // The same song saved again goes on from the part.
  const std::size_t kept = std::filesystem::file_size(folder_ / "song.mp3.part");
  program.PressCtrlS();
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder_ / "song.mp3"); }));
  ASSERT_TRUE(program.SaveEnded());
  EXPECT_TRUE(testing::ReadBytes(folder_ / "song.mp3") == song);
  EXPECT_EQ(server.Requests().back().Header("Range"), "bytes=" + std::to_string(kept) + "-");
  EXPECT_TRUE(program.Notices().empty());
}

TEST_F(WindowDriverSave, FailuresAndAddressesThatCannotBeSavedAreStopNotices) {
  LoopbackServer server([](testing::Connection& c) { testing::SendResponse(c, 500, "broken"); });
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.AnswerSaveDialogWith(Wide(folder_ / "song.mp3"));
  const struct {
    std::string download;
    std::wstring notice;
  } cases[] = {
      {server.BaseUrl() + "/a.mp3", Gbk(save::kNotSaved) + L"the server answered with status 500"},
      {"", Gbk(save::kNoAudioAddress)},
      {"ftp://mp3.example/a.mp3", Gbk(save::kNoAudioAddress)},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].download);
    Resolved(program, cases[i].download);
    program.PressCtrlS();
    ASSERT_TRUE(WaitFor([&] { return program.Notices().size() == i + 1; }));
    EXPECT_EQ(program.Notices()[i].title, Gbk(kDefaultNoticeTitle));
    EXPECT_EQ(program.Notices()[i].text, cases[i].notice);
  }
  EXPECT_EQ(program.ProposedNames().size(), 1U) << "only an http address opens the dialog";
  EXPECT_FALSE(std::filesystem::exists(folder_ / "song.mp3"));
}

TEST_F(WindowDriverSave, TheFirstItemOfDownloadsMenuSaves) {
  SongHost host(testing::FixtureSong("mp3", 100000));
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  Resolved(program, host.server.BaseUrl() + "/a.mp3");
  program.AnswerSaveDialogWith(Wide(folder_ / "menu.mp3"));
  PostMessageW(program.Control("Download"), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(program.Control("Download")),
               -1);
  HWND menu = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (menu = FindWindowW(L"#32768", nullptr)) != nullptr && IsWindowVisible(menu); }));
  // Down to the first item, then Enter, as the keyboard picks it.
  program.PressKey(menu, VK_DOWN);
  program.PressKey(menu, VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder_ / "menu.mp3"); }));
  ASSERT_TRUE(program.SaveEnded());
  EXPECT_TRUE(testing::ReadBytes(folder_ / "menu.mp3") == host.song);
}

}  // namespace
}  // namespace tunelark::win32
