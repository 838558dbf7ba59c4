/*
 * Builds the car-stick export dialog in memory, runs it modally, and returns the destination and
 * settings the user chose. AskForCarExport lays out the controls, moving everything below the song
 * count down by 12 units when no stick was found. It passes a CarExportRunData on its own stack,
 * which the dialog procedure reaches through DWLP_USER. CarExportProc fills the controls from the
 * sticks and the last settings, turns a choice of the trailing other-folder row into a posted
 * folder browse, and on OK writes the answer back into that struct.
 */
#include "win32/car_export_dialog.h"

#include <iterator>

#include "car_stick/car_export_choices.h"
#include "car_stick/car_export_texts.h"
#include "download_list/list_window_texts.h"
#include "text/code_page_win32.h"
#include "win32/dialog_template.h"
#include "win32/folder_picker.h"

namespace tunelark::win32 {
namespace {

// Posted to the dialog once "其他文件夹…" is chosen, so that the folder
// browser opens after the list has settled on its choice.
constexpr UINT kPickFolderMessage = WM_APP + 1;

// answer stays empty unless OK closes the dialog with a destination, so an empty answer means
// cancelled.
struct CarExportRunData {
  const std::vector<CarStick>* sticks = nullptr;
  const CarSettings* last = nullptr;
  std::optional<CarExportAnswer> answer;
};

// The wide string is a temporary that lives until SendMessageW returns, and the combo box keeps
// its own copy of the text.
void AddChoice(HWND combo, std::string_view utf8) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToUtf16(utf8).c_str()));
}

void Fill(HWND dialog, const std::vector<CarStick>& sticks, const CarSettings& last) {
  HWND destination = GetDlgItem(dialog, kCarDestinationId);
  for (const CarStick& stick : sticks) AddChoice(destination, CarStickCaption(stick));
  // The other-folder row always comes after the sticks, so its index equals sticks.size(), which
  // CarExportProc tests for.
  AddChoice(destination, car_export_texts::kOtherFolder);
  // The first stick found is the one most people mean; with none, the box
  // waits for a folder.
  if (!sticks.empty()) SendMessageW(destination, CB_SETCURSEL, 0, 0);
  HWND bitRate = GetDlgItem(dialog, kCarBitRateId);
  for (const CarBitRateChoice& choice : kCarBitRateChoices) {
    AddChoice(bitRate, choice.caption);
    // The row index is the choice's offset in its table, so the third entry is row 2; when
    // last.bitRate matches none, no row is selected and Chosen later reads row 0.
    if (choice.bitRate == last.bitRate) SendMessageW(bitRate, CB_SETCURSEL, &choice - kCarBitRateChoices, 0);
  }
  HWND names = GetDlgItem(dialog, kCarNamesId);
  for (const CarNamesChoice& choice : kCarNamesChoices) {
    AddChoice(names, choice.caption);
    if (choice.names == last.names) SendMessageW(names, CB_SETCURSEL, &choice - kCarNamesChoices, 0);
  }
  // Any loudness value in the last settings ticks the box; the number itself is not shown.
  CheckDlgButton(dialog, kCarEvenLoudnessId, last.loudness ? BST_CHECKED : BST_UNCHECKED);
}

