/*
 * Shows a ListSession's songs in a table fed by ListModel from list snapshots, and keeps the
 * selection by song id across each refresh. Its actions come from the list_window::kActions table:
 * BuildActions makes one named QAction per row, and the toolbar, the row menu and the keys all
 * share those objects, with Do dispatching them. Every way of adding songs (the dialog, paste,
 * drop and clipboard watching) ends in AddText. Page checks and car-stick exports work on threads
 * of their own and report back by queued calls into this window's thread. ListNews signals drive
 * Refresh and AllEnded.
 */
#include "ui/list_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "car_stick/car_export_run.h"
#include "car_stick/car_export_texts.h"
#include "car_stick/car_list_songs.h"
#include "net/addresses_in_text.h"
#include "download_list/list_window_texts.h"
#include "download_list/page_of_songs.h"
#include "resolver/site_of_address.h"
#include "download_list/song_row_text.h"
#include "text/utf8_path.h"
#include "ui/car_export_dialog.h"
#include "ui/desktop_notifier.h"
#include "ui/edge_text.h"
#include "ui/list_model.h"
#include "download_list/list_commands.h"
#include "download_list/list_session.h"
#include "ui/list_news.h"
#include "ui/list_settings_dialog.h"
#include "ui/page_songs_dialog.h"
#include "ui/progress_delegate.h"

namespace tunelark {
namespace {



// Qt's letter keys are consecutive codes, so an upper-case letter maps by offset: 'C' gives Key_A
// + 2, which is Key_C. KeyCode::None gives an empty sequence, which BuildActions never adds.
QKeySequence QtKey(const list_window::Key& key) {
  using list_window::KeyCode;
  Qt::Key code = Qt::Key_unknown;
  switch (key.code) {
    case KeyCode::None: return {};
    case KeyCode::Letter: code = static_cast<Qt::Key>(Qt::Key_A + (key.letter - 'A')); break;
    case KeyCode::Space: code = Qt::Key_Space; break;
    case KeyCode::Enter: code = Qt::Key_Return; break;
    case KeyCode::Delete: code = Qt::Key_Delete; break;
    case KeyCode::Insert: code = Qt::Key_Insert; break;
    case KeyCode::Comma: code = Qt::Key_Comma; break;
    case KeyCode::F5: code = Qt::Key_F5; break;
    case KeyCode::F6: code = Qt::Key_F6; break;
  }
  // With neither ctrl nor shift set, the sequence is the bare key.
  Qt::KeyboardModifiers modifiers;
  if (key.ctrl) modifiers |= Qt::ControlModifier;
  if (key.shift) modifiers |= Qt::ShiftModifier;
  return QKeySequence(QKeyCombination(modifiers, code));
}

// The folder a song's file is in, or would be.
std::filesystem::path FolderOf(const Song& song) { return song.file.empty() ? song.folder : song.file.parent_path(); }

// Only local files ending in .txt, in any case, are read for their contents; every other URL is
// added as an address.
bool IsTextFile(const QUrl& url) { return url.isLocalFile() && url.toLocalFile().endsWith(u".txt", Qt::CaseInsensitive); }

}  // namespace

ListWindow::ListWindow(ListSession& session, ListNews& news, DesktopNotifier* notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), notifier_(notifier) {
  setObjectName(QStringLiteral("downloadList"));
  setWindowTitle(FromUtf8Text(list_window::kTitle));
  setAcceptDrops(true);

  model_ = new ListModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("songs"));
  table_->setModel(model_);
  // Only the progress column is painted by the delegate; the other columns show the model's text.
  table_->setItemDelegateForColumn(ListModel::Progress, new ProgressDelegate(table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A custom menu, so that ShowRowMenu can build the menu from the same actions the toolbar uses.
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  table_->verticalHeader()->hide();
  table_->setWordWrap(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(ListModel::Title, 200);
  table_->setColumnWidth(ListModel::State, 250);
  table_->setColumnWidth(ListModel::Progress, 110);
  table_->setColumnWidth(ListModel::Size, 140);
  table_->setColumnWidth(ListModel::Speed, 90);
  table_->viewport()->setAcceptDrops(true);
  // The viewport gets drag and drop events before the window does; eventFilter hands them to the
  // window's own handling.
  table_->viewport()->installEventFilter(this);
  connect(table_, &QTableView::customContextMenuRequested, this, &ListWindow::ShowRowMenu);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("toolbar"));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(toolbar);
  layout->addWidget(table_);
  cancelCarExport_ = new QPushButton(FromUtf8Text(car_export_texts::kCancelExport), this);
  cancelCarExport_->setObjectName(QStringLiteral("cancelCarExport"));
  // Shown only while an export runs; StartCarExport shows it and CarExportChanged hides it again.
  cancelCarExport_->hide();
  auto* statusLine = new QHBoxLayout;
  statusLine->addWidget(status_, 1);
  statusLine->addWidget(cancelCarExport_);
  statusLine->setContentsMargins(0, 0, 8, 0);
  layout->addLayout(statusLine);
  status_->setContentsMargins(8, 0, 8, 0);
  connect(cancelCarExport_, &QPushButton::clicked, this, [this] {
    // The button only asks the run to stop; the run is dropped once it reports itself finished.
    if (carRun_) carRun_->Cancel();
  });

  // The actions must exist first, because Action(name) finds them as children of the window;
  // before this call each lookup would return null.
  BuildActions();
  for (const list_window::ActionRow& row : list_window::kActions) {
    if (row.onToolbar) toolbar->addAction(Action(row.name));
  }

  connect(&news, &ListNews::changed, this, &ListWindow::Refresh);
  connect(&news, &ListNews::allEnded, this, &ListWindow::AllEnded);
  // There may be no clipboard, and clipboard watching is then simply never wired up.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    connect(clipboard, &QClipboard::dataChanged, this, &ListWindow::ClipboardChanged);
  }
  resize(1000, 420);
  // Fills the table now rather than waiting for the list's first news.
  Refresh();
}

// An export still running is cancelled and waited for: its thread writes
// to the stick and posts to this window.
ListWindow::~ListWindow() { carRun_.reset(); }

void ListWindow::BuildActions() {
  for (const list_window::ActionRow& row : list_window::kActions) {
    // The action's objectName is the row's name, which is how Action(name) and the main window
    // find it.
    auto* action = new QAction(FromUtf8Text(row.caption), this);
    action->setObjectName(FromUtf8Text(row.name));
    QList<QKeySequence> keys;
    for (const list_window::Key& key : row.keys) {
      if (!key.Empty()) keys << QtKey(key);
    }
    action->setShortcuts(keys);
    // Window-wide, so the keys work whether the table or the toolbar has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    if (!keys.isEmpty()) {
      // The tooltip names the first key only, for example "caption (Ctrl+V)".
      action->setToolTip(FromUtf8Text(row.caption) + QStringLiteral(" (") +
                         keys.first().toString(QKeySequence::NativeText) + u')');
    }
    action->setCheckable(row.checkable);
    addAction(action);
    if (row.checkable) {
      // Checkable rows report through toggled, and WatchClipboard is the only one acted on; the
      // others answer through triggered.
      connect(action, &QAction::toggled, this, [this, which = row.action](bool on) {
        if (which == list_window::Action::WatchClipboard) WatchClipboard(on);
      });
    } else {
      connect(action, &QAction::triggered, this, [this, which = row.action] { Do(which); });
    }
  }
  // This runs after the connect above, so a change here reaches WatchClipboard, which returns at
  // once because the setting already matches.
  Action("watchClipboard")->setChecked(session_.Settings().watchClipboard);
}

