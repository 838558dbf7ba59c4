// Ctrl+E in the list window: the finished songs go to a folder in the
// background, in the list's order under numbered names, and the notice line
// says how many went where.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "document_pages.h"
#include "fixture_site.h"
#include "fixture_song.h"
#include "running_window.h"
#include "scratch_folder.h"
#include "win32/car_export_dialog.h"
#include "window_program.h"

namespace tunelark::win32 {
namespace {

void PutClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

TEST(CarExportWindow, CtrlEExportsTheFinishedSongsToAFolder) {
  testing::ClearProxyEnvironment();
  testing::FixtureSite site;
  // MP3s that already fit a car's player, copied as they are.
  testing::ServeRankingPage(site, 2, testing::FixtureSong("mp3", 100000));
  testing::ScopedFixtureProxy proxy(site);
  testing::ScratchFolder stick;
  std::filesystem::create_directories(stick.Path());
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.LeaveDialogTitled(L"导出到U盘");
  program.PressCtrl('L');
  ASSERT_NE(program.ListWindow(), nullptr);
  PutClipboard(L"http://www.ccc333.com/dj/100000.htm\r\nhttp://www.ccc333.com/dj/100001.htm");
  program.PressInList('V', true);
  ASSERT_TRUE(WaitFor([&] {
    return program.Rows() == 2 && program.Cell(0, ListColumn::State) == L"完成" &&
           program.Cell(1, ListColumn::State) == L"完成";
  })) << ::testing::PrintToString(program.Cell(0, ListColumn::State));

  program.PressInList('E', true);
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    dialog = FindWindowW(L"#32770", L"导出到U盘");
    return dialog != nullptr && IsWindowVisible(dialog);
  }));
  const std::wstring folder = stick.Path().wstring();
  SendMessageTimeoutW(GetDlgItem(dialog, kCarDestinationId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()),
                      SMTO_NORMAL, 10000, nullptr);
  // The songs' own bit rate, and their levels kept: nothing to encode.
  HWND bitRates = GetDlgItem(dialog, kCarBitRateId);
  SendMessageW(bitRates, CB_SETCURSEL, SendMessageW(bitRates, CB_GETCOUNT, 0, 0) - 1, 0);
  SendMessageW(GetDlgItem(dialog, kCarEvenLoudnessId), BM_SETCHECK, BST_UNCHECKED, 0);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);

  const std::wstring done = L"已导出 2 首到 " + folder;
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kNoticeLineId) == done; }))
      << ::testing::PrintToString(program.ListLine(kNoticeLineId));
  for (const wchar_t* name : {L"001 Song 100000.mp3", L"002 Song 100001.mp3"}) {
    EXPECT_TRUE(std::filesystem::exists(stick.Path() / name)) << ::testing::PrintToString(std::wstring(name));
  }
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(program.ListWindow(), kCancelExportId)));
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kStatusLineId) == L"共 2 首：下载中 0，排队 0，完成 2，失败 0"; }))
      << ::testing::PrintToString(program.ListLine(kStatusLineId));
  for (const SeenNotice& notice : program.Notices()) ADD_FAILURE() << ::testing::PrintToString(notice.title + L": " + notice.text);
}

}  // namespace
}  // namespace tunelark::win32
