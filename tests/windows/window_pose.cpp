// Poses the Win32 window for its screenshots: starts the program against the
// loopback fixture site, resolves one song, and writes the window as it
// shows on the screen, frame included, to a 24-bit BMP file. With --saving,
// the song shows as resolved and is being saved from a slow host instead,
// and the picture takes the progress window over the main window.
// Usage: window_pose [--saving] OUTPUT.bmp
#include <windows.h>

#include <chrono>
#include <cstdio>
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
#include "win32/save_progress_window.h"
#include "window_program.h"

namespace {

using namespace std::chrono_literals;
using tunelark::testing::FixtureSite;

HWND FindProgramWindow(DWORD processId, const wchar_t* className) {
  for (int tries = 0; tries < 1000; ++tries) {
    HWND window = tunelark::win32::FindProcessWindow(processId, className);
    if (window != nullptr && IsWindowVisible(window)) return window;
    std::this_thread::sleep_for(20ms);
  }
  return nullptr;
}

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
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  GdiFlush();
  const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageBytes;
  bool written = false;
  if (FILE* out = std::fopen(path, "wb")) {
    written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
              std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
              std::fwrite(pixels, imageBytes, 1, out) == 1;
    written = std::fclose(out) == 0 && written;
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written;
}

// Shows the row's song as a resolve leaves it (its title in GBK), then
// saves it into the temporary folder; the area of both windows once the
// bytes flow.
std::optional<RECT> PoseSaving(const PROCESS_INFORMATION& process, HWND window,
                               const tunelark::testing::FixtureRow& row) {
  using namespace tunelark::win32;
  HWND group = GetDlgItem(window, kGroupBoxId);
  for (const auto& [name, text] : {std::pair{"Url", Gbk(row.playPage)}, std::pair{"Download", Gbk(row.download)},
                                   std::pair{"Title", Gbk(row.title)}}) {
    SendMessageW(GetDlgItem(group, ControlId(name)), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  PressCtrlS(window);
  HWND dialog = FindProgramWindow(process.dwProcessId, L"#32770");
  if (dialog == nullptr || !IsSaveDialog(dialog)) return std::nullopt;
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  AnswerSaveDialog(dialog, folder);
  HWND progress = FindProgramWindow(process.dwProcessId, kSaveProgressClass);
  if (progress == nullptr) return std::nullopt;
  std::this_thread::sleep_for(1500ms);
  RECT main{};
  RECT over{};
  GetWindowRect(window, &main);
  GetWindowRect(progress, &over);
  RECT both{};
  UnionRect(&both, &main, &over);
  return both;
}

}  // namespace

int main(int argc, char** argv) {
  const bool saving = argc == 3 && std::string(argv[1]) == "--saving";
  if (argc != 2 && !saving) {
    std::fprintf(stderr, "usage: window_pose [--saving] OUTPUT.bmp\n");
    return 2;
  }
  const char* output = argv[argc - 1];
  FixtureSite site;
  tunelark::testing::ScopedFixtureProxy proxy(site);
  const std::string song = tunelark::testing::FixtureSong("mp3", tunelark::testing::kSlowSongBytes);
  tunelark::testing::LoopbackServer slowHost(
      [&](tunelark::testing::Connection& c) { tunelark::testing::SendSongSlowly(c, song); });
  // The program takes its proxy from the environment it starts with.
  std::optional<tunelark::testing::ScopedEnv> slowProxy;
  if (saving) slowProxy.emplace("http_proxy", slowHost.BaseUrl());

  PROCESS_INFORMATION process{};
  if (!tunelark::win32::StartWindowProgram(process)) {
    std::fprintf(stderr, "window_pose: cannot start %s\n", TUNELARK_WINDOW_PATH);
    return 1;
  }
  int result = 1;
  HWND window = FindProgramWindow(process.dwProcessId, tunelark::win32::kMainWindowClass);
  if (window != nullptr && saving) {
    if (const std::optional<RECT> area = PoseSaving(process, window, FixtureSite::Row(tunelark::kCcc333Row))) {
      result = WriteBitmap(output, *area) ? 0 : 1;
    }
    if (HWND progress = tunelark::win32::FindProcessWindow(process.dwProcessId, tunelark::win32::kSaveProgressClass)) {
      PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
    }
    std::this_thread::sleep_for(500ms);
    PostMessageW(window, WM_CLOSE, 0, 0);
  } else if (window != nullptr) {
    using namespace tunelark::win32;
    HWND group = GetDlgItem(window, kGroupBoxId);
    const auto& row = FixtureSite::Row(tunelark::kCcc333Row);
    SendMessageW(GetDlgItem(group, ControlId("mode")), CB_SETCURSEL, tunelark::kCcc333Row, 0);
    SendMessageW(GetDlgItem(group, ControlId("Url")), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(Gbk(row.playPage).c_str()));
    SendMessageTimeoutW(GetDlgItem(group, ControlId("按钮4")), BM_CLICK, 0, 0, SMTO_NORMAL, 30000, nullptr);
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::this_thread::sleep_for(1s);
    RECT box{};
    GetWindowRect(window, &box);
    result = WriteBitmap(output, box) ? 0 : 1;
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(process.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}
