/*
 * Drives the Win32 window program from a separate test process. It starts the program, finds its
 * windows, and reads or sets their text through timed messages. It answers the program's save
 * dialog and types keys into a window made foreground. List-view cells and item states are reached
 * through a block that LentMemory allocates in the program's own process. Each such call writes an
 * LVITEMW there, sends the message with the remote address, and reads any result back before the
 * block is freed.
 */
#include "window_program.h"

#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <iterator>
#include <thread>

#include "form/save_texts.h"

namespace tunelark::win32 {

std::wstring Gbk(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Code page 936 is converted in two passes: the first call only measures the wide length, and
  // the second fills a string of exactly that size.
  const int length = MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return wide;
}

bool StartWindowProgram(PROCESS_INFORMATION& process, std::initializer_list<std::string> arguments, HANDLE errors) {
  // The build knows the program by its host path; under wine that path is
  // reached through the Z: drive.
  std::string path = TUNELARK_WINDOW_PATH;
  // A path such as "/build/x.exe" becomes "Z:\build\x.exe" once the loop below turns every slash
  // into a backslash.
  if (path.starts_with('/')) path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // Every argument is wrapped in quotes so that spaces stay inside it, but quotes within an
  // argument are not escaped.
  std::string commandLine = "\"" + path + "\"";
  for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (errors != nullptr) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errors;
  }
  // Handles are inherited only when a stderr handle is given, so that `errors` reaches the child.
  return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, errors != nullptr, 0, nullptr, nullptr,
                        &startup, &process) != 0;
}

HWND FindProcessWindow(DWORD processId, const wchar_t* className) {
  HWND found = nullptr;
  for (HWND w = FindWindowExW(nullptr, nullptr, className, nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, className, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    // The loop does not stop at a match, so the last matching window in enumeration order is
    // returned.
    if (owner == processId) found = w;
  }
  return found;
}

namespace {

using namespace std::chrono_literals;

// Waits, bounded, until `done` holds.
template <typename Condition>
void WaitAWhileFor(Condition done) {
  // There are at most 1000 tries 20 ms apart, about 20 seconds. It returns silently whether or not
  // `done` ever held, so callers must check the outcome themselves.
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
  // The zeroed buffer keeps the text terminated. A timeout leaves it empty, and text longer than
  // 4095 characters is cut short.
  SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 10000,
                      nullptr);
  return text;
}

bool IsSaveDialog(HWND dialog) { return TextOf(dialog) == Gbk(save::kMenuItem); }

std::wstring AnswerSaveDialog(HWND dialog, const std::wstring& path) {
  HWND name = nullptr;
  // The dialog's controls may not exist yet when it first appears, so the file name box is polled
  // until one is found.
  WaitAWhileFor([&] { return (name = FileNameBox(dialog)) != nullptr; });
  const std::wstring proposed = TextOf(name);
  if (path.empty()) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  } else {
    // With path "D:\out\" and proposed "a.mid" the answer is "D:\out\a.mid". A path without a
    // trailing backslash replaces the name whole.
    const std::wstring answer = path.ends_with(L'\\') ? path + proposed : path;
    SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer.c_str()), SMTO_NORMAL, 10000, nullptr);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
  // The proposed name is returned only after the dialog has closed or the wait has run out.
  WaitAWhileFor([&] { return !IsWindow(dialog); });
  return proposed;
}

void PressCtrlS(HWND window) { PressKeys(window, 'S', true); }

void PressKeys(HWND window, WORD key, bool control, bool shift) {
  SetForegroundWindow(window);
  WaitAWhileFor([&] { return GetForegroundWindow() == window; });
  std::vector<WORD> down;
  if (control) down.push_back(VK_CONTROL);
  if (shift) down.push_back(VK_SHIFT);
  down.push_back(key);
  std::vector<INPUT> keys;
  for (WORD code : down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    keys.push_back(input);
  }
  // Keys are released in reverse order, so the modifiers stay held until the main key is up.
  for (auto code = down.rbegin(); code != down.rend(); ++code) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *code;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    keys.push_back(input);
  }
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof keys[0]);
}

namespace {

// Memory in another process for a message that carries a pointer.
class LentMemory {
 public:
  LentMemory(HANDLE process, std::size_t size)
      : process_(process), at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~LentMemory() {
    if (at_ != nullptr) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  LentMemory(const LentMemory&) = delete;
  LentMemory& operator=(const LentMemory&) = delete;
  char* At() const { return static_cast<char*>(at_); }
  void Write(std::size_t offset, const void* bytes, std::size_t size) const {
    WriteProcessMemory(process_, At() + offset, bytes, size, nullptr);
  }
  void Read(std::size_t offset, void* bytes, std::size_t size) const {
    ReadProcessMemory(process_, At() + offset, bytes, size, nullptr);
  }

 private:
  HANDLE process_;
  void* at_;
};

}  // namespace

std::wstring ListViewCell(HANDLE process, HWND view, int row, int column) {
  constexpr int kChars = 1024;
  LentMemory memory(process, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  LVITEMW item{};
  item.iSubItem = column;
  item.cchTextMax = kChars;
  // The text buffer sits right after the item inside the same lent block, so the pointer is valid
  // in the program's process.
  item.pszText = reinterpret_cast<wchar_t*>(memory.At() + sizeof item);
  memory.Write(0, &item, sizeof item);
  const LRESULT length = SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                      reinterpret_cast<LPARAM>(memory.At()));
  // The reported length is clamped to 0..1023, so a failed or oversized reply never reads past the
  // lent buffer.
  std::wstring text(static_cast<std::size_t>(std::clamp<LRESULT>(length, 0, kChars - 1)), L'\0');
  memory.Read(sizeof item, text.data(), text.size() * sizeof(wchar_t));
  return text;
}

void SelectListRows(HANDLE process, HWND view, std::initializer_list<int> rows) {
  LentMemory memory(process, sizeof(LVITEMW));
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  memory.Write(0, &item, sizeof item);
  // An index of -1 applies the state to all items, and state 0 clears selection and focus from
  // every row before the given rows are set.
  SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(memory.At()));
  for (int row : rows) {
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    memory.Write(0, &item, sizeof item);
    SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.At()));
  }
}

void TickListRow(HANDLE process, HWND view, int row, bool tick) {
  LentMemory memory(process, sizeof(LVITEMW));
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  // State image 2 is the checked box and 1 the unchecked one. INDEXTOSTATEIMAGEMASK shifts the
  // index left by 12 bits.
  item.state = INDEXTOSTATEIMAGEMASK(tick ? 2 : 1);
  memory.Write(0, &item, sizeof item);
  SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.At()));
}

bool ListRowTicked(HWND view, int row) {
  const auto state = static_cast<UINT>(SendMessageW(view, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
  // Shifting right by 12 recovers the state image index, which is 2 when the box is ticked.
  return (state >> 12) == 2;
}

}  // namespace tunelark::win32
