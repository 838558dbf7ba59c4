// The keys live under HKEY_CURRENT_USER, so no administrator is asked; a
// manifest missing beside the program is refused before any key is
// written, since a key that names no file gives the browser nothing.
#include "win32/browser_registration.h"

#include <windows.h>

#include <system_error>

#include "text/code_page_win32.h"
#include "win32/browser_host_keys.h"

namespace tunelark::win32 {
namespace {

// Every key here is under HKEY_CURRENT_USER, so a key Software\X is shown as HKCU\Software\X.
std::string KeyText(const wchar_t* key) { return "HKCU\\" + Utf16ToUtf8(key); }

std::string Failure(std::string_view what, const wchar_t* key, LSTATUS status) {
  // For example "cannot create HKCU\... (error 5)", with the Win32 status in decimal.
  return std::string(what) + " " + KeyText(key) + " (error " + std::to_string(status) + ")";
}

// The line said to a caller with an error stream, or nothing when it has none.
bool SayOnErrorStream(const std::string& line) {
  const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
  // A program started without a console or a redirected stream gets a null or invalid handle, and
  // the caller falls back to a message box.
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return false;
  const std::string text = "tunelark: " + line + "\r\n";
  DWORD written = 0;
  // A failed write also returns false, and the line is then shown in a message box.
  return WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

}  // namespace

std::optional<BrowserRegistration> BrowserRegistrationOption(std::string_view argument) {
  // Only these two exact spellings match; any other argument, the empty one included, asks for
  // nothing.
  if (argument == "--register-browser") return BrowserRegistration::Register;
  if (argument == "--unregister-browser") return BrowserRegistration::Unregister;
  return std::nullopt;
}

std::string Register(const std::filesystem::path& programFolder) {
  // Every manifest is checked before the first key is written, so a missing one leaves the
  // registry as it was.
  for (const BrowserHostKey& row : kBrowserHostKeys) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(programFolder / row.manifest, error)) {
      return "no " + Utf16ToUtf8(row.manifest) + " beside the program in " + Utf16ToUtf8(programFolder.wstring());
    }
  }
  for (const BrowserHostKey& row : kBrowserHostKeys) {
    HKEY key = nullptr;
    // RegCreateKeyExW opens the key when it exists, so registering again just rewrites its value.
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, row.key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                     nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return Failure("cannot create", row.key, status);
    const std::wstring manifest = (programFolder / row.manifest).wstring();
    // The key's default value (null name) holds the manifest's full path; the size is in bytes and
    // counts the zero, so 20 characters give 42.
    status = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(manifest.c_str()),
                            static_cast<DWORD>((manifest.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    // A failure stops the loop here; keys written for earlier rows stay in place.
    if (status != ERROR_SUCCESS) return Failure("cannot write", row.key, status);
  }
  return {};
}

std::string Unregister() {
  for (const BrowserHostKey& row : kBrowserHostKeys) {
    // A key that is already gone counts as removed, so unregistering twice still succeeds.
    const LSTATUS status = RegDeleteKeyW(HKEY_CURRENT_USER, row.key);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return Failure("cannot remove", row.key, status);
  }
  return {};
}

int RunBrowserRegistration(BrowserRegistration what, const std::filesystem::path& programFolder) {
  const bool registering = what == BrowserRegistration::Register;
  const std::string failure = registering ? Register(programFolder) : Unregister();
  // The status line is written in English; the message box below has its own texts and appends
  // only the failure line.
  const std::string line = !failure.empty() ? failure
                           : registering    ? "the browsers now find the Tunelark extension's host"
                                            : "the browsers no longer find the Tunelark extension's host";
  if (!SayOnErrorStream(line)) {
    const std::wstring text = failure.empty() ? (registering ? L"浏览器扩展已可以使用 Tunelark。" : L"已取消浏览器扩展与 Tunelark 的连接。")
                                              : L"浏览器扩展的登记没有完成：" + Utf8ToUtf16(failure);
    MessageBoxW(nullptr, text.c_str(), L"Tunelark", MB_OK | (failure.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
  }
  // 0 on success and 1 on any failure, whichever way the line was shown.
  return failure.empty() ? 0 : 1;
}

}  // namespace tunelark::win32
