#include "win32/save_dialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "text/utf8_path.h"
#include "form/save_texts.h"
#include "win32/wide_text.h"

namespace tunelark::win32 {
namespace {

std::filesystem::path MusicFolder() {
  PWSTR found = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Music, 0, nullptr, &found))) folder = found;
  CoTaskMemFree(found);
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> SaveDialog::Choose(HWND owner, std::string_view proposedName) {
  if (folder_.empty()) folder_ = MusicFolder();
  const std::wstring proposed = Utf8Path(proposedName).wstring();
  // Room for a long path; the dialog fails rather than cut one.
  std::vector<wchar_t> file(32768, L'\0');
  proposed.copy(file.data(), file.size() - 1);
  const std::wstring title = FromProgramText(save::kMenuItem);
  const std::wstring folder = folder_.wstring();

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  std::filesystem::path chosen(file.data());
  folder_ = chosen.parent_path();
  return chosen;
}

}  // namespace tunelark::win32
