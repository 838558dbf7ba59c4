/*
 * Runs the list window: a toolbar of buttons, an owner-data list view drawn from a snapshot of the
 * songs, a notice line and a status line. Commands from buttons, accelerators and the row menu all
 * arrive as action ids and go through OnAction, which acts on the list and then refreshes. News
 * from the list's threads, from page reads and from a car export arrive as posted messages handled
 * on the window's thread. Create must run first: WM_CREATE builds the controls, and the session
 * and the helpers are made after the window.
 */
#include "win32/list_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <system_error>
#include <unordered_map>

#include "car_stick/car_export_texts.h"
#include "car_stick/car_list_songs.h"
#include "car_stick/car_sticks.h"
#include "net/addresses_in_text.h"
#include "download_list/list_window_texts.h"
#include "resolver/site_of_address.h"
#include "download_list/song_row_text.h"
#include "platform/user_folders.h"
#include "text/code_page_win32.h"
#include "win32/address_drop_target.h"
#include "win32/car_export_dialog.h"
#include "win32/clipboard_text.h"
#include "download_list/list_commands.h"
#include "download_list/list_form.h"
#include "download_list/page_of_songs.h"
#include "win32/list_news.h"
#include "win32/list_dialogs.h"
#include "win32/page_songs_dialog.h"
#include "win32/program_window_class.h"
#include "win32/tray_balloon.h"

