// The download list window driven from outside through the main window's
// keys and its own, against media hosts on loopback: songs go in, download,
// pause, resume, fail, retry and leave, and a song cut short by quitting is
// finished by the next start.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_server.h"
#include "dropped_data.h"
#include "fixture_site.h"
#include "fixture_song.h"
#include "loopback_server.h"
#include "resolver/resolver_view.h"
#include "resolver/site_table.h"
#include "running_window.h"
#include "form/save_texts.h"
#include "scratch_folder.h"
#include "site_rows.h"
#include "win32/list_dialogs.h"
#include "window_program.h"

namespace tunelark::win32 {
namespace {

using testing::LoopbackServer;

// The title the boxes show in GBK, and the name the list gives its file.
constexpr const char* kTitleGbk = "DJ \xD2\xB9\xC9\xAB";  // DJ 夜色
const std::wstring kTitle = L"DJ 夜色";

// Sends the first `before` bytes at once and then a byte now and then, so
// that a song stays under way; a request with Range gets the rest at once.
class TricklingHost {
 public:
  static constexpr std::size_t kBefore = 150000;
  explicit TricklingHost(std::size_t size) : song(testing::FixtureSong("mp3", size)) {}
  const std::string song;
  LoopbackServer server{[this](testing::Connection& c) {
    if (testing::RangeStart(c.Request()) > 0) return testing::SendAudio(c, song, {});
    if (!c.Write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " + std::to_string(song.size()) +
                 "\r\n\r\n" + song.substr(0, kBefore))) {
      return;
    }
    for (std::size_t at = kBefore; at < song.size() && c.SleepFor(std::chrono::milliseconds(100)); ++at) {
      if (!c.Write(song.substr(at, 1))) return;
    }
  }};
};

std::wstring Wide(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

void PutClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

// The dragging program's side of a drag that the user ends at once, over
// whatever window is under the cursor.
class DropAtOnce final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack, for the length of the drag.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    return escape ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Drags `text` and `files` from this process onto the middle of `window`
// through OLE, as another program would, and drops them there; the effect
// the window chose.
DWORD DragOnto(HWND window, const std::wstring& text, const std::vector<std::wstring>& files = {}) {
  RECT box{};
  GetWindowRect(window, &box);
  SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  const HRESULT ole = OleInitialize(nullptr);
  IDataObject* data = MakeDroppedData(text, files);
  DropAtOnce source;
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
  data->Release();
  if (SUCCEEDED(ole)) OleUninitialize();
  return effect;
}

// Songs from media hosts of the tests' own, reached without a proxy.
class WindowDriverList : public ::testing::Test {
 protected:
  WindowDriverList() { testing::ClearProxyEnvironment(); }

  // A resolved song as the boxes show it.
  static void Resolved(const RunningWindow& program, const std::string& download,
                       const char* playPage = kPlayPage) {
    program.PickSite(kCcc333Row);
    program.SetText("Url", Gbk(playPage));
    program.SetText("Download", Gbk(download));
    program.SetText("Title", Gbk(kTitleGbk));
  }

  static bool StateIs(const RunningWindow& program, int row, std::wstring_view state) {
    return WaitFor([&] { return program.Rows() > row && program.Cell(row, ListColumn::State) == state; });
  }

  static constexpr const char* kPlayPage = "http://www.ccc333.com/dj/12345.htm";
};

TEST_F(WindowDriverList, CtrlLShowsTheListBesideTheMainWindow) {
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.PressCtrl('L');
  const HWND list = program.ListWindow();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(TextOf(list), L"下载列表 - Tunelark");
  EXPECT_EQ(GetWindow(list, GW_OWNER), nullptr);
  EXPECT_TRUE(IsWindowEnabled(program.Window())) << "the list is not modal";
  const HWND view = program.ListView();
  EXPECT_TRUE(GetWindowLongW(view, GWL_STYLE) & LVS_REPORT);
  EXPECT_TRUE(GetWindowLongW(view, GWL_STYLE) & LVS_SHOWSELALWAYS);
  EXPECT_FALSE(GetWindowLongW(view, GWL_STYLE) & LVS_SINGLESEL);
  const HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 7);
  EXPECT_EQ(program.ListLine(kStatusLineId), L"共 0 首：下载中 0，排队 0，完成 0，失败 0");

  // Closing the list only hides it; the program goes on.
  PostMessageW(list, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(list); }));
  EXPECT_TRUE(program.Running());
  program.PressCtrl('L');
  EXPECT_NE(program.ListWindow(), nullptr);
}

