// Handing the song that Download shows to the download list: Ctrl+S (the
// save dialog first), Ctrl+D and Download's context menu; Ctrl+L shows the
// list. Nothing of it is on the form.
#include <windowsx.h>

#include <string>

#include "download_list/list_window_texts.h"
#include "download_list/song_row_text.h"
#include "form/save_texts.h"
#include "form/song_of_boxes.h"
#include "text/code_page_win32.h"
#include "win32/main_window.h"
#include "win32/wide_text.h"

namespace tunelark::win32 {
namespace {

// The items of the edit box's own context menu, which ours repeats below
// the save item since a program cannot add to the system's.
enum MenuItem : UINT { kSaveItem = 1, kAddToListItem, kShowListItem, kUndoItem, kCutItem, kCopyItem, kPasteItem, kDeleteItem, kSelectAllItem };

// One item the menu copies from the edit box: its id, its GBK caption (passed through
// FromProgramText for the menu) and the message sent to the box when it is chosen.
struct EditItem {
  MenuItem item;
  std::string_view caption;  // GBK
  UINT message;
};

// In menu order. ShowDownloadMenu puts a separator after undo and one before the item after
// delete; for select all it sends EM_SETSEL with 0 and -1 rather than the message with zeros.
constexpr EditItem kEditItems[] = {
    {kUndoItem, "\xB3\xB7\xCF\xFA(&U)", WM_UNDO},   // 撤销
    {kCutItem, "\xBC\xF4\xC7\xD0(&T)", WM_CUT},     // 剪切
    {kCopyItem, "\xB8\xB4\xD6\xC6(&C)", WM_COPY},   // 复制
    {kPasteItem, "\xD5\xB3\xCC\xF9(&P)", WM_PASTE},  // 粘贴
    {kDeleteItem, "\xC9\xBE\xB3\xFD(&D)", WM_CLEAR},  // 删除
    {kSelectAllItem, "\xC8\xAB\xD1\xA1(&A)", EM_SETSEL},  // 全选
};

// Grays items as the box's own menu would: a selection is a non-empty EM_GETSEL range, a read-only
// box allows only copy and select all, and the save and list items stay enabled.
bool ItemEnabled(HWND edit, MenuItem item) {
  DWORD from = 0;
  DWORD to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const bool selected = from != to;
  const bool readOnly = (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
  switch (item) {
    case kUndoItem: return !readOnly && SendMessageW(edit, EM_CANUNDO, 0, 0) != 0;
    case kCutItem:
    case kDeleteItem: return !readOnly && selected;
    case kCopyItem: return selected;
    case kPasteItem: return !readOnly && IsClipboardFormatAvailable(CF_UNICODETEXT);
    case kSelectAllItem: return GetWindowTextLengthW(edit) > 0;
    case kSaveItem:
    case kAddToListItem:
    case kShowListItem: break;
  }
  return true;
}

}  // namespace

// Subclass procedure of the Download box: it finds its MainWindow in the box's user data, answers
// WM_CONTEXTMENU with our menu and hands every other message to the procedure it replaced.
LRESULT CALLBACK MainWindow::DownloadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_CONTEXTMENU) {
    self->ShowDownloadMenu(lParam);
    return 0;
  }
  return CallWindowProcW(self->downloadDefault_, window, message, wParam, lParam);
}

void MainWindow::ShowDownloadMenu(LPARAM at) {
  POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  // From the keyboard (Shift+F10, the menu key) the menu opens at the box.
  if (at == -1) {
    point = {0, 0};
    ClientToScreen(download_, &point);
  }
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kSaveItem, FromProgramText(save::kMenuItem).c_str());
  AppendMenuW(menu, MF_STRING, kAddToListItem, Utf8ToUtf16(std::string(list_window::kAddToList) + "\tCtrl+D").c_str());
  AppendMenuW(menu, MF_STRING, kShowListItem, Utf8ToUtf16(std::string(list_window::kShowList) + "\tCtrl+L").c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (const EditItem& item : kEditItems) {
    // kDeleteItem + 1 is the select-all item, so this separator falls between delete and select
    // all.
    if (item.item == kDeleteItem + 1) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (ItemEnabled(download_, item.item) ? 0 : MF_GRAYED), item.item,
                FromProgramText(item.caption).c_str());
    if (item.item == kUndoItem) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  // Focus goes to the box first, so that its selection shows and the edit messages below act on
  // it.
  SetFocus(download_);
  // With TPM_RETURNCMD the call returns the chosen id instead of posting WM_COMMAND; 0 means the
  // menu was dismissed.
  const auto chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, window_, nullptr));
  DestroyMenu(menu);
  // The menu runs its own message loop, during which the window may have been destroyed; in that
  // case nothing is done.
  if (destroyed_ || chosen == 0) return;
  switch (chosen) {
    case kSaveItem: SaveSong(); return;
    case kAddToListItem: AddSongToList(); return;
    case kShowListItem: list_.Show(); return;
    default: break;
  }
  for (const EditItem& item : kEditItems) {
    if (item.item != chosen) continue;
    if (item.message == EM_SETSEL) {
      SendMessageW(download_, EM_SETSEL, 0, -1);
    } else {
      SendMessageW(download_, item.message, 0, 0);
    }
  }
}

// Reads the page address, site choice, title and audio address from the boxes and resolves them.
// When there is no song the user has already been told, so callers just return.
std::optional<ResolvedSong> MainWindow::SongOfBoxes() {
  const std::string page = ControlText(url_);
  // The title as the box shows it, every character kept.
  const std::string title = Utf16ToUtf8(ControlWideText(title_));
  const std::string address = ControlText(download_);
  std::optional<ResolvedSong> song = form::SongOfBoxes({page, ReadSiteSelection(), title, address});
  if (!song) ShowNoticeBox(FromProgramText(save::kNoAudioAddress), StopIcon, kDefaultNoticeTitle);
  return song;
}

void MainWindow::SaveSong() {
  std::optional<ResolvedSong> song = SongOfBoxes();
  if (!song) return;
  const std::string name = save::ProposedFileName(song->title, song->audioAddress);
  const std::optional<SaveChoice> chosen = saveDialog_.Choose(window_, name, list_.OfferedFormat());
  // The dialog runs its own loop too, so the window may be gone when it returns.
  if (!chosen || destroyed_) return;
  // The chosen path is split into folder and UTF-8 file name; format stays unset when the dialog
  // offered no formats.
  song->folder = chosen->path.parent_path();
  song->chosenName = Utf16ToUtf8(chosen->path.filename().wstring());
  song->format = chosen->format;
  list_.AddResolved(std::move(*song));
  list_.ShowBeside();
}

void MainWindow::AddSongToList() {
  std::optional<ResolvedSong> song = SongOfBoxes();
  if (!song) return;
  list_.AddResolved(std::move(*song));
  list_.ShowBeside();
}

// Asks only when the list has unfinished songs. For example, with 2 unfinished the question
// carries 2, and only Yes lets the window close.
bool MainWindow::MayClose() {
  const std::size_t unfinished = list_.Unfinished();
  if (unfinished == 0) return true;
  const std::wstring question = Utf8ToUtf16(ClosingQuestionText(unfinished));
  return MessageBoxW(window_, question.c_str(), FromProgramText(kDefaultNoticeTitle).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace tunelark::win32
