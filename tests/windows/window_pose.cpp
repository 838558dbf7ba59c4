// Poses the Win32 window for its screenshots: starts the program against the
// loopback fixture site, resolves one song, and writes the window as it
// shows on the screen, frame included, to a 24-bit BMP file. With --list,
// the download list window instead, with songs in each state, one of them
// coming from a slow host.
// Usage: window_pose [--list] OUTPUT.bmp
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixture_site.h"
#include "fixture_song.h"
#include "loopback_server.h"
#include "slow_song.h"
#include "site_rows.h"
#include "resolver/site_table.h"
#include "win32/control_ids.h"
#include "download_list/list_settings.h"
#include "download_list/state_file.h"
#include "resolver/song_site.h"
#include "win32/list_window.h"
#include "window_program.h"

namespace {

using namespace std::chrono_literals;
using tunelark::testing::FixtureSite;

// Polls up to 1000 times, 20 ms apart (about 20 s), for a visible window of this class in the
// process, then gives up with null.
HWND FindProgramWindow(DWORD processId, const wchar_t* className) {
  for (int tries = 0; tries < 1000; ++tries) {
    HWND window = tunelark::win32::FindProcessWindow(processId, className);
    if (window != nullptr && IsWindowVisible(window)) return window;
    std::this_thread::sleep_for(20ms);
  }
  return nullptr;
}

// Copies the screen pixels inside box, including anything lying over the window, and writes a file
// header, an info header and the pixel rows.
bool WriteBitmap(const char* path, const RECT& box) {
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as BMP files store rows
  info.bmiHeader.biPlanes = 1;
  // 24 bits gives three bytes per pixel, in blue, green, red order.
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  // A DIB section hands back a pointer to its pixels, which are written out directly below.
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  // Makes sure the BitBlt has finished before the pixels are read through the pointer.
  GdiFlush();
  // BMP rows are padded to a multiple of 4 bytes: a width of 1000 gives 3000 bytes, and 301 gives
  // 903, rounded up to 904.
  const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels start right after the two headers, 14 + 40 = 54 bytes in.
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageBytes;
  bool written = false;
  if (FILE* out = std::fopen(path, "wb")) {
    // True only if all three writes and the close succeed. The file is closed even when a write
    // fails.
    written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
              std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
              std::fwrite(pixels, imageBytes, 1, out) == 1;
    written = std::fclose(out) == 0 && written;
  }
  // The previous object goes back into the memory DC first, so the bitmap is no longer selected
  // when it is deleted.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written;
}

// A list as a run left it: a song of each state, and two that go on.
void WriteList(const std::filesystem::path& home) {
  using namespace tunelark;
  // The same layout RunningWindow uses: Music, Roaming/Tunelark/tunelark.conf and
  // Local/Tunelark/downloads.json under home.
  const std::filesystem::path music = home / "Music";
  std::filesystem::create_directories(music);
  std::filesystem::create_directories(home / "Roaming" / "Tunelark");
  std::filesystem::create_directories(home / "Local" / "Tunelark");
  ListSettings settings;
  settings.folder = music;
  std::ofstream(home / "Roaming" / "Tunelark" / "tunelark.conf", std::ios::binary) << SettingsText(settings);
  const auto song = [&](SongId id, const char* site, const char* title, SongState state) {
    Song made;
    made.id = id;
    made.playPage = std::string("http://www.") + site + ".com/dance/" + std::to_string(20290 + id) + ".html";
    made.siteKey = site;
    made.title = title;
    made.audioAddress = std::string("http://mp3.") + site + ".com/2026/" + std::to_string(20290 + id) + ".mp3";
    made.folder = music;
    made.file = music / std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(title)) + u8".mp3");
    made.state = state;
    return made;
  };
  std::vector<Song> songs;
  songs.push_back(song(1, "dj97", "酒吧夜场 舞曲", SongState::Done));
  // A finished song has bytes equal to total.
  songs.back().bytes = 4404019;
  songs.back().total = 4404019;
  songs.push_back(song(2, "92cc", "夜色迷离 (DJ 版)", SongState::Queued));
  songs.push_back(song(3, "ccc333", "DJ 慢摇 串烧", SongState::Queued));
  songs.push_back(song(4, "dj520", "情人节 快乐", SongState::Paused));
  // Paused with 1363148 of 5242880 bytes, about 26% done.
  songs.back().bytes = 1363148;
  songs.back().total = 5242880;
  songs.push_back(song(5, "vvvdj", "失落的舞曲", SongState::Failed));
  // Failed and skipped songs carry a reason the list shows.
  songs.back().reason = "the server answered with status 404";
  songs.push_back(song(6, "9ku", "昨夜的歌", SongState::Skipped));
  songs.back().reason = "已下载";
  // A page of no site of the list, which the generic finder resolved.
  songs.push_back(song(7, "example", "夏夜的风 (现场版)", SongState::Done));
  // This song's play page and site key belong to the generic finder instead of the example site
  // the helper gave it.
  songs.back().playPage = "http://music.example.org/play/7.html";
  songs.back().siteKey = kFinderKey;
  songs.back().bytes = 3250585;
  songs.back().total = 3250585;
  // The saved list the program finds when it starts.
  std::ofstream(home / "Local" / "Tunelark" / "downloads.json", std::ios::binary) << StateJson(songs);
}

}  // namespace