namespace tunelark::win32 {
namespace {

constexpr UINT_PTR kRefreshTimer = 1;
// Changes from the list's threads are shown together, this long after the
// first of them.
constexpr UINT kRefreshDelayMs = 100;
constexpr int kProgressColumn = 3;
// One width per column, in the order of the column captions and of CellText's cases; the progress
// column, 3, is drawn by DrawProgress.
constexpr int kColumnWidths[] = {220, 70, 200, 90, 110, 80, 220};
constexpr int kMargin = 6;
constexpr int kButtonHeight = 26;
constexpr int kLineHeight = 20;

// Returns null until WM_NCCREATE stores the pointer, so earlier messages go to the default
// procedure.
ListWindow* WindowOf(HWND window) { return reinterpret_cast<ListWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

HFONT Font() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

std::wstring Wide(std::string_view utf8) { return Utf8ToUtf16(utf8); }

std::string CellText(const Song& song, int column) {
  switch (column) {
    case 0: return SongTitleText(song);
    case 1: return std::string(SiteColumnText(song));
    case 2: return SongStateText(song);
    case 3: return SongProgressText(song);
    case 4: return SongSizeText(song.bytes, song.total);
    case 5: return SongSpeedText(song.bytesPerSecond);
    case 6: return song.file.empty() ? std::string() : Utf16ToUtf8(song.file.filename().wstring());
    default: return {};
  }
}

using list_window::Action;
using list_window::ActionRow;
using list_window::KeyCode;

// Each action's command: its place in the form's enumeration, after the
// ids of the window's own controls.
constexpr int kFirstActionId = 200;
// E.g. the action with value 2 gets command 202; OnAction subtracts the base to get the action
// back.
constexpr int CommandOf(Action action) { return kFirstActionId + static_cast<int>(action); }

WORD VirtualKey(const list_window::Key& key) {
  switch (key.code) {
    case KeyCode::None: return 0;
    case KeyCode::Letter: return static_cast<WORD>(key.letter);
    case KeyCode::Space: return VK_SPACE;
    case KeyCode::Enter: return VK_RETURN;
    case KeyCode::Delete: return VK_DELETE;
    case KeyCode::Insert: return VK_INSERT;
    case KeyCode::Comma: return VK_OEM_COMMA;
    case KeyCode::F5: return VK_F5;
    case KeyCode::F6: return VK_F6;
  }
  return 0;
}

HACCEL MakeKeys() {
  std::vector<ACCEL> keys;
  for (const ActionRow& row : list_window::kActions) {
    for (const list_window::Key& key : row.keys) {
      if (key.Empty()) continue;
      // Every entry is a virtual key; Ctrl and Shift are added only where the row asks for them.
      const BYTE modifiers = static_cast<BYTE>(FVIRTKEY | (key.ctrl ? FCONTROL : 0) | (key.shift ? FSHIFT : 0));
      keys.push_back({modifiers, VirtualKey(key), static_cast<WORD>(CommandOf(row.action))});
    }
  }
  return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace

ListWindow::~ListWindow() {
  // The list stops its songs where they are and writes itself a last time
  // before the window it posts to goes.
  pageReads_.reset();
  carExport_.reset();
  session_.reset();
  balloon_.reset();
  if (keys_ != nullptr) DestroyAcceleratorTable(keys_);
  // The window may already be gone by the time this object is destroyed.
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

bool ListWindow::Create(HINSTANCE instance) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  if (!RegisterProgramWindowClass(instance, kListWindowClass, WindowProc)) return false;
  window_ = CreateWindowExW(0, kListWindowClass, Wide(list_window::kTitle).c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 1000, 480, nullptr,
                            nullptr, instance, this);
  if (window_ == nullptr) return false;
  keys_ = MakeKeys();
  balloon_ = std::make_unique<TrayBalloon>(window_);
  // The session's news are posted, so they are handled only once the message loop runs, by which
  // time these members are set.
  session_ = std::make_unique<ListSession>(UserListPlaces(), PosterTo(window_));
  pageReads_ = std::make_unique<PageReads>(window_);
  SetWatching(session_->Settings().watchClipboard);
  // Every damaged file is named, on the one notice line.
  std::string notices;
  // The notices are joined with a blank so that they fit the one line.
  for (const std::string& notice : session_->TakeStartNotices()) notices += (notices.empty() ? "" : " ") + notice;
  if (!notices.empty()) SayNotice(notices);
  Refresh();
  return true;
}

void ListWindow::Show() {
  ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(view_);
}

void ListWindow::ShowBeside() {
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::optional<SongId> ListWindow::AddResolved(ResolvedSong song) {
  std::optional<SongId> id = session_->List().AddResolved(std::move(song));
  Refresh();
  return id;
}

std::size_t ListWindow::Unfinished() const {
  return session_->UnfinishedCount();
}

std::optional<SongFormat> ListWindow::OfferedFormat() const {
  if (session_ == nullptr || !session_->CanFinish()) return std::nullopt;
  return session_->Settings().finish.format;
}

bool ListWindow::TakeKey(MSG& message) {
  // Only messages for this window or its children are taken, so other windows' keys pass through.
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
  // Accelerators come first; otherwise IsDialogMessageW gives Tab movement between the controls.
  if (TranslateAcceleratorW(window_, keys_, &message) != 0) return true;
  return IsDialogMessageW(window_, &message) != 0;
}

LRESULT CALLBACK ListWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<ListWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    // The pointer passed to CreateWindowExW is kept in the window's user data, so every later
    // message finds this object.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (ListWindow* self = WindowOf(window)) return self->Handle(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

void ListWindow::CreateControls() {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
  HDC dc = GetDC(window_);
  SelectObject(dc, Font());
  // Each toolbar button is as wide as its caption in the GUI font plus 20 pixels; Layout keeps
  // that width.
  for (const ActionRow& row : list_window::kActions) {
    if (!row.onToolbar) continue;
    const std::wstring caption = Wide(row.caption);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    // A toggle stays pressed in while it is on.
    const DWORD kind = row.checkable ? (BS_AUTOCHECKBOX | BS_PUSHLIKE) : BS_PUSHBUTTON;
    HWND button = CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, 0, 0,
                                  size.cx + 20, kButtonHeight, window_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(CommandOf(row.action))), instance,
                                  nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    buttons_.push_back(button);
  }
  ReleaseDC(window_, dc);

  // With LVS_OWNERDATA the view keeps no texts: it asks for each cell through LVN_GETDISPINFOW,
  // which is answered from rows_.
  view_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, 0, 0,
                          0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListViewId)), instance, nullptr);
  SendMessageW(view_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  ListView_SetExtendedListViewStyle(view_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (std::size_t i = 0; i < std::size(list_window::kColumns); ++i) {
    std::wstring caption = Wide(list_window::kColumns[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = caption.data();
    column.cx = kColumnWidths[i];
    column.iSubItem = static_cast<int>(i);
    SendMessageW(view_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  // The cancel button is hidden until an export runs.
  cancelExport_ = CreateWindowExW(0, L"BUTTON", Wide(car_export_texts::kCancelExport).c_str(),
                                  WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelExportId)), instance, nullptr);
  SendMessageW(cancelExport_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  for (int id : {kNoticeLineId, kStatusLineId}) {
    HWND line = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0,
                                0, 0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(line, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    (id == kStatusLineId ? status_ : notice_) = line;
  }
  // Text and files from any program; WM_DROPFILES stays for the drops of
  // those that send only that, and for when OLE would not take the window.
  DragAcceptFiles(window_, TRUE);
  dropTarget_ = new AddressDropTarget([this](std::string text) { AddText(text); });
  // On failure the target is released and left null, so WM_DESTROY does not revoke it.
  if (RegisterDragDrop(window_, dropTarget_) != S_OK) {
    dropTarget_->Release();
    dropTarget_ = nullptr;
  }
}

void ListWindow::Layout() {
  RECT client{};
  GetClientRect(window_, &client);
  int x = kMargin;
  for (HWND button : buttons_) {
    RECT box{};
    GetWindowRect(button, &box);
    // Buttons keep their width and are laid from left to right with 4 pixels between them.
    MoveWindow(button, x, kMargin, box.right - box.left, kButtonHeight, TRUE);
    x += box.right - box.left + 4;
  }
  const int top = kMargin * 2 + kButtonHeight;
  // Two text lines sit under the view; e.g. a client area 480 high gives top 38 and bottom 434, a
  // view 396 high, the notice at 436 and the status at 454.
  const int bottom = client.bottom - kMargin - 2 * kLineHeight;
  // The height is clamped at zero, so a tiny window never gives a negative height.
  MoveWindow(view_, kMargin, top, client.right - 2 * kMargin, std::max(bottom - top, 0), TRUE);
  MoveWindow(notice_, kMargin, bottom + 2, client.right - 2 * kMargin, kLineHeight - 2, TRUE);
  // The export's cancel takes the status line's right end while it shows.
  constexpr int kCancelWidth = 80;
  const int statusWidth = client.right - 2 * kMargin - (IsWindowVisible(cancelExport_) ? kCancelWidth + 4 : 0);
  MoveWindow(status_, kMargin, bottom + kLineHeight, std::max(statusWidth, 0), kLineHeight - 2, TRUE);
  MoveWindow(cancelExport_, client.right - kMargin - kCancelWidth, bottom + kLineHeight - 2, kCancelWidth,
             kLineHeight + 1, TRUE);
}

LRESULT ListWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCancelExportId) {
        if (carExport_ != nullptr) carExport_->Cancel();
        return 0;
      }
      // Buttons report BN_CLICKED, accelerators report 1 and menus come with a zero lParam; other
      // notifications from controls are ignored.
      if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == 1 /* an accelerator */ || lParam == 0) {
        OnAction(LOWORD(wParam));
      }
      return 0;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) == view_) {
        ShowRowMenu(lParam);
        return 0;
      }
      break;
    case kListChangedMessage:
      // The flag is reset first, so a change made after this point posts another message.
      session_->ChangeSeen();
      if (!refreshDue_) {
        refreshDue_ = true;
        // The first message starts a 100 ms timer; later ones within that time only wait for the
        // same refresh.
        SetTimer(window_, kRefreshTimer, kRefreshDelayMs, nullptr);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kRefreshTimer) {
        // The timer would repeat, so it is killed at its first tick.
        KillTimer(window_, kRefreshTimer);
        refreshDue_ = false;
        Refresh();
      }
      return 0;
    case kListEndedMessage:
      // Whoever looks at the list sees it already.
      if (GetForegroundWindow() != window_) {
        // The folder is kept so that a click on the balloon opens it.
        trayOpens_ = session_->Settings().folder;
        balloon_->Show("Tunelark", AllEndedText(wParam, static_cast<std::size_t>(lParam)));
      }
      return 0;
    case kTrayMessage:
      // Only a click on the balloon acts: it opens the place last set by a list's end or by an
      // export.
      if (LOWORD(lParam) == NIN_BALLOONUSERCLICK) {
        ShellExecuteW(window_, L"open", trayOpens_.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      }
      return 0;
    case kCarExportMessage:
      // The flag is cleared before the export is read, so progress made after this read posts
      // again.
      carExportNewsPosted_ = false;
      OnCarExportNews();
      return 0;
    case kPageReadMessage:
      OfferPagesRead();
      return 0;
    case WM_DROPFILES:
      AddDroppedFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_CLIPBOARDUPDATE:
      OnClipboardChange();
      return 0;
    case WM_SETFOCUS:
      SetFocus(view_);
      return 0;
    case WM_CLOSE:
      // The list lives as long as the program: closing only hides it.
      ShowWindow(window_, SW_HIDE);
      return 0;
    case WM_DESTROY:
      // The clipboard listener and the drop target are undone while the window still exists.
      if (watching_) RemoveClipboardFormatListener(window_);
      if (dropTarget_ != nullptr) {
        RevokeDragDrop(window_);
        dropTarget_->Release();
        dropTarget_ = nullptr;
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void ListWindow::OnAction(int id) {
  // Ids of the view and of the other controls fall outside the actions and are ignored.
  if (id < kFirstActionId || id >= kFirstActionId + static_cast<int>(std::size(list_window::kActions))) return;
  DownloadList& list = session_->List();
  switch (static_cast<Action>(id - kFirstActionId)) {
    case Action::Add:
      if (std::optional<std::string> text = AskForAddresses(window_)) AddOrOfferPage(*text);
      break;
    case Action::StartPause: StartOrPauseSongs(list, Selected()); break;
    case Action::Start: StartSongs(list, Selected()); break;
    case Action::Pause: list.Pause(Selected()); break;
    case Action::Retry: list.Retry(Selected()); break;
    case Action::DownloadAgain: list.DownloadAgain(Selected()); break;
    case Action::Remove: list.Remove(Selected()); break;
    case Action::OpenFile: OpenSelected(false); break;
    case Action::OpenFolder: OpenSelected(true); break;
    case Action::ExportToCarStick: OpenCarExportDialog(); break;
    case Action::RetryAllFailed: list.RetryAllFailed(); break;
    case Action::ClearFinished: list.ClearFinished(); break;
    case Action::Settings: ChangeSettings(); break;
    case Action::Paste: AddText(Utf16ToUtf8(ClipboardText())); break;
    // Item -1 applies the state to every row.
    case Action::SelectAll: ListView_SetItemState(view_, -1, LVIS_SELECTED, LVIS_SELECTED); break;
    case Action::WatchClipboard: {
      ListSettings settings = session_->Settings();
      // The toggle flips what the window watches now, not the stored value.
      settings.watchClipboard = !watching_;
      if (Failure failure = session_->ApplySettings(settings)) SayNotice(*failure);
      SetWatching(settings.watchClipboard);
      break;
    }
  }
  // Every action ends in a refresh, even one whose dialog was cancelled.
  Refresh();
}

void ListWindow::Refresh() {
  // The selection follows the songs, not the rows, as songs come and go.
  std::unordered_set<SongId> selected;
  // The selected ids are gathered before the snapshot replaces rows_, since they are read by row
  // number.
  for (SongId id : Selected()) selected.insert(id);
  rows_ = session_->List().Snapshot();
  const int count = static_cast<int>(rows_.size());
  // The flags keep the scroll position and skip repainting everything; the invalidate below
  // repaints instead.
  ListView_SetItemCountEx(view_, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  // All selection is cleared, then each row whose song was selected is marked again, so a song
  // keeps its mark as its row moves.
  ListView_SetItemState(view_, -1, 0, LVIS_SELECTED);
  for (int row = 0; row < count; ++row) {
    if (selected.contains(rows_[static_cast<std::size_t>(row)].id)) {
      ListView_SetItemState(view_, row, LVIS_SELECTED, LVIS_SELECTED);
    }
  }
  InvalidateRect(view_, nullptr, FALSE);
  SetWindowTextW(status_, Wide(StatusText()).c_str());
}

// While songs go to a car stick, the status line follows the export.
std::string ListWindow::StatusText() const {
  if (carExport_ == nullptr) return StatusLineText(session_->List().Counts());
  return CarProgressText(carExport_->Progress());
}

std::vector<SongId> ListWindow::Selected() const {
  std::vector<SongId> ids;
  for (int row = ListView_GetNextItem(view_, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(view_, row, LVNI_SELECTED)) {
    // A row beyond the snapshot is skipped, so the view's count and rows_ can differ without harm.
    if (static_cast<std::size_t>(row) < rows_.size()) ids.push_back(rows_[static_cast<std::size_t>(row)].id);
  }
  return ids;
}

LRESULT ListWindow::OnNotify(NMHDR* header) {
  if (header->hwndFrom != view_) return 0;
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
      const auto row = static_cast<std::size_t>(info->item.iItem);
      if ((info->item.mask & LVIF_TEXT) != 0 && row < rows_.size() && info->item.cchTextMax > 0) {
        const std::wstring text = Wide(CellText(rows_[row], info->item.iSubItem));
        // At most cchTextMax - 1 characters are copied and a terminator is added; a longer text is
        // cut.
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(info->item.cchTextMax - 1));
        text.copy(info->item.pszText, length);
        info->item.pszText[length] = L'\0';
      }
      return 0;
    }
    case NM_CUSTOMDRAW:
      return DrawProgress(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case NM_DBLCLK:
      OpenSelected(false);
      return 0;
    default:
      return 0;
  }
}

// The progress column as a bar with the percentage over it.
LRESULT ListWindow::DrawProgress(NMLVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    // Asks for item notifications, then subitem ones; only the subitem stage goes on to draw.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: break;
    default: return CDRF_DODEFAULT;
  }
  const auto row = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
  if (draw->iSubItem != kProgressColumn || row >= rows_.size()) return CDRF_DODEFAULT;
  const Song& song = rows_[row];
  RECT cell{};
  // LVM_GETSUBITEMRECT takes the subitem in top and the kind of rectangle in left.
  cell.top = kProgressColumn;
  cell.left = LVIR_BOUNDS;
  if (!SendMessageW(view_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell))) return CDRF_DODEFAULT;
  HDC dc = draw->nmcd.hdc;
  FillRect(dc, &cell, GetSysColorBrush(COLOR_WINDOW));
  const std::optional<int> permille = SongPermille(song);
  // Without a known total the cell stays blank.
  if (!permille) return CDRF_SKIPDEFAULT;
  RECT bar = cell;
  InflateRect(&bar, -3, -3);
  FrameRect(dc, &bar, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT filled = bar;
  InflateRect(&filled, -1, -1);
  // E.g. an inner width of 100 pixels at 250 permille fills 25 pixels.
  filled.right = filled.left + (filled.right - filled.left) * *permille / 1000;
  HBRUSH brush = CreateSolidBrush(song.state == SongState::Failed ? RGB(220, 120, 120) : RGB(120, 200, 120));
  FillRect(dc, &filled, brush);
  DeleteObject(brush);
  const std::wstring text = Wide(CellText(song, kProgressColumn));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Skipping the default keeps the view from drawing its own text over the bar.
  return CDRF_SKIPDEFAULT;
}

void ListWindow::ShowRowMenu(LPARAM at) {
  POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  // From the keyboard the menu opens at the first selected row.
  if (at == -1) {
    RECT row{};
    // With nothing selected, the menu opens at the first row.
    const int first = std::max(ListView_GetNextItem(view_, -1, LVNI_SELECTED), 0);
    ListView_GetItemRect(view_, first, &row, LVIR_LABEL);
    point = {row.left, row.bottom};
    ClientToScreen(view_, &point);
  }
  HMENU menu = CreatePopupMenu();
  // Groups are numbered from 1, with a separator between them.
  for (int group = 1; group <= list_window::kMenuGroups; ++group) {
    if (group > 1) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const ActionRow& row : list_window::kActions) {
      if (row.menuGroup != group) continue;
      const bool checked = row.action == Action::WatchClipboard && watching_;
      std::string caption(row.caption);
      // The first key of a row is shown after a tab, which menus align to the right.
      if (!row.keys[0].Empty()) caption += "\t" + list_window::KeyText(row.keys[0]);
      AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : 0), static_cast<UINT_PTR>(CommandOf(row.action)),
                  Wide(caption).c_str());
    }
  }
  const auto chosen = static_cast<int>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen != 0) OnAction(chosen);
}

