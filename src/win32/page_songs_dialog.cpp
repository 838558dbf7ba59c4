/*
 * Builds the page-songs dialog from an in-memory template and runs it with a PageSongsRun, which
 * the procedure keeps in DWLP_USER from WM_INITDIALOG on. Initialisation fills one checkbox row
 * per song, all ticked, and the two tick buttons set every row at once. OK copies each row's state
 * into the run's ticked; Cancel leaves it empty, and AskForPageSongs returns that as nothing.
 */
#include "win32/page_songs_dialog.h"

#include <commctrl.h>

#include <string>

#include "download_list/list_window_texts.h"
#include "download_list/page_of_songs.h"
#include "text/code_page_win32.h"
#include "win32/dialog_template.h"

namespace tunelark::win32 {
namespace {

struct PageSongsRun {
  // Borrowed from AskForPageSongs' caller; row i of the list shows song i.
  const std::vector<FoundSong>* songs = nullptr;
  // Set only when OK is pressed.
  std::optional<std::vector<bool>> ticked;
};

void TickAll(HWND view, bool tick) {
  const int count = ListView_GetItemCount(view);
  for (int row = 0; row < count; ++row) ListView_SetCheckState(view, row, tick ? TRUE : FALSE);
}

void FillSongs(HWND view, const std::vector<FoundSong>& songs) {
  // Checkboxes must be on before TickAll, because a row's tick is its checkbox state image.
  ListView_SetExtendedListViewStyle(view, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  RECT box{};
  GetClientRect(view, &box);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // One header-less column as wide as the view less a vertical scroll bar, so long lists need no
  // horizontal scrolling; e.g. a 400-pixel client with a 17-pixel bar gives 383.
  column.cx = box.right - box.left - GetSystemMetrics(SM_CXVSCROLL);
  SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  for (std::size_t i = 0; i < songs.size(); ++i) {
    // A song the page gave no title is known by its address.
    const FoundSong& song = songs[i];
    std::wstring text = Utf8ToUtf16(song.title.empty() ? song.audioAddress : song.title);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = text.data();
    SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  TickAll(view, true);
}

INT_PTR CALLBACK PageSongsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the run; of the commands, only IDOK reads it.
  auto* run = reinterpret_cast<PageSongsRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      FillSongs(GetDlgItem(dialog, kPageSongsListId), *reinterpret_cast<PageSongsRun*>(lParam)->songs);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kTickAllId:
        case kTickNoneId:
          TickAll(GetDlgItem(dialog, kPageSongsListId), LOWORD(wParam) == kTickAllId);
          return TRUE;
        case IDOK: {
          HWND view = GetDlgItem(dialog, kPageSongsListId);
          std::vector<bool> ticked;
          // One state per song, so ticked has exactly songs.size() entries, in the songs' order.
          for (std::size_t row = 0; row < run->songs->size(); ++row) {
            ticked.push_back(ListView_GetCheckState(view, static_cast<int>(row)) != 0);
          }
          run->ticked = std::move(ticked);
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

std::optional<std::vector<bool>> AskForPageSongs(HWND owner, const std::vector<FoundSong>& songs) {
  const std::string heading = ManySongsHeading(songs.size());
  DialogTemplate form(heading, 300, 220);
  form.Item(kStatic, heading, -1, SS_LEFT | SS_NOPREFIX, 7, 7, 286, 10);
  form.Item(WC_LISTVIEWW, kPageSongsListId,
            WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 20, 286,
            172);
  form.Item(kButton, list_window::kSelectAll, kTickAllId, WS_TABSTOP | BS_PUSHBUTTON, 7, 199, 50, 14);
  form.Item(kButton, list_window::kSelectNone, kTickNoneId, WS_TABSTOP | BS_PUSHBUTTON, 61, 199, 50, 14);
  form.Item(kButton, list_window::kAddButton, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 169, 199, 60, 14);
  form.Item(kButton, list_window::kCancel, IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 233, 199, 60, 14);
  PageSongsRun run{&songs, std::nullopt};
  form.Run(owner, PageSongsProc, reinterpret_cast<LPARAM>(&run));
  return run.ticked;
}

}  // namespace tunelark::win32