void PickOtherFolder(HWND dialog) {
  HWND destination = GetDlgItem(dialog, kCarDestinationId);
  const std::optional<std::filesystem::path> folder = PickFolder(dialog, car_export_texts::kDestination);
  // The selection is cleared so the edit part can hold free text; a cancelled browse leaves the
  // box empty, and OK then refuses it.
  SendMessageW(destination, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetWindowTextW(destination, folder ? folder->wstring().c_str() : L"");
}

// The destination the box names: a stick listed, or a folder typed or
// picked; nothing when it names none.
std::optional<CarExportAnswer> DestinationOf(HWND dialog, const std::vector<CarStick>& sticks) {
  HWND destination = GetDlgItem(dialog, kCarDestinationId);
  const std::wstring text = WindowText(destination);
  for (const CarStick& stick : sticks) {
    // A stick is matched by its caption text, so the answer carries that stick's folder and label
    // rather than the text typed.
    if (text == Utf8ToUtf16(CarStickCaption(stick))) return CarExportAnswer{stick.folder, stick.label, {}};
  }
  // An empty box or the other-folder caption left in it names no destination.
  if (text.empty() || text == Utf8ToUtf16(car_export_texts::kOtherFolder)) return std::nullopt;
  // Any other text is taken as a folder path exactly as typed and is shown as typed; whether it
  // exists is not checked here.
  return CarExportAnswer{std::filesystem::path(text), Utf16ToUtf8(text), {}};
}

std::size_t Chosen(HWND dialog, int id) {
  const LRESULT row = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
  // No selection reads as row 0, the table's first choice.
  return row == CB_ERR ? 0 : static_cast<std::size_t>(row);
}

INT_PTR CALLBACK CarExportProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Zero for the messages that come before WM_INITDIALOG; those fall through to FALSE without
  // touching run.
  auto* run = reinterpret_cast<CarExportRunData*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      run = reinterpret_cast<CarExportRunData*>(lParam);
      Fill(dialog, *run->sticks, *run->last);
      return TRUE;
    case kPickFolderMessage:
      PickOtherFolder(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kCarDestinationId:
          // CBN_SELENDOK on the row just past the sticks means the user chose the other-folder
          // row.
          if (HIWORD(wParam) == CBN_SELENDOK &&
              SendDlgItemMessageW(dialog, kCarDestinationId, CB_GETCURSEL, 0, 0) ==
                  static_cast<LRESULT>(run->sticks->size())) {
            PostMessageW(dialog, kPickFolderMessage, 0, 0);
          }
          return TRUE;
        case IDOK: {
          std::optional<CarExportAnswer> answer = DestinationOf(dialog, *run->sticks);
          // Nowhere to go: the dialog stays for a folder.
          if (!answer) {
            SetFocus(GetDlgItem(dialog, kCarDestinationId));
            return TRUE;
          }
          // Starting from the last settings carries over any field that the dialog does not show.
          answer->settings = *run->last;
          answer->settings.bitRate = kCarBitRateChoices[Chosen(dialog, kCarBitRateId)].bitRate;
          answer->settings.names = kCarNamesChoices[Chosen(dialog, kCarNamesId)].names;
          // A ticked box means the default loudness target; an unticked one clears it, whatever
          // the last export held.
          answer->settings.loudness = IsDlgButtonChecked(dialog, kCarEvenLoudnessId) == BST_CHECKED
                                          ? std::optional<double>(kDefaultCarLoudness)
                                          : std::nullopt;
          run->answer = std::move(answer);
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

std::optional<CarExportAnswer> AskForCarExport(HWND owner, std::size_t songs, const std::vector<CarStick>& sticks,
                                               const CarSettings& last) {
  // With no stick found, a line says so under the count.
  const short hint = sticks.empty() ? 12 : 0;
  const auto at = [hint](int y) { return static_cast<short>(y + hint); };
  DialogTemplate form(list_window::DialogTitle(list_window::kExportToCarStick), 300, at(128));
  const std::string count =
      std::string(car_export_texts::kSongsPrefix) + std::to_string(songs) + std::string(car_export_texts::kSongsSuffix);
  form.Item(kStatic, count, -1, SS_LEFT | SS_NOPREFIX, 7, 7, 286, 10);
  if (sticks.empty()) form.Item(kStatic, car_export_texts::kNoSticks, -1, SS_LEFT | SS_NOPREFIX, 7, 19, 286, 10);
  form.Item(kStatic, car_export_texts::kDestination, -1, SS_LEFT, 7, at(27), 50, 10);
  // CBS_DROPDOWN, unlike the other two lists, gives the destination an edit part for typing a
  // folder; 120 is the height of the opened list.
  form.Item(kComboBox, "", kCarDestinationId, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 60, at(25),
            233, 120);
  form.Item(kStatic, car_export_texts::kBitRate, -1, SS_LEFT, 7, at(47), 50, 10);
  form.Item(kComboBox, "", kCarBitRateId, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, at(45), 160, 100);
  form.Item(kStatic, car_export_texts::kNames, -1, SS_LEFT, 7, at(67), 50, 10);
  form.Item(kComboBox, "", kCarNamesId, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, at(65), 233, 100);
  form.Item(kButton, car_export_texts::kEvenLoudness, kCarEvenLoudnessId, WS_TABSTOP | BS_AUTOCHECKBOX, 60, at(87),
            200, 10);
  form.Item(kButton, list_window::kOk, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 169, at(107), 60, 14);
  form.Item(kButton, list_window::kCancel, IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 233, at(107), 60, 14);
  // run lives on this frame for the whole modal run, so the pointer the procedure keeps stays
  // valid.
  CarExportRunData run{&sticks, &last, std::nullopt};
  form.Run(owner, CarExportProc, reinterpret_cast<LPARAM>(&run));
  // Empty when the dialog was cancelled or closed, because only OK with a destination fills it.
  return run.answer;
}

}  // namespace tunelark::win32