AddResult ListWindow::AddText(std::string_view utf8) {
  AddResult result = session_->List().AddText(utf8);
  SayNotice(AddResultText(result));
  Refresh();
  return result;
}

// One address may be a page of many songs (an album, a ranking): it is read
// on a thread of its own, the window going on meanwhile, and its songs
// offered. Several addresses, or a page of one song, are added as they are.
void ListWindow::AddOrOfferPage(std::string_view utf8) {
  std::optional<PageSongsRequest> request = PageCheckOfAddedText(utf8);
  if (!request) {
    AddText(utf8);
    return;
  }
  // The text and the request go to a thread; the result comes back as kPageReadMessage.
  pageReads_->Start(std::string(utf8), std::move(*request));
}

void ListWindow::OfferPagesRead() {
  for (const PageRead& read : pageReads_->TakeRead()) {
    // A read that found no list of songs adds the text as it stands.
    if (!read.many) {
      AddText(read.text);
      continue;
    }
    const std::optional<std::vector<bool>> ticked = AskForPageSongs(window_, read.many->songs);
    // A cancelled dialog adds nothing from this page.
    if (!ticked) continue;
    for (ResolvedSong& song : TickedSongs(read.many->songs, *ticked, read.request.site)) {
      session_->List().AddResolved(std::move(song));
    }
    Refresh();
  }
}

