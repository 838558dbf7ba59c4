#include "window_program.h"

#include <dlgs.h>

#include <chrono>
#include <iterator>
#include <thread>

#include "save/save_texts.h"

namespace tunelark::win32 {

std::wstring Gbk(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return wide;
}

bool StartWindowProgram(PROCESS_INFORMATION& process) {
  // The build knows the program by its host path; under wine that path is
  // reached through the Z: drive.
  std::string path = TUNELARK_WINDOW_PATH;
  if (path.starts_with('/')) path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  std::string commandLine = "\"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process) != 0;
}

HWND FindProcessWindow(DWORD processId, const wchar_t* className) {
  HWND found = nullptr;
  for (HWND w = FindWindowExW(nullptr, nullptr, className, nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, className, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == processId) found = w;
  }
  return found;
}

namespace {

using namespace std::chrono_literals;

// Waits, bounded, until `done` holds.
template <typename Condition>
void WaitAWhileFor(Condition done) {
  for (int tries = 0; tries < 1000 && !done(); ++tries) std::this_thread::sleep_for(20ms);
}

// The file name box of the platform's save dialog: a combo box in the
// newer layout, an edit box in the older.
HWND FileNameBox(HWND dialog) {
  HWND box = GetDlgItem(dialog, cmb13);
  return box != nullptr ? box : GetDlgItem(dialog, edt1);
}

}  // namespace

std::wstring TextOf(HWND window) {
  wchar_t text[4096] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 10000,
                      nullptr);
  return text;
}

bool IsSaveDialog(HWND dialog) { return TextOf(dialog) == Gbk(save::kMenuItem); }

std::wstring AnswerSaveDialog(HWND dialog, const std::wstring& path) {
  HWND name = nullptr;
  WaitAWhileFor([&] { return (name = FileNameBox(dialog)) != nullptr; });
  const std::wstring proposed = TextOf(name);
  if (path.empty()) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  } else {
    const std::wstring answer = path.ends_with(L'\\') ? path + proposed : path;
    SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer.c_str()), SMTO_NORMAL, 10000, nullptr);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
  WaitAWhileFor([&] { return !IsWindow(dialog); });
  return proposed;
}

void PressCtrlS(HWND window) {
  SetForegroundWindow(window);
  WaitAWhileFor([&] { return GetForegroundWindow() == window; });
  INPUT keys[4] = {};
  const WORD codes[] = {VK_CONTROL, 'S', 'S', VK_CONTROL};
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(static_cast<UINT>(std::size(keys)), keys, sizeof keys[0]);
}

}  // namespace tunelark::win32