void ListWindow::Do(list_window::Action action) {
  using list_window::Action;
  switch (action) {
    case Action::Add: OpenAddDialog(); return;
    // Each action acts on the rows selected at that moment; with nothing selected, an empty id
    // list is passed.
    case Action::StartPause: StartOrPauseSongs(session_.List(), SelectedIds()); return;
    case Action::Start: StartSongs(session_.List(), SelectedIds()); return;
    case Action::Pause: session_.List().Pause(SelectedIds()); return;
    case Action::Retry: session_.List().Retry(SelectedIds()); return;
    case Action::DownloadAgain: session_.List().DownloadAgain(SelectedIds()); return;
    case Action::Remove: session_.List().Remove(SelectedIds()); return;
    case Action::OpenFile: OpenFiles(); return;
    case Action::OpenFolder: OpenFolders(); return;
    case Action::ExportToCarStick: OpenCarExport(); return;
    case Action::RetryAllFailed: session_.List().RetryAllFailed(); return;
    case Action::ClearFinished: session_.List().ClearFinished(); return;
    case Action::Settings: OpenSettings(); return;
    // Unreachable from the actions, since BuildActions connects checkable rows through toggled
    // rather than triggered.
    case Action::WatchClipboard: return;  // a toggle: WatchClipboard
    case Action::Paste:
      if (const QClipboard* clipboard = QGuiApplication::clipboard()) AddText(clipboard->text());
      return;
    case Action::SelectAll: table_->selectAll(); return;
  }
}