void ListWindow::AddDroppedFiles(HDROP drop) {
  const std::string text = TextOfDroppedFiles(drop);
  // The text is read before the drop handle is freed.
  DragFinish(drop);
  AddText(text);
}

void ListWindow::SetWatching(bool watch) {
  const int button = CommandOf(Action::WatchClipboard);
  // The button's check is set on each call, even when the state is unchanged, as at Create.
  CheckDlgButton(window_, button, watch ? BST_CHECKED : BST_UNCHECKED);
  // The listener is added or removed only on a change, so it is never registered twice.
  if (watch == watching_) return;
  watching_ = watch;
  if (watch) {
    AddClipboardFormatListener(window_);
  } else {
    RemoveClipboardFormatListener(window_);
  }
}

// A play page of a known site copied anywhere comes in once; anything else
// on the clipboard is left alone.
void ListWindow::OnClipboardChange() {
  std::string pages;
  for (const std::string& address : ScanAddresses(Utf16ToUtf8(ClipboardText()))) {
    // Only addresses of a known site are taken, and each song key only once in the window's life,
    // so copying the same page again adds nothing.
    if (!SiteOfAddress(address) || !watched_.insert(SongAddressKey(address)).second) continue;
    pages += address + "\n";
  }
  if (pages.empty()) return;
  // Added straight to the list, with no notice, unlike AddText.
  session_->List().AddText(pages);
  Refresh();
}

