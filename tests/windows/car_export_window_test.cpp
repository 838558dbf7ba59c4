// Ctrl+E in the list window: the finished songs go to a folder in the
// background, in the list's order under numbered names, and the notice line
// says how many went where.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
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

// `seconds` of a tone as a WAV file (mono, 16 bits, 22050 Hz): a song to
// encode, not copy, so that an export of several lasts a while.
std::string ToneWav(int seconds) {
  constexpr std::uint32_t kRate = 22050;
  const std::uint32_t samples = kRate * static_cast<std::uint32_t>(seconds);
  const auto le = [](std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
  };
  std::string wav = "RIFF" + le(36 + samples * 2, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(kRate, 4) +
                    le(kRate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const auto sample = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / kRate));
    wav += le(static_cast<std::uint16_t>(sample), 2);
  }
  return wav;
}

// The list window showing the `count` songs of the fixture's ranking,
// pasted in and downloaded.
void FinishedSongs(const RunningWindow& program, int count) {
  program.PressCtrl('L');
  ASSERT_NE(program.ListWindow(), nullptr);
  std::wstring pages;
  for (int n = 0; n < count; ++n) pages += L"http://www.ccc333.com/dj/" + std::to_wstring(100000 + n) + L".htm\r\n";
  PutClipboard(pages);
  program.PressInList('V', true);
  ASSERT_TRUE(WaitFor([&] {
    if (program.Rows() != count) return false;
    for (int row = 0; row < count; ++row) {
      if (program.Cell(row, ListColumn::State) != L"完成") return false;
    }
    return true;
  })) << ::testing::PrintToString(program.ListLine(kStatusLineId));
}

// The export dialog, opened by Ctrl+E and given `folder` as its destination,
// the loudness left as it is.
HWND OpenExportTo(const RunningWindow& program, const std::filesystem::path& folder) {
  program.PressInList('E', true);
  HWND dialog = nullptr;
  WaitFor([&] {
    dialog = FindWindowW(L"#32770", L"导出到U盘");
    return dialog != nullptr && IsWindowVisible(dialog);
  });
  if (dialog == nullptr) return nullptr;
  const std::wstring text = folder.wstring();
  SendMessageTimeoutW(GetDlgItem(dialog, kCarDestinationId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_NORMAL, 10000, nullptr);
  SendMessageW(GetDlgItem(dialog, kCarEvenLoudnessId), BM_SETCHECK, BST_UNCHECKED, 0);
  return dialog;
}

std::size_t FilesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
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
  FinishedSongs(program, 2);

  HWND dialog = OpenExportTo(program, stick.Path());
  ASSERT_NE(dialog, nullptr);
  // The songs' own bit rate: nothing to encode.
  HWND bitRates = GetDlgItem(dialog, kCarBitRateId);
  SendMessageW(bitRates, CB_SETCURSEL, SendMessageW(bitRates, CB_GETCOUNT, 0, 0) - 1, 0);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);

  const std::wstring done = L"已导出 2 首到 " + stick.Path().wstring();
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kNoticeLineId) == done; }))
      << ::testing::PrintToString(program.ListLine(kNoticeLineId));
  for (const wchar_t* name : {L"001 Song 100000.mp3", L"002 Song 100001.mp3"}) {
    EXPECT_TRUE(std::filesystem::exists(stick.Path() / name)) << ::testing::PrintToString(std::wstring(name));
  }
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(program.ListWindow(), kCancelExportId)));
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kStatusLineId) == L"共 2 首：下载中 0，排队 0，完成 2，失败 0"; }))
      << ::testing::PrintToString(program.ListLine(kStatusLineId));

  // The next export offers the same choices first.
  program.PressInList('E', true);
  ASSERT_TRUE(WaitFor([&] {
    dialog = FindWindowW(L"#32770", L"导出到U盘");
    return dialog != nullptr && IsWindowVisible(dialog);
  }));
  bitRates = GetDlgItem(dialog, kCarBitRateId);
  EXPECT_EQ(SendMessageW(bitRates, CB_GETCURSEL, 0, 0), SendMessageW(bitRates, CB_GETCOUNT, 0, 0) - 1);
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kCarEvenLoudnessId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  for (const SeenNotice& notice : program.Notices()) ADD_FAILURE() << ::testing::PrintToString(notice.title + L": " + notice.text);
}

// The status line follows the export, and its cancel ends it after the
// songs under way: fewer songs on the stick, and the notice says so.
TEST(CarExportWindow, TheStatusLineFollowsTheExportAndItsCancelStopsIt) {
  constexpr int kSongs = 8;
  testing::ClearProxyEnvironment();
  testing::FixtureSite site;
  testing::ServeRankingPage(site, kSongs, ToneWav(120));
  testing::ScopedFixtureProxy proxy(site);
  testing::ScratchFolder stick;
  std::filesystem::create_directories(stick.Path());
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.LeaveDialogTitled(L"导出到U盘");
  FinishedSongs(program, kSongs);

  HWND dialog = OpenExportTo(program, stick.Path());
  ASSERT_NE(dialog, nullptr);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  const HWND list = program.ListWindow();
  const HWND cancel = GetDlgItem(list, kCancelExportId);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(cancel) != FALSE; }));
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kStatusLineId).starts_with(L"正在导出到U盘 1/8："); }))
      << ::testing::PrintToString(program.ListLine(kStatusLineId));
  PostMessageW(list, WM_COMMAND, MAKEWPARAM(kCancelExportId, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));

  const std::wstring cancelled = L"已取消导出到 " + stick.Path().wstring();
  ASSERT_TRUE(WaitFor([&] { return program.ListLine(kNoticeLineId).starts_with(cancelled); }))
      << ::testing::PrintToString(program.ListLine(kNoticeLineId));
  EXPECT_FALSE(IsWindowVisible(cancel));
  EXPECT_LT(FilesIn(stick.Path()), static_cast<std::size_t>(kSongs));
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kStatusLineId).starts_with(L"共 8 首"); }))
      << ::testing::PrintToString(program.ListLine(kStatusLineId));
}

}  // namespace
}  // namespace tunelark::win32