TEST_F(WindowDriverList, CtrlDPutsTheSongIntoTheListWhichSavesItByteForByte) {
  const std::string song = testing::FixtureSong("mp3", 300000);
  LoopbackServer host([&](testing::Connection& c) { testing::SendAudio(c, song, {}); });
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  Resolved(program, host.BaseUrl() + "/2026/12345.mp3");
  program.PressCtrl('D');
  ASSERT_NE(program.ListWindow(), nullptr);
  ASSERT_TRUE(StateIs(program, 0, L"完成"));
  const std::filesystem::path file = program.Music() / (kTitle + L".mp3");
  EXPECT_TRUE(testing::ReadBytes(file) == song);
  EXPECT_EQ(program.Rows(), 1);
  EXPECT_EQ(program.Cell(0, ListColumn::Title), kTitle);
  EXPECT_EQ(program.Cell(0, ListColumn::Site), Wide(SiteTable[kCcc333Row].key));
  EXPECT_EQ(program.Cell(0, ListColumn::Progress), L"100%");
  EXPECT_EQ(program.Cell(0, ListColumn::File), kTitle + L".mp3");
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kStatusLineId) == L"共 1 首：下载中 0，排队 0，完成 1，失败 0"; }))
      << ::testing::PrintToString(program.ListLine(kStatusLineId));
  ASSERT_EQ(host.RequestCount(), 1U);
  EXPECT_EQ(host.Requests()[0].Header("Referer"), kPlayPage);
  EXPECT_TRUE(program.Notices().empty());
}

TEST_F(WindowDriverList, CtrlSPutsTheSongIntoTheListUnderTheChosenName) {
  const std::string song = testing::FixtureSong("mp3", 200000);
  LoopbackServer host([&](testing::Connection& c) { testing::SendAudio(c, song, {}); });
  testing::ScratchFolder chosen;
  std::filesystem::create_directories(chosen.Path());
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  Resolved(program, host.BaseUrl() + "/a.mp3");
  program.AnswerSaveDialogWith((chosen.Path() / "chosen.mp3").wstring());
  program.PressCtrlS();
  ASSERT_NE(program.ListWindow(), nullptr);
  ASSERT_TRUE(StateIs(program, 0, L"完成"));
  EXPECT_TRUE(testing::ReadBytes(chosen.Path() / "chosen.mp3") == song);
  ASSERT_EQ(program.ProposedNames().size(), 1U);
  EXPECT_EQ(program.ProposedNames()[0], kTitle + L".mp3");
  EXPECT_TRUE(IsWindowEnabled(program.Window()));
  EXPECT_TRUE(program.Notices().empty());

  // A cancelled dialog puts nothing in.
  program.AnswerSaveDialogWith(L"");
  Resolved(program, host.BaseUrl() + "/b.mp3", "http://www.ccc333.com/dj/2.htm");
  program.PressCtrlS();
  ASSERT_TRUE(WaitFor([&] { return program.ProposedNames().size() == 2; }));
  program.Settle();
  EXPECT_EQ(program.Rows(), 1);
}

// Download's context menu: under the save item, "加入下载列表" puts the song
// in as Ctrl+D does.
TEST_F(WindowDriverList, DownloadsMenuAddsTheSongToTheList) {
  const std::string song = testing::FixtureSong("mp3", 100000);
  LoopbackServer host([&](testing::Connection& c) { testing::SendAudio(c, song, {}); });
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  Resolved(program, host.BaseUrl() + "/a.mp3");
  PostMessageW(program.Control("Download"), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(program.Control("Download")),
               -1);
  HWND menu = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (menu = FindWindowW(L"#32768", nullptr)) != nullptr && IsWindowVisible(menu); }));
  // Down to the second item, then Enter, as the keyboard picks it.
  for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) program.PressKey(menu, key);
  ASSERT_NE(program.ListWindow(), nullptr);
  ASSERT_TRUE(StateIs(program, 0, L"完成"));
  EXPECT_TRUE(testing::ReadBytes(program.Music() / (kTitle + L".mp3")) == song);
  EXPECT_TRUE(program.ProposedNames().empty()) << "no dialog";
}