QAction* ListWindow::Action(std::string_view name) const {
  // Only direct children are searched, and an unknown name gives nullptr.
  return findChild<QAction*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                             Qt::FindDirectChildrenOnly);
}

void ListWindow::ShowList(std::optional<SongId> select) {
  Refresh();
  if (select) Select({*select});
  show();
  raise();
  activateWindow();
}

void ListWindow::ShowBeside(std::optional<SongId> select) {
  Refresh();
  if (select) Select({*select});
  // The active window is taken before showing, so that activation can be handed back to it
  // afterwards.
  QWidget* const active = QApplication::activeWindow();
  if (!isVisible()) {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    // The attribute is cleared again so that a later ShowList does activate the window.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // A platform that activates every window it shows says so in an event
    // of its own; once it is in, the activation goes back to the window
    // that had it, and that window's focus with it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (active != nullptr && active != this && QApplication::activeWindow() == this) active->activateWindow();
  }
  // A window that is already visible is only raised, and its activation is left alone.
  raise();
}

void ListWindow::Refresh() {
  session_.ChangeSeen();
  // The selected ids are taken before the model resets, because the reset loses them.
  const std::vector<SongId> selected = SelectedIds();
  const int rowsBefore = model_->rowCount();
  model_->Refresh(session_.List().Snapshot());
  // A reset forgets the selection; the same songs are selected again.
  if (rowsBefore != model_->rowCount() || SelectedIds() != selected) Select(selected);
  ShowStatus();
}

void ListWindow::ShowStatus() {
  QString status = FromUtf8Text(StatusLineText(session_.List().Counts()));
  // The parts are separated by four spaces: the counts, then the last add's words, then the
  // export's words.
  if (!lastAdd_.isEmpty()) status += QStringLiteral("    ") + lastAdd_;
  if (!carNews_.isEmpty()) status += QStringLiteral("    ") + carNews_;
  status_->setText(status);
}

std::vector<SongId> ListWindow::SelectedIds() const {
  std::vector<SongId> ids;
  for (const Song& song : SelectedSongs()) ids.push_back(song.id);
  return ids;
}

std::vector<Song> ListWindow::SelectedSongs() const {
  std::vector<Song> songs;
  QModelIndexList rows = table_->selectionModel()->selectedRows();
  // selectedRows comes back in the order the rows were picked; sorting by row makes the result
  // follow the table's order.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& row : rows) {
    // Rows the model has no song for are skipped.
    if (const Song* song = model_->SongAt(row.row())) songs.push_back(*song);
  }
  return songs;
}

void ListWindow::Select(const std::vector<SongId>& ids) {
  QItemSelection selection;
  for (int row = 0; row < model_->rowCount(); ++row) {
    // A linear search per row, so the cost is rows times ids; ids missing from the model are
    // ignored.
    if (std::find(ids.begin(), ids.end(), model_->SongAt(row)->id) == ids.end()) continue;
    selection.select(model_->index(row, 0), model_->index(row, ListModel::ColumnCount - 1));
  }
  // ClearAndSelect replaces any earlier selection, and an empty id list clears it altogether.
  table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (!selection.isEmpty()) table_->scrollTo(selection.indexes().first());
}

AddResult ListWindow::AddText(const QString& text) {
  AddResult result = session_.List().AddText(text.toStdString());
  // Each add replaces the previous add's words in the status line.
  lastAdd_ = FromUtf8Text(AddResultText(result));
  Refresh();
  // Only the songs just added end up selected.
  Select(result.added);
  return result;
}

void ListWindow::OpenAddDialog() {
  // The chooser is handed to the dialog, so that a replacement set through SetTextFileChooser is
  // used.
  auto* dialog = new AddLinksDialog(chooseTextFile_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] { AddOrOfferPage(dialog->Text()); });
  dialog->open();
}

// One address may be a page of many songs (an album, a ranking): it is
// read on a thread of its own, the window going on meanwhile, and its songs
// offered. Several addresses, or a page of one song, are added as they are.
void ListWindow::AddOrOfferPage(const QString& text) {
  // With no page check to run, the text is added straight away, on this thread.
  std::optional<PageSongsRequest> request = PageCheckOfAddedText(text.toStdString());
  if (!request) {
    AddText(text);
    return;
  }
  // The site is copied out before the request is moved into the check.
  const SongSite songSite = request->site;
  // The checks end, waited for, before the window does; an answer posted
  // to a window that has gone is dropped with it.
  pageChecks_.Start(std::move(*request),
                    [this, songSite, text](std::optional<PageSongs> many) {
                      // The answer can arrive on the check's thread, so it is posted to the
                      // window's thread, where the list and the widgets are touched; an empty
                      // answer adds the original text as typed.
                      QMetaObject::invokeMethod(
                          this,
                          [this, songSite, text, many = std::move(many)] {
                            if (many) {
                              OfferPageSongs(many->songs, songSite);
                            } else {
                              AddText(text);
                            }
                          },
                          Qt::QueuedConnection);
                    });
}

