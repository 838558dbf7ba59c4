/*
 * Builds and runs the list window's two in-memory dialogs, and reads text files for them.
 * AskForAddresses shows a multi-line box and returns its text as UTF-8 on OK, including any file
 * imported into it. AskForSettings copies the current settings into a SettingsRun; SettingsProc
 * fills the controls from that copy, writes them back into it on OK, and marks it chosen. Both
 * procedures reach their caller's stack object through DWLP_USER, which is stored on
 * WM_INITDIALOG. ReadTextFile decodes a whole file through FromPageText.
 */
#include "win32/list_dialogs.h"

#include <commdlg.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "download_list/list_limits.h"
#include "download_list/list_window_texts.h"
#include "text/code_page_win32.h"
#include "win32/dialog_template.h"
#include "win32/folder_picker.h"
#include "win32/wide_text.h"

namespace tunelark::win32 {
namespace {

// The address box uses the id published as kAddressBoxId.
constexpr int kTextId = kAddressBoxId;
constexpr int kImportId = 101;
constexpr int kFolderId = 102;
constexpr int kBrowseId = 103;
constexpr int kSongsAtOnceId = 104;
constexpr int kWatchId = 105;
constexpr int kFormatId = 106;
constexpr int kEvenLoudnessId = 107;

// The text file the user picks, or nothing.
std::optional<std::wstring> PickTextFile(HWND owner) {
  // The buffer starts zeroed, so the dialog opens with no file name filled in.
  std::vector<wchar_t> file(32768, L'\0');
  // Each choice's name and its patterns; the string's own end after the
  // last makes the empty name that ends them.
  std::wstring filter;
  for (const auto& [name, patterns] :
       {std::pair{list_window::kTextFiles, L"*.txt"}, std::pair{list_window::kAllFiles, L"*.*"}}) {
    filter += Utf8ToUtf16(name) + L'\0' + patterns + L'\0';
  }
  const std::wstring title = Utf8ToUtf16(list_window::kImportFile);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  // OFN_NOCHANGEDIR leaves the process's current folder where it was before the dialog.
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return std::wstring(file.data());
}

INT_PTR CALLBACK AddProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the pointer; only IDOK writes through it.
  auto* result = reinterpret_cast<std::optional<std::string>*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      // A limit of 0 lifts the edit control's default cap on text length, so long pasted lists
      // fit.
      SendDlgItemMessageW(dialog, kTextId, EM_SETLIMITTEXT, 0, 0);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kImportId:
          if (std::optional<std::wstring> file = PickTextFile(dialog)) {
            if (std::optional<std::wstring> text = ReadTextFile(*file)) {
              HWND box = GetDlgItem(dialog, kTextId);
              std::wstring all = WindowText(box);
              // A line break is added only when the box has text that does not already end in one,
              // so an import never runs on from the last typed line.
              if (!all.empty() && !all.ends_with(L"\r\n")) all += L"\r\n";
              // Imported text is appended after what was typed, never put in its place.
              SetWindowTextW(box, (all + *text).c_str());
            }
          }
          return TRUE;
        case IDOK:
          *result = Utf16ToUtf8(WindowText(GetDlgItem(dialog, kTextId)));
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

// settings is edited in place, so chosen is what tells an OK apart from a cancel; canFinish says
// whether format and loudness can be changed.
struct SettingsRun {
  ListSettings settings;
  bool canFinish = false;
  bool chosen = false;
};

INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* run = reinterpret_cast<SettingsRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      run = reinterpret_cast<SettingsRun*>(lParam);
      SetDlgItemTextW(dialog, kFolderId, run->settings.folder.wstring().c_str());
      HWND count = GetDlgItem(dialog, kSongsAtOnceId);
      for (int n = kMinSongsAtOnce; n <= kMaxSongsAtOnce; ++n) {
        SendMessageW(count, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(n).c_str()));
      }
      // The rows run from kMinSongsAtOnce upward, so the row is the value minus that minimum: a
      // minimum of 1 and a value of 3 give row 2.
      SendMessageW(count, CB_SETCURSEL, static_cast<WPARAM>(run->settings.songsAtOnce - kMinSongsAtOnce), 0);
      CheckDlgButton(dialog, kWatchId, run->settings.watchClipboard ? BST_CHECKED : BST_UNCHECKED);
      HWND format = GetDlgItem(dialog, kFormatId);
      for (const std::string_view name : list_window::kFormats) {
        SendMessageW(format, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToUtf16(name).c_str()));
      }
      // The format's enum value is used as its row, so the names in list_window::kFormats follow
      // the enum's order.
      SendMessageW(format, CB_SETCURSEL, static_cast<WPARAM>(run->settings.finish.format), 0);
      CheckDlgButton(dialog, kEvenLoudnessId, run->settings.finish.evenLoudness ? BST_CHECKED : BST_UNCHECKED);
      // Without the audio module the two are greyed out, the reason below them.
      EnableWindow(format, run->canFinish);
      EnableWindow(GetDlgItem(dialog, kEvenLoudnessId), run->canFinish);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kBrowseId:
          if (std::optional<std::filesystem::path> folder = PickFolder(dialog, list_window::kFolder)) {
            SetDlgItemTextW(dialog, kFolderId, folder->wstring().c_str());
          }
          return TRUE;
        case IDOK: {
          // The folder is taken as typed; whether it exists is not checked.
          run->settings.folder = WindowText(GetDlgItem(dialog, kFolderId));
          const LRESULT row = SendDlgItemMessageW(dialog, kSongsAtOnceId, CB_GETCURSEL, 0, 0);
          // With no row selected, the previous count stays.
          if (row != CB_ERR) run->settings.songsAtOnce = kMinSongsAtOnce + static_cast<int>(row);
          run->settings.watchClipboard = IsDlgButtonChecked(dialog, kWatchId) == BST_CHECKED;
          // Greyed out, they keep what the settings file holds.
          if (run->canFinish) {
            const LRESULT format = SendDlgItemMessageW(dialog, kFormatId, CB_GETCURSEL, 0, 0);
            // The row is turned back into the enum, the reverse of the mapping used in
            // WM_INITDIALOG.
            if (format != CB_ERR) run->settings.finish.format = static_cast<SongFormat>(format);
            run->settings.finish.evenLoudness = IsDlgButtonChecked(dialog, kEvenLoudnessId) == BST_CHECKED;
          }
          run->chosen = true;
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

std::optional<std::string> AskForAddresses(HWND owner) {
  DialogTemplate form(list_window::DialogTitle(list_window::kAdd), 320, 180);
  form.Item(kStatic, list_window::kAddPrompt, -1, SS_LEFT, 7, 7, 306, 10);
  form.Item(kEdit, "", kTextId,
            WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 7, 20, 306,
            132);
  form.Item(kButton, list_window::kImportFile, kImportId, WS_TABSTOP | BS_PUSHBUTTON, 7, 159, 70, 14);
  form.Item(kButton, list_window::kAddButton, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 189, 159, 60, 14);
  form.Item(kButton, list_window::kCancel, IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 253, 159, 60, 14);
  std::optional<std::string> text;
  form.Run(owner, AddProc, reinterpret_cast<LPARAM>(&text));
  return text;
}

std::optional<ListSettings> AskForSettings(HWND owner, const ListSettings& settings, bool canFinish) {
  // The line explaining the missing module takes 20 units, so the buttons sit at 109 or 129 and
  // the dialog is 130 or 150 units high.
  const short reasonHeight = canFinish ? 0 : 20;
  const short buttonsAt = static_cast<short>(109 + reasonHeight);
  DialogTemplate form(list_window::DialogTitle(list_window::kSettings), 300, static_cast<short>(buttonsAt + 21));
  form.Item(kStatic, list_window::kFolder, -1, SS_LEFT, 7, 9, 50, 10);
  form.Item(kEdit, "", kFolderId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 7, 176, 13);
  form.Item(kButton, list_window::kChooseFolder, kBrowseId, WS_TABSTOP | BS_PUSHBUTTON, 240, 7, 53, 14);
  form.Item(kStatic, list_window::kSongsAtOnce, -1, SS_LEFT, 7, 29, 50, 10);
  form.Item(kComboBox, "", kSongsAtOnceId, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, 27, 40, 120);
  form.Item(kButton, list_window::kWatchClipboard, kWatchId, WS_TABSTOP | BS_AUTOCHECKBOX, 60, 47, 150, 10);
  form.Item(kStatic, list_window::kFormat, -1, SS_LEFT, 7, 67, 50, 10);
  form.Item(kComboBox, "", kFormatId, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, 65, 60, 80);
  form.Item(kButton, list_window::kEvenLoudness, kEvenLoudnessId, WS_TABSTOP | BS_AUTOCHECKBOX, 60, 85, 150, 10);
  if (!canFinish) form.Item(kStatic, list_window::kFinishingMissing, -1, SS_LEFT, 7, 105, 286, 18);
  form.Item(kButton, list_window::kOk, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 169, buttonsAt, 60, 14);
  form.Item(kButton, list_window::kCancel, IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 233, buttonsAt, 60, 14);
  // chosen starts false, so closing by Cancel or by the close box returns nothing.
  SettingsRun run{settings, canFinish};
  form.Run(owner, SettingsProc, reinterpret_cast<LPARAM>(&run));
  if (!run.chosen) return std::nullopt;
  return run.settings;
}

std::optional<std::wstring> ReadTextFile(const std::wstring& file) {
  // Binary mode, so the bytes reach FromPageText unchanged, line ends included.
  std::ifstream in(std::filesystem::path(file), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::wstring text = FromPageText(bytes.str());
  // A byte-order mark is no part of the text.
  if (text.starts_with(L'\xFEFF')) text.erase(0, 1);
  return text;
}

}  // namespace tunelark::win32