TEST_F(WindowDriverList, WhatCannotBeFetchedSaysWhy) {
  LoopbackServer broken([](testing::Connection& c) { testing::SendResponse(c, 500, "broken"); });
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  // No address to fetch: a stop notice, and nothing goes into the list.
  for (const char* download : {"", "ftp://mp3.example/a.mp3"}) {
    SCOPED_TRACE(download);
    const std::size_t before = program.Notices().size();
    Resolved(program, download);
    program.PressCtrl('D');
    ASSERT_TRUE(WaitFor([&] { return program.Notices().size() == before + 1; }));
    EXPECT_EQ(program.Notices().back().title, Gbk(kDefaultNoticeTitle));
    EXPECT_EQ(program.Notices().back().text, Gbk(save::kNoAudioAddress));
  }
  EXPECT_EQ(program.Rows(), 0);
  // A host that fails: the row says why.
  Resolved(program, broken.BaseUrl() + "/a.mp3");
  program.PressCtrl('D');
  EXPECT_TRUE(StateIs(program, 0, L"失败：服务器返回状态 500"))
      << ::testing::PrintToString(program.Cell(0, ListColumn::State));
  EXPECT_EQ(program.Notices().size(), 2U) << "a failed song shows no message box";
}

TEST_F(WindowDriverList, CtrlVInTheListAddsEveryAddressOfTheClipboard) {
  testing::FixtureSite site;
  testing::ScopedFixtureProxy proxy(site);
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.PressCtrl('L');
  ASSERT_NE(program.ListWindow(), nullptr);
  const std::string page = testing::FixtureSite::Row(k92ccRow).playPage;
  PutClipboard(L"【夜色迷离】 " + Wide(page) + L" 复制链接到浏览器打开\r\n" +
               L"http://www.example.org/song/1.html，" + Wide(page) + L"#again");
  program.PressInList('V', true);
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 2; }));
  EXPECT_EQ(program.ListLine(kNoticeLineId), L"已跳过 1 个重复的地址");
  // An address of no known site goes to the generic finder; this page has
  // no audio.
  EXPECT_TRUE(StateIs(program, 1, L"失败：在 http://www.example.org/song/1.html 中没有找到音频地址"));
  EXPECT_EQ(program.Cell(1, ListColumn::Site), L"网页");
}

// Text dragged from another program and dropped on the list comes in as
// Ctrl+V would bring it; so do the addresses in a dropped file.
TEST_F(WindowDriverList, DroppedTextAndFilesAddTheirAddresses) {
  testing::FixtureSite site;
  testing::ScopedFixtureProxy proxy(site);
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  const std::filesystem::path file = program.Music() / L"歌单.txt";
  std::ofstream(file, std::ios::binary) << testing::FixtureSite::Row(kCcc333Row).playPage << "\r\n";
  program.PressCtrl('L');
  ASSERT_NE(program.ListWindow(), nullptr);
  const std::wstring page = Wide(testing::FixtureSite::Row(k92ccRow).playPage);

  EXPECT_EQ(DragOnto(program.ListView(), L"【夜色迷离】 " + page + L" 复制链接到浏览器打开"), DROPEFFECT_COPY);
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 1; }));
  EXPECT_EQ(program.Cell(0, ListColumn::Site), Wide(SiteTable[k92ccRow].key));
  EXPECT_EQ(DragOnto(program.ListView(), L"", {file.wstring()}), DROPEFFECT_COPY);
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 2; })) << ::testing::PrintToString(program.ListLine(kNoticeLineId));
  EXPECT_EQ(program.Cell(1, ListColumn::Site), Wide(SiteTable[kCcc333Row].key));
  // Dropped again, the page is listed already.
  EXPECT_EQ(DragOnto(program.ListWindow(), page), DROPEFFECT_COPY);
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kNoticeLineId) == L"已跳过 1 个重复的地址"; }))
      << ::testing::PrintToString(program.ListLine(kNoticeLineId));
  EXPECT_EQ(program.Rows(), 2);
}

