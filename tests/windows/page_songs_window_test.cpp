// One address added through the list window that is a page of many songs:
// the window reads it without stopping, offers 本页有 N 首歌曲 with every
// song ticked under the page's titles, and adds the songs left ticked.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "document_pages.h"
#include "fixture_site.h"
#include "fixture_song.h"
#include "running_window.h"
#include "win32/list_dialogs.h"
#include "win32/page_songs_dialog.h"
#include "window_program.h"

namespace tunelark::win32 {
namespace {

// The dialog of this title once it shows; null when it does not.
HWND DialogTitled(const wchar_t* title) {
  // WaitFor's timeout is ignored here, so a dialog that was found but never became visible is
  // still returned non-null, unlike ListWindow, which returns null in that case.
  HWND dialog = nullptr;
  WaitFor([&] {
    dialog = FindWindowW(L"#32770", title);
    return dialog != nullptr && IsWindowVisible(dialog);
  });
  return dialog;
}

// Ctrl+N in the list window is expected to open the 添加链接 dialog. The address is widened one byte
// per character, which keeps it intact only when it is plain ASCII.
void AddThroughTheDialog(const RunningWindow& program, const std::string& address) {
  program.PressInList('N', true);
  HWND add = DialogTitled(L"添加链接");
  ASSERT_NE(add, nullptr);
  const std::wstring text(address.begin(), address.end());
  // WM_SETTEXT is sent rather than posted, because the system copies the string into the other
  // process only for a sent message.
  SendMessageTimeoutW(GetDlgItem(add, kAddressBoxId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_NORMAL, 10000, nullptr);
  // Posted, so this thread does not block while the program reads the address; the dialog's window
  // going away marks the add as handled.
  PostMessageW(add, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(add); }));
}

TEST(PageSongsWindow, ARankingOffersItsSongsAndTheTickedComeIn) {
  // Cleared first, so the only proxy the program finds in its starting environment is the fixture
  // one set below.
  testing::ClearProxyEnvironment();
  testing::FixtureSite site;
  const std::string ranking = testing::ServeRankingPage(site, 3, testing::FixtureSong("mp3", 50000));
  testing::ScopedFixtureProxy proxy(site);
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  // Without these two entries the watcher thread would answer both dialogs itself and record them
  // as notices.
  program.LeaveDialogTitled(L"添加链接");
  program.LeaveDialogTitled(L"本页有 3 首歌曲");
  program.PressCtrl('L');
  ASSERT_NE(program.ListWindow(), nullptr);

  // Cancelled, nothing comes in.
  AddThroughTheDialog(program, ranking);
  // The title carries the count of songs on the page, here the three served above.
  HWND offer = DialogTitled(L"本页有 3 首歌曲");
  ASSERT_NE(offer, nullptr);
  PostMessageW(offer, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(offer); }));
  // Settle lets everything queued after the cancel be handled, so a row wrongly added would
  // already show in the count.
  program.Settle();
  EXPECT_EQ(program.Rows(), 0);

  AddThroughTheDialog(program, ranking);
  offer = DialogTitled(L"本页有 3 首歌曲");
  ASSERT_NE(offer, nullptr);
  HWND songs = GetDlgItem(offer, kPageSongsListId);
  // ASSERT rather than EXPECT, because the loops below read rows 0 to 2 by index.
  ASSERT_EQ(SendMessageW(songs, LVM_GETITEMCOUNT, 0, 0), 3);
  for (int row = 0; row < 3; ++row) {
    // Each title is "Song 10000" followed by the row, so row 2 reads "Song 100002".
    EXPECT_EQ(ListViewCell(program.Process(), songs, row, 0), L"Song 10000" + std::to_wstring(row));
    EXPECT_TRUE(ListRowTicked(songs, row)) << row;
  }
  // Sent rather than posted, so the ticks are all cleared before the checks that follow run.
  SendMessageW(offer, WM_COMMAND, kTickNoneId, 0);
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(ListRowTicked(songs, row)) << row;
  // Rows 0 and 2 stay ticked and row 1 stays out, so two songs come in, in page order.
  TickListRow(program.Process(), songs, 0, true);
  TickListRow(program.Process(), songs, 2, true);
  PostMessageW(offer, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 2; }));
  EXPECT_EQ(program.Cell(0, ListColumn::Title), L"Song 100000");
  EXPECT_EQ(program.Cell(1, ListColumn::Title), L"Song 100002");
  // On failure the last state read is printed.
  EXPECT_TRUE(WaitFor([&] { return program.Cell(1, ListColumn::State) == L"完成"; }))
      << ::testing::PrintToString(program.Cell(1, ListColumn::State));
  // Every box the program opened, apart from the two dialogs left to the test, was recorded as a
  // notice, so any entry fails the test.
  for (const SeenNotice& notice : program.Notices()) ADD_FAILURE() << ::testing::PrintToString(notice.title + L": " + notice.text);
}

}  // namespace
}  // namespace tunelark::win32
