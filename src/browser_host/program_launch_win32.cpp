// The program started detached from the browser's console and, where the
// browser's job allows it, out of that job, so that the browser ending the
// host does not end the program.
#include <windows.h>

#include <string>

#include "browser_host/program_launch.h"
#include "platform/program_folder.h"

namespace tunelark::browser_host {
namespace {

std::wstring ProgramPath() {
  if (const wchar_t* chosen = _wgetenv(L"TUNELARK_PROGRAM"); chosen != nullptr && chosen[0] != L'\0') return chosen;
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return {};
  return (folder / L"tunelark.exe").wstring();
}

bool Start(std::wstring& program, DWORD flags) {
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                      &startup, &started)) {
    return false;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

}  // namespace

std::string StartProgram() {
  std::wstring program = ProgramPath();
  if (program.empty()) return "cannot find Tunelark beside the browser host";
  if (Start(program, DETACHED_PROCESS | CREATE_BREAKAWAY_FROM_JOB)) return {};
  // A job that allows no breakaway: the program lives as long as the browser lets it.
  if (Start(program, DETACHED_PROCESS)) return {};
  return "cannot start tunelark.exe (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace tunelark::browser_host