// Ctrl+N opens the add dialog; what is typed there comes in when it is
// confirmed, and nothing when it is cancelled.
TEST_F(WindowDriverList, TheAddDialogTakesTheAddressesTyped) {
  testing::FixtureSite site;
  testing::ScopedFixtureProxy proxy(site);
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.LeaveDialogTitled(L"添加链接");
  program.PressCtrl('L');
  ASSERT_NE(program.ListWindow(), nullptr);
  const std::wstring pages = Wide(testing::FixtureSite::Row(k92ccRow).playPage) + L"\r\n" +
                             Wide(testing::FixtureSite::Row(kCcc333Row).playPage) + L"\r\n";
  for (const WPARAM answer : {IDCANCEL, IDOK}) {
    program.PressInList('N', true);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      dialog = FindWindowW(L"#32770", L"添加链接");
      return dialog != nullptr && IsWindowVisible(dialog);
    }));
    SendMessageTimeoutW(GetDlgItem(dialog, kAddressBoxId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pages.c_str()),
                        SMTO_NORMAL, 10000, nullptr);
    PostMessageW(dialog, WM_COMMAND, answer, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    program.Settle();
    EXPECT_EQ(program.Rows(), answer == IDOK ? 2 : 0);
  }
  EXPECT_EQ(program.ListLine(kNoticeLineId), L"");
  for (const SeenNotice& notice : program.Notices()) ADD_FAILURE() << ::testing::PrintToString(notice.title + L": " + notice.text);
}

// Off at first; once on (and kept in the settings), a play page of a known
// site copied anywhere comes in once, and other addresses stay out.
TEST_F(WindowDriverList, ClipboardWatchingAddsACopiedPlayPageOnce) {
  testing::FixtureSite site;
  testing::ScopedFixtureProxy proxy(site);
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  program.PressCtrl('L');
  ASSERT_NE(program.ListWindow(), nullptr);
  const std::wstring page = Wide(testing::FixtureSite::Row(k92ccRow).playPage);
  PutClipboard(page);
  program.Settle();
  EXPECT_EQ(program.Rows(), 0) << "not watching yet";

  program.PressInList('W', true);
  ASSERT_TRUE(WaitFor([&] { return testing::ReadBytes(program.SettingsFile()).find("watch_clipboard=true") != std::string::npos; }));
  for (const std::wstring& copied : {L"看看 " + page, std::wstring(L"http://www.example.org/song/1.html"), page}) {
    PutClipboard(copied);
    program.Settle();
  }
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 1; }));
  program.Settle();
  EXPECT_EQ(program.Rows(), 1);
}