int main(int argc, char** argv) {
  // --list counts only as the first of exactly two arguments; any other count or first word prints
  // the usage and exits 2. The output path is always the last argument.
  const bool list = argc == 3 && std::string(argv[1]) == "--list";
  if (argc != 2 && !list) {
    std::fprintf(stderr, "usage: window_pose [--list] OUTPUT.bmp\n");
    return 2;
  }
  const char* output = argv[argc - 1];
  FixtureSite site;
  tunelark::testing::ScopedFixtureProxy proxy(site);
  // The song the slow host sends, at kSlowSongBytes long.
  const std::string song = tunelark::testing::FixtureSong("mp3", tunelark::testing::kSlowSongBytes);
  tunelark::testing::LoopbackServer slowHost(
      [&](tunelark::testing::Connection& c) { tunelark::testing::SendSongSlowly(c, song); });
  // The program takes its proxy from the environment it starts with.
  std::optional<tunelark::testing::ScopedEnv> slowProxy;
  // The program's list and settings in a folder of the poser's own.
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path home = std::filesystem::path(temp) / "tunelark-pose";
  // Removes whatever an earlier pose run left, so only the list written below is found.
  std::filesystem::remove_all(home);
  tunelark::testing::ScopedEnv local("LOCALAPPDATA", (home / "Local").string());
  tunelark::testing::ScopedEnv roaming("APPDATA", (home / "Roaming").string());
  if (list) {
    // Set only in list mode and before the program starts, since the program reads http_proxy from
    // the environment it starts with.
    slowProxy.emplace("http_proxy", slowHost.BaseUrl());
    WriteList(home);
  }

  PROCESS_INFORMATION process{};
  if (!tunelark::win32::StartWindowProgram(process)) {
    std::fprintf(stderr, "window_pose: cannot start %s\n", TUNELARK_WINDOW_PATH);
    return 1;
  }
  // Stays 1 unless a bitmap was written.
  int result = 1;
  HWND window = FindProgramWindow(process.dwProcessId, tunelark::win32::kMainWindowClass);
  if (window != nullptr && list) {
    // Ctrl+L in the main window opens the download list.
    tunelark::win32::PressKeys(window, 'L', true);
    if (HWND shown = FindProgramWindow(process.dwProcessId, tunelark::win32::kListWindowClass)) {
      // A fixed place and size, so every list shot has the same frame.
      MoveWindow(shown, 10, 10, 1000, 360, TRUE);
      // The pause lets the songs under way make progress before the redraw and capture.
      std::this_thread::sleep_for(2500ms);
      RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      std::this_thread::sleep_for(300ms);
      RECT box{};
      GetWindowRect(shown, &box);
      result = WriteBitmap(output, box) ? 0 : 1;
    }
    // Yes to the question on closing: the songs under way stay for later.
    PostMessageW(window, WM_DESTROY, 0, 0);
  } else if (window != nullptr) {
    using namespace tunelark::win32;
    HWND group = GetDlgItem(window, kGroupBoxId);
    const auto& row = FixtureSite::Row(tunelark::kCcc333Row);
    // The ccc333 row is picked and its play page entered. The click is sent with a timeout, so it
    // returns once the resolve is done.
    SendMessageW(GetDlgItem(group, ControlId("mode")), CB_SETCURSEL, tunelark::kCcc333Row, 0);
    SendMessageW(GetDlgItem(group, ControlId("Url")), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(Gbk(row.playPage).c_str()));
    SendMessageTimeoutW(GetDlgItem(group, ControlId("按钮4")), BM_CLICK, 0, 0, SMTO_NORMAL, 30000, nullptr);
    // Brought to the front because BitBlt copies the screen, and any window lying over it would
    // end up in the shot.
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::this_thread::sleep_for(1s);
    RECT box{};
    GetWindowRect(window, &box);
    result = WriteBitmap(output, box) ? 0 : 1;
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  // Waits up to 10 s for the program to end, then ends it; the handles are closed either way.
  if (WaitForSingleObject(process.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}