void ListWindow::OfferPageSongs(const std::vector<FoundSong>& songs, SongSite site) {
  auto* dialog = new PageSongsDialog(songs, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The songs are copied into the lambda because the dialog is answered later, after the caller's
  // vector may be gone.
  connect(dialog, &QDialog::accepted, this, [this, dialog, songs, site] {
    std::vector<SongId> added;
    for (ResolvedSong& song : TickedSongs(songs, dialog->Ticked(), site)) {
      // Only the songs for which the list returns an id are counted as added and selected.
      if (const auto id = session_.List().AddResolved(std::move(song))) added.push_back(*id);
    }
    Refresh();
    Select(added);
  });
  dialog->open();
}

void ListWindow::OpenFiles() {
  for (const Song& song : SelectedSongs()) {
    // Only finished songs that have a file are opened; any other selected song is passed over
    // without a word.
    if (song.state == SongState::Done && !song.file.empty()) open_(QUrl::fromLocalFile(FromPath(song.file)));
  }
}

void ListWindow::OpenFolders() {
  // A set, so that several songs in one folder open it only once.
  std::set<std::filesystem::path> folders;
  for (const Song& song : SelectedSongs()) folders.insert(FolderOf(song));
  // With nothing selected, the settings' download folder is opened instead.
  if (folders.empty()) folders.insert(session_.Settings().folder);
  for (const std::filesystem::path& folder : folders) {
    if (!folder.empty()) open_(QUrl::fromLocalFile(FromPath(folder)));
  }
}

void ListWindow::OpenSettings() {
  auto* dialog = new ListSettingsDialog(session_.Settings(), session_.CanFinish(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    const Failure failure = session_.ApplySettings(dialog->Chosen());
    // The clipboard action is re-checked from the stored settings; its toggled signal reaches
    // WatchClipboard, which then finds the setting unchanged and does nothing.
    Action("watchClipboard")->setChecked(session_.Settings().watchClipboard);
    if (failure) presentNotice_({QString::fromStdString(*failure), windowTitle(), QMessageBox::Warning});
  });
  dialog->open();
}

void ListWindow::OpenCarExport() {
  // One export at a time: the cancel button stands for the one running.
  if (carRun_) return;
  // The sources come from the current snapshot and the selection at the moment the dialog opens.
  std::vector<CarSource> sources = CarSourcesOfList(session_.List().Snapshot(), SelectedIds());
  if (sources.empty()) {
    presentNotice_({FromUtf8Text(car_export_texts::kNoSongs), windowTitle(), QMessageBox::Information});
    return;
  }
  auto* dialog = new CarExportDialog(sources.size(), findCarSticks_(), session_.Settings().car, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog, sources = std::move(sources)]() mutable {
    // If Chosen gives nothing, no export starts.
    if (const std::optional<CarExportChoice> choice = dialog->Chosen()) StartCarExport(*choice, std::move(sources));
  });
  dialog->open();
}

void ListWindow::StartCarExport(const CarExportChoice& choice, std::vector<CarSource> sources) {
  // Two export dialogs can be open together; once the first one has started its run, the second
  // one's accept is ignored here.
  if (carRun_) return;
  // Said before anything is written: the export waits until it is read.
  if (const std::optional<std::string> warning = CarDestinationWarning(choice.destination)) {
    presentNotice_({FromUtf8Text(*warning), windowTitle(), QMessageBox::Warning});
  }
  // The choices are offered again next time; a settings file that cannot
  // be written costs only that.
  ListSettings settings = session_.Settings();
  settings.car = choice.settings;
  // The choices are stored before the run starts, so even a failed export keeps them for next
  // time.
  if (const Failure failure = session_.ApplySettings(settings)) {
    presentNotice_({QString::fromStdString(*failure), windowTitle(), QMessageBox::Warning});
  }
  carDestination_ = choice.destination;
  carRun_ = std::make_unique<CarExportRun>(choice.destination, choice.shown, std::move(sources), choice.settings, [this] {
    // Many changes between two looks of the window's thread make one.
    if (!carChangePosted_.exchange(true)) {
      QMetaObject::invokeMethod(this, &ListWindow::CarExportChanged, Qt::QueuedConnection);
    }
  });
  Action("exportToCarStick")->setEnabled(false);
  cancelCarExport_->show();
  // Called at once, so the first progress appears without waiting for the run's first change.
  CarExportChanged();
}

