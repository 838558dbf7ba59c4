/*
 * Wraps GetSaveFileNameW. SaveDialog remembers the folder of the last chosen path, starting in the
 * music folder. When a format is given, it offers the formats as file types and gives the chosen
 * file that type's extension.
 */
#include "win32/save_dialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "download_list/list_window_texts.h"
#include "text/code_page_win32.h"
#include "text/utf8_path.h"
#include "form/save_texts.h"
#include "win32/wide_text.h"

namespace tunelark::win32 {
namespace {

// Empty when the known folder cannot be found; the dialog then opens where it would by itself.
std::filesystem::path MusicFolder() {
  PWSTR found = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Music, 0, nullptr, &found))) folder = found;
  CoTaskMemFree(found);
  return folder;
}

// The file types, in the order of SongFormat: "原样 (*)", "MP3 (*.mp3)",
// "M4A (*.m4a)", each name then its pattern, the string's own end after the
// last closing them.
std::wstring FormatTypes() {
  std::wstring types;
  for (std::size_t i = 0; i < std::size(list_window::kFormats); ++i) {
    const auto format = static_cast<SongFormat>(i);
    const std::wstring pattern =
        format == SongFormat::Keep ? L"*" : L"*." + Utf8ToUtf16(SongFormatName(format));
    // Each entry ends in '\0' after its pattern, and c_str() adds the final '\0' that ends the
    // list.
    types += Utf8ToUtf16(list_window::kFormats[i]) + L" (" + pattern + L")" + L'\0' + pattern + L'\0';
  }
  return types;
}

}  // namespace

std::optional<SaveChoice> SaveDialog::Choose(HWND owner, std::string_view proposedName,
                                             std::optional<SongFormat> format) {
  if (folder_.empty()) folder_ = MusicFolder();
  const std::wstring proposed = Utf8Path(proposedName).wstring();
  // Room for a long path; the dialog fails rather than cut one.
  std::vector<wchar_t> file(32768, L'\0');
  // Copies at most 32767 characters, so the buffer always ends in a zero.
  proposed.copy(file.data(), file.size() - 1);
  const std::wstring title = FromProgramText(save::kMenuItem);
  const std::wstring folder = folder_.wstring();
  const std::wstring types = format ? FormatTypes() : std::wstring();

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  if (format) {
    dialog.lpstrFilter = types.c_str();
    // Filter indexes count from 1, so the format with value 0 is entry 1.
    dialog.nFilterIndex = static_cast<DWORD>(*format) + 1;
  }
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  SaveChoice chosen{std::filesystem::path(file.data()), std::nullopt};
  folder_ = chosen.path.parent_path();
  // Only an index among the formats maps back: index 2 gives the format with value 1, and the file
  // name takes its extension through NameInFormat.
  if (format && dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= std::size(list_window::kFormats)) {
    chosen.format = static_cast<SongFormat>(dialog.nFilterIndex - 1);
    chosen.path.replace_filename(NameInFormat(chosen.path.filename(), *chosen.format));
  }
  return chosen;
}

}  // namespace tunelark::win32