void ListWindow::ChangeSettings() {
  const std::optional<ListSettings> chosen = AskForSettings(window_, session_->Settings(), session_->CanFinish());
  if (!chosen) return;
  if (Failure failure = session_->ApplySettings(*chosen)) SayNotice(*failure);
  // Watching follows the chosen setting even when ApplySettings reported a failure.
  SetWatching(chosen->watchClipboard);
}

void ListWindow::OpenSelected(bool folder) {
  for (SongId id : Selected()) {
    const std::optional<Song> song = session_->List().Find(id);
    if (!song) continue;
    std::error_code ignored;
    // An error from the check counts as not saved.
    const bool saved = !song->file.empty() && std::filesystem::exists(song->file, ignored);
    if (!folder) {
      if (saved) ShellExecuteW(window_, L"open", song->file.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } else if (saved) {
      // Explorer's /select opens the folder with the file picked out.
      const std::wstring select = L"/select,\"" + song->file.wstring() + L"\"";
      ShellExecuteW(window_, L"open", L"explorer.exe", select.c_str(), nullptr, SW_SHOWNORMAL);
    } else {
      // Without a saved file, the song's folder is opened instead.
      ShellExecuteW(window_, L"open", song->folder.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    // One song at a time: a window for each of many selected would bury
    // the desktop.
    return;
  }
}

// The selected finished songs, or every finished one, go to a car stick in
// the background, one export at a time.
void ListWindow::OpenCarExportDialog() {
  // A second export is refused while one runs.
  if (carExport_ != nullptr) return;
  std::vector<CarSource> sources = CarSourcesOfList(session_->List().Snapshot(), Selected());
  if (sources.empty()) {
    SayNotice(car_export_texts::kNoSongs);
    return;
  }
  const std::optional<CarExportAnswer> answer =
      AskForCarExport(window_, sources.size(), FindCarSticks(), session_->Settings().car);
  if (!answer) return;
  // The choices are offered again next time; a settings file that cannot
  // be written costs only that.
  ListSettings settings = session_->Settings();
  settings.car = answer->settings;
  Failure failure = session_->ApplySettings(settings);
  // Said before anything is written, so that the user can still cancel.
  SayNotice(CarDestinationWarning(answer->destination).value_or(failure.value_or("")));
  carDestination_ = answer->destination;
  // The window handle is captured by value; the callback reaches the window only by posting.
  carExport_ = std::make_unique<CarExportRun>(
      answer->destination, answer->shown, std::move(sources), answer->settings, [this, window = window_] {
        // Many changes between two looks of the window's thread make one.
        if (!carExportNewsPosted_.exchange(true)) PostMessageW(window, kCarExportMessage, 0, 0);
      });
  // The export button stays disabled until the run ends.
  EnableWindow(GetDlgItem(window_, CommandOf(Action::ExportToCarStick)), FALSE);
  ShowWindow(cancelExport_, SW_SHOW);
  // The layout is redone so that the status line makes room for the cancel button.
  Layout();
  Refresh();
}

void ListWindow::OnCarExportNews() {
  if (carExport_ == nullptr) return;
  const std::optional<CarExportOutcome> outcome = carExport_->Outcome();
  // While the export runs, only the status line shows its progress.
  if (!outcome) {
    SetWindowTextW(status_, Wide(StatusText()).c_str());
    return;
  }
  // Once finished, the run is dropped, its button restored and the status line widened again.
  carExport_.reset();
  ShowWindow(cancelExport_, SW_HIDE);
  EnableWindow(GetDlgItem(window_, CommandOf(Action::ExportToCarStick)), TRUE);
  Layout();
  SayNotice(outcome->text);
  // Whoever looks at the list reads it on the notice line already; a click
  // on the balloon opens where the songs went.
  if (GetForegroundWindow() != window_ && !outcome->cancelled) {
    trayOpens_ = carDestination_;
    balloon_->Show("Tunelark", outcome->text);
  }
  Refresh();
}

// One notice at a time: each call replaces the line's text.
void ListWindow::SayNotice(std::string_view utf8) { SetWindowTextW(notice_, Wide(utf8).c_str()); }

}  // namespace tunelark::win32