void ListWindow::CarExportChanged() {
  // Cleared before the progress is read, so that a change arriving during this read is posted
  // again rather than lost.
  carChangePosted_ = false;
  if (!carRun_) return;
  const CarExportProgress progress = carRun_->Progress();
  if (!progress.finished) {
    carNews_ = FromUtf8Text(CarProgressText(progress));
    ShowStatus();
    return;
  }
  // A finished run without an outcome is treated as a default outcome.
  const CarExportOutcome outcome = carRun_->Outcome().value_or(CarExportOutcome{});
  // Resetting waits for the run's thread to end, as the destructor relies on, before the button
  // and the action come back.
  carRun_.reset();
  cancelCarExport_->hide();
  Action("exportToCarStick")->setEnabled(true);
  carNews_ = FromUtf8Text(outcome.text);
  ShowStatus();
  // A failure always gets a box; success gets a desktop notice only if there is a notifier, the
  // window is not active and the export was not cancelled.
  if (outcome.failed) {
    presentNotice_({carNews_, windowTitle(), QMessageBox::Warning});
  } else if (notifier_ != nullptr && !isActiveWindow() && !outcome.cancelled) {
    notifier_->Notify(carNews_, FromPath(carDestination_));
  }
}

void ListWindow::WatchClipboard(bool on) {
  // An unchanged value writes nothing; this is what the programmatic setChecked calls rely on.
  if (session_.Settings().watchClipboard == on) return;
  ListSettings settings = session_.Settings();
  settings.watchClipboard = on;
  if (const Failure failure = session_.ApplySettings(settings)) {
    presentNotice_({QString::fromStdString(*failure), windowTitle(), QMessageBox::Warning});
  }
}

void ListWindow::ClipboardChanged() {
  if (!session_.Settings().watchClipboard) return;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  std::string text;
  // watched_ lasts as long as the window, so an address is added only once, even if it is later
  // removed from the list and copied again.
  for (const std::string& address : AddressesInText(clipboard->text().toStdString()).addresses) {
    // Only play pages of the sites: an address of anything else copied
    // while the list watches is none of its business.
    if (!SiteOfAddress(address) || !watched_.insert(SongAddressKey(address)).second) continue;
    text += address + '\n';
  }
  // All the new addresses go into the list as one text, one per line, so there is a single add and
  // a single status update.
  if (!text.empty()) AddText(QString::fromStdString(text));
}

void ListWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
}

void ListWindow::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  QString text;
  if (data->hasUrls()) {
    for (const QUrl& url : data->urls()) {
      // Each URL, or each text file's contents, ends with a newline, so the addresses of several
      // dropped items stay apart.
      text += (IsTextFile(url) ? TextFileContents(url.toLocalFile()) : url.toString()) + u'\n';
    }
  } else {
    text = data->text();
  }
  event->acceptProposedAction();
  AddText(text);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event) {
  // The table's viewport takes drops first; they are the window's.
  if (watched == table_->viewport()) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData()->hasUrls() || drag->mimeData()->hasText()) drag->acceptProposedAction();
      // Drags over the viewport are consumed even when not accepted, so the view's own drag
      // handling never runs.
      return true;
    }
    if (event->type() == QEvent::Drop) {
      // Drops on the table go through the same path as drops on the window.
      dropEvent(static_cast<QDropEvent*>(event));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ListWindow::ShowRowMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("rowMenu"));
  // Groups run from 1 to kMenuGroups with a separator between them; an action whose group lies
  // outside that range stays out of the menu.
  for (int group = 1; group <= list_window::kMenuGroups; ++group) {
    if (group > 1) menu.addSeparator();
    for (const list_window::ActionRow& row : list_window::kActions) {
      // These are the toolbar's own QAction objects, so an action disabled during an export
      // appears disabled here too.
      if (row.menuGroup == group) menu.addAction(Action(row.name));
    }
  }
  menu.exec(table_->viewport()->mapToGlobal(at));
}

void ListWindow::AllEnded(std::size_t done, std::size_t failed) {
  // The table is refreshed in every case; only the desktop notice depends on a notifier and on the
  // window not being active.
  Refresh();
  if (notifier_ == nullptr || isActiveWindow()) return;
  notifier_->Notify(FromUtf8Text(AllEndedText(done, failed)), FromPath(session_.Settings().folder));
}

}  // namespace tunelark
