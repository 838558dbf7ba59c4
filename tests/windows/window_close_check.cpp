// Starts a window program, waits for its first visible top-level window,
// asks it to close as its close button does, and waits for the program to
// end: how the installer's check tries the installed window.
// Usage: window_close_check PROGRAM.exe   (exit status 0 when all went so)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK TakeVisibleWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: window_close_check PROGRAM.exe\n", stderr);
    return 2;
  }
  std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "window_close_check: cannot start the program (error %lu)\n", GetLastError());
    return 1;
  }
  Search search{process.dwProcessId, nullptr};
  for (int tries = 0; tries < 600 && search.found == nullptr; ++tries) {
    if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) {
      std::fputs("window_close_check: the program ended before it showed a window\n", stderr);
      return 1;
    }
    EnumWindows(TakeVisibleWindow, reinterpret_cast<LPARAM>(&search));
  }
  if (search.found == nullptr) {
    std::fputs("window_close_check: no window within 60 s\n", stderr);
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  wchar_t title[256] = {};
  GetWindowTextW(search.found, title, 256);
  PostMessageW(search.found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    std::fputs("window_close_check: the window did not close within 30 s\n", stderr);
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  char utf8[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr);
  std::printf("window_close_check: the window \"%s\" showed and closed; exit status %lu\n", utf8, status);
  return status == 0 ? 0 : 1;
}
