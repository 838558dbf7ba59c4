/*
 * Shows the shell's folder browser under a UTF-8 prompt and turns the chosen item into a
 * file-system path, returning nothing when the user cancels or the item has no path.
 */
#include "win32/folder_picker.h"

#include <shlobj.h>

#include <string>
#include <vector>

#include "text/code_page_win32.h"

namespace tunelark::win32 {

std::optional<std::filesystem::path> PickFolder(HWND owner, std::string_view title) {
  const std::wstring prompt = Utf8ToUtf16(title);
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.lpszTitle = prompt.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&browse);
  if (picked == nullptr) return std::nullopt;
  // 32768 characters holds the longest extended-length path.
  std::vector<wchar_t> path(32768, L'\0');
  const bool got = SHGetPathFromIDListEx(picked, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT) != 0;
  CoTaskMemFree(picked);
  if (!got) return std::nullopt;
  return std::filesystem::path(path.data());
}

}  // namespace tunelark::win32