// Pause keeps the .part and start resumes it with Range; a failed song is
// retried alone or with all the failed ones; finished songs are cleared and
// a selected one removed.
TEST_F(WindowDriverList, EachActionOnTheSelectedRows) {
  TricklingHost host(400000);
  std::atomic<int> failures = 0;
  LoopbackServer broken([&](testing::Connection& c) {
    ++failures;
    testing::SendResponse(c, 500, "broken");
  });
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  Resolved(program, host.server.BaseUrl() + "/a.mp3");
  program.PressCtrl('D');
  ASSERT_NE(program.ListWindow(), nullptr);
  const std::filesystem::path file = program.Music() / (kTitle + L".mp3");
  const std::filesystem::path part = file.wstring() + L".part";
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(part) && std::filesystem::file_size(part) >= TricklingHost::kBefore; }));
  EXPECT_TRUE(StateIs(program, 0, L"下载中"));

  program.Select({0});
  program.PressInList(VK_F6);
  ASSERT_TRUE(StateIs(program, 0, L"已暂停"));
  program.Settle();
  const std::uintmax_t kept = std::filesystem::file_size(part);
  EXPECT_FALSE(std::filesystem::exists(file));

  program.PressInList(VK_F5);
  ASSERT_TRUE(StateIs(program, 0, L"完成"));
  EXPECT_TRUE(testing::ReadBytes(file) == host.song);
  EXPECT_EQ(host.server.Requests().back().Header("Range"), "bytes=" + std::to_string(kept) + "-");

  // Its play page on the failing host too: a retry resolves the song afresh.
  Resolved(program, broken.BaseUrl() + "/b.mp3", (broken.BaseUrl() + "/dj/2.htm").c_str());
  // A name of its own: the first song's file is there, and would be kept.
  program.SetText("Title", L"another");
  program.PressCtrl('D');
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 2 && program.Cell(1, ListColumn::State).starts_with(L"失败："); }));
  const int firstTry = failures;
  program.Select({1});
  program.PressInList('R', true);
  ASSERT_TRUE(WaitFor([&] { return failures > firstTry && program.Cell(1, ListColumn::State).starts_with(L"失败："); }));
  const int secondTry = failures;
  program.Select({});
  program.PressInList('R', true, true);
  ASSERT_TRUE(WaitFor([&] { return failures > secondTry && program.Cell(1, ListColumn::State).starts_with(L"失败："); }));

  program.PressInList(VK_DELETE, true, true);
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 1; }));
  EXPECT_TRUE(program.Cell(0, ListColumn::State).starts_with(L"失败："));
  EXPECT_TRUE(std::filesystem::exists(file)) << "clearing leaves the files";

  program.Select({0});
  program.PressInList(VK_DELETE);
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 0; }));
  EXPECT_TRUE(WaitFor([&] { return program.ListLine(kStatusLineId) == L"共 0 首：下载中 0，排队 0，完成 0，失败 0"; }));
}

// No keeps the program running; Yes ends it with the .part kept, and the
// next start finishes the song from there, and closes with Esc unasked.
TEST_F(WindowDriverList, QuittingWhileASongDownloadsAsksAndTheNextStartFinishesIt) {
  TricklingHost host(400000);
  testing::ScratchFolder home;
  std::filesystem::path file;
  std::uintmax_t kept = 0;
  {
    RunningWindow program(home.Path());
    ASSERT_NE(program.Window(), nullptr);
    Resolved(program, host.server.BaseUrl() + "/a.mp3");
    program.PressCtrl('D');
    file = program.Music() / (kTitle + L".mp3");
    const std::filesystem::path part = file.wstring() + L".part";
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(part) && std::filesystem::file_size(part) >= TricklingHost::kBefore; }));

    program.AnswerBoxesWith(IDNO);
    PostMessageW(program.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitFor([&] { return program.Notices().size() == 1; }))
        << "running " << program.Running() << ", rows " << program.Rows() << ", "
        << ::testing::PrintToString(program.ListLine(kStatusLineId));
    EXPECT_EQ(program.Notices()[0].text, L"1 首歌曲正在下载。现在退出，下次启动时继续下载。");
    program.Settle();
    EXPECT_TRUE(program.Running());

    program.AnswerBoxesWith(IDYES);
    PostMessageW(program.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(program.Notices().size(), 2U);
    EXPECT_FALSE(std::filesystem::exists(file));
    kept = std::filesystem::file_size(part);
    EXPECT_GE(kept, TricklingHost::kBefore);
  }
  RunningWindow again(home.Path());
  ASSERT_NE(again.Window(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(file); }));
  EXPECT_TRUE(testing::ReadBytes(file) == host.song);
  EXPECT_EQ(host.server.Requests().back().Header("Range"), "bytes=" + std::to_string(kept) + "-");
  // With nothing downloading, closing asks nothing.
  ASSERT_TRUE(WaitFor([&] { return again.Rows() == 1 && again.Cell(0, ListColumn::State) == L"完成"; }));
  PressKeys(again.Window(), VK_ESCAPE, false);
  EXPECT_EQ(again.ExitCode(), 0);
  EXPECT_TRUE(again.Notices().empty());
}

}  // namespace
}  // namespace tunelark::win32
