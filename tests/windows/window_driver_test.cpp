// The Win32 main window driven from outside, as a user would, against the
// loopback fixture site.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <ostream>
#include <string>

#include "fixture_site.h"
#include "form/main_form.h"
#include "site_rows.h"
#include "loopback_server.h"
#include "resolver/notices.h"
#include "resolver/resolver_view.h"
#include "resolver/site_table.h"
#include "win32/control_ids.h"
#include "running_window.h"
#include "window_program.h"

namespace tunelark::form {
// Lets gtest print a Box in failure messages as "left,top widthxheight", for example "10,20
// 300x24". It sits in the form namespace so that argument-dependent lookup finds it.
void PrintTo(const Box& box, std::ostream* out) {
  *out << box.left << ',' << box.top << ' ' << box.width << 'x' << box.height;
}
}  // namespace tunelark::form

namespace tunelark::win32 {
namespace {

using testing::FixtureSite;
using testing::ScopedFixtureProxy;

// Where `child` sits inside `parent`'s client area.
form::Box BoxIn(HWND parent, HWND child) {
  // GetWindowRect gives screen coordinates. MapWindowPoints treats the RECT as two POINTs and
  // turns them into the parent's client coordinates; right and bottom then become width and
  // height.
  RECT box{};
  GetWindowRect(child, &box);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
  return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

// The site and proxy are members, so they exist before the test body starts its RunningWindow, and
// the program starts with the proxy in its environment.
class WindowDriver : public ::testing::Test {
 protected:
  FixtureSite site;
  ScopedFixtureProxy proxy{site};
};

TEST_F(WindowDriver, StartsCentredWithEmptyBoxesAndTheFocusInUrl) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  EXPECT_EQ(TextOf(program.Window()), Gbk(form::kTitle));

  // The outer size includes the frame. Centring uses integer division: a 1920-wide screen and an
  // 800-wide window give left 560.
  const auto [width, height] = form::kOuterSize;
  RECT outer{};
  GetWindowRect(program.Window(), &outer);
  EXPECT_EQ(outer.right - outer.left, width);
  EXPECT_EQ(outer.bottom - outer.top, height);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  // A system menu, but no sizing frame and no minimise or maximise box.
  const LONG style = GetWindowLongW(program.Window(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

  for (const char* name : {"Url", "Download", "Title"}) EXPECT_EQ(TextOf(program.Control(name)), L"") << name;
  // The site combo holds one entry per site row, with the first one picked and its GBK label
  // shown.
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
  // Controls are children of the group box, not of the main window; Control looks them up there.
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
    // WS_TABSTOP is set exactly on the controls that are in the focus order.
    EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0, form::IsFocusStop(control.name));
    const form::Box box = BoxIn(group, child);
    if (control.kind == form::Kind::SiteList) {
      // A closed list is as tall as the system makes its edit field.
      EXPECT_EQ(box.left, control.box.left);
      EXPECT_EQ(box.top, control.box.top);
      EXPECT_EQ(box.width, control.box.width);
    } else {
      EXPECT_EQ(box, control.box);
      // Captions are compared only here, since the site list's text is its picked entry.
      EXPECT_EQ(TextOf(child), Gbk(control.caption));
    }
  }
}

TEST_F(WindowDriver, TabWalksTheFocusOrder) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  const auto& order = form::kFocusOrder;
  HWND focus = program.Control(order[0]);
  // The step runs through size inclusive, so the last Tab must wrap back to the first stop: with
  // five stops, step 5 gives index 0.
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
  // Click waits for the program to handle the button, resolve included, so both boxes can be read
  // at once without polling.
  program.Click("按钮4");
  EXPECT_EQ(TextOf(program.Control("Title")), Gbk(row.title));
  EXPECT_EQ(TextOf(program.Control("Download")), Gbk(row.download));
  EXPECT_TRUE(program.Notices().empty());
}

// The same check with the 92cc row, whose recipe pauses. Click still returns only once the resolve
// is done.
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
  // The watcher thread records notices on its own schedule, hence the wait.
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
  // Posted so the test is not held up by the resolve. The first request reaching the fixture site
  // shows that the resolve is under way before the close is sent.
  PostMessageW(program.Control("按钮4"), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !site.RequestedAddresses().empty(); }));
  PostMessageW(program.Window(), WM_CLOSE, 0, 0);
  // ExitCode waits up to 20 s and returns -1 if the program has not ended.
  EXPECT_EQ(program.ExitCode(), 0);
}

// "(nothing)" marks a clipboard that could not be opened or held no CF_TEXT, so that case reads
// differently from empty text. CF_TEXT hands back the stored bytes unconverted.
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

  // An empty Download box must leave empty text on the clipboard, not "(nothing)".
  program.SetText("Download", L"");
  program.Click("按钮5");
  EXPECT_EQ(ClipboardText(), "");
}

TEST_F(WindowDriver, EnterDoesNothingAndEscEndsTheProgram) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  // With an empty address a click would show a notice; Enter must not click.
  SetFocus(nullptr);
  // The keys are posted straight to the button and to Url, so each one reaches its control
  // whatever holds the focus.
  program.PressKey(program.Control("按钮4"), VK_RETURN);
  program.PressKey(program.Control("Url"), VK_RETURN);
  // Both Enter keys are handled before Esc ends the program, so a notice they raised would already
  // be recorded.
  program.Settle();
  program.PressKey(program.Control("Title"), VK_ESCAPE);
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_TRUE(program.Notices().empty());
}

}  // namespace
}  // namespace tunelark::win32
