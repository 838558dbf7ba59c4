// Handing the song that Download shows to the download list: Ctrl+S and the
// first item of Download's context menu (with the save dialog), Ctrl+D and
// "加入下载列表" (without), Ctrl+L and "下载列表…", and the question on
// closing while songs download. Nothing of it is on the form.
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include "download_list/list_window_texts.h"
#include "download_list/song_row_text.h"
#include "form/save_texts.h"
#include "form/song_of_boxes.h"
#include "text/utf8_path.h"
#include "ui/edge_text.h"
#include "download_list/list_session.h"
#include "ui/list_window.h"
#include "ui/main_window.h"
#include "ui/site_list.h"

namespace tunelark {
namespace {

// The save dialog's file types, in the order of SongFormat: "原样 (*)",
// "MP3 (*.mp3)", "M4A (*.m4a)".
QStringList FormatTypes() {
  // Builds one filter per entry of list_window::kFormats, taking entry i to be SongFormat value i.
  // Keep matches every file and the others match their extension from SongFormatName. SaveSong
  // casts the chosen filter's position straight back to SongFormat, so the order here must stay
  // the enum's order.
  QStringList types;
  for (std::size_t i = 0; i < std::size(list_window::kFormats); ++i) {
    const auto format = static_cast<SongFormat>(i);
    const QString pattern = format == SongFormat::Keep
                                ? QStringLiteral("*")
                                : QStringLiteral("*.") + QString::fromUtf8(SongFormatName(format));
    types << FromUtf8Text(list_window::kFormats[i]) + QStringLiteral(" (") + pattern + u')';
  }
  return types;
}

}  // namespace

// Registers Ctrl+S, Ctrl+D and Ctrl+L, each calling its member command, and hands Download's
// context menu to ShowDownloadMenu. It needs download_ already set, which BuildForm does before
// calling this.
void MainWindow::AddSaveAction() {
  const struct {
    QKeyCombination key;
    void (MainWindow::*command)();
  } keys[] = {
      {Qt::CTRL | Qt::Key_S, &MainWindow::SaveSong},
      {Qt::CTRL | Qt::Key_D, &MainWindow::AddSongToList},
      {Qt::CTRL | Qt::Key_L, &MainWindow::ShowList},
  };
  for (const auto& key : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key.key), this);
    // With WindowShortcut the keys fire while this window is active, whichever child holds the
    // focus.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, key.command);
  }

  download_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(download_, &QLineEdit::customContextMenuRequested, this, &MainWindow::ShowDownloadMenu);
}

void MainWindow::ShowDownloadMenu(const QPoint& at) {
  // Qt's standard edit menu for Download, with the three list actions and a separator put before
  // its first entry. If the menu had no entries, value(0) is null and the actions are appended
  // instead.
  QMenu* menu = download_->createStandardContextMenu();
  menu->setObjectName(QStringLiteral("downloadMenu"));
  QAction* first = menu->actions().value(0);
  auto* save = new QAction(FromProgramText(save::kMenuItem), menu);
  auto* add = new QAction(FromUtf8Text(list_window::kAddToList), menu);
  auto* show = new QAction(FromUtf8Text(list_window::kShowList), menu);
  menu->insertActions(first, {save, add, show});
  menu->insertSeparator(first);
  // Run after the menu has closed, so the save dialog is not opened from
  // inside the menu's own loop.
  const QAction* chosen = menu->exec(download_->mapToGlobal(at));
  delete menu;
  // The window may have been closed while the menu's loop ran; closeEvent then set closed_, and no
  // command runs.
  if (closed_) return;
  if (chosen == save) SaveSong();
  if (chosen == add) AddSongToList();
  if (chosen == show) ShowList();
}

// Reads the page address, site index, title and download address from the boxes and lets
// form::SongOfBoxes build the song. When that fails, the critical notice is shown here, so callers
// only return on an empty result.
std::optional<ResolvedSong> MainWindow::ShownSong() {
  const std::string page = url_->text().toStdString();
  const std::string title = title_->text().toStdString();
  const std::string address = ToProgramText(download_->text());
  std::optional<ResolvedSong> song = form::SongOfBoxes({page, mode_->currentIndex(), title, address});
  if (!song) {
    presentNotice_({FromProgramText(save::kNoAudioAddress), FromProgramText(kDefaultNoticeTitle),
                    QMessageBox::Critical});
  }
  return song;
}

void MainWindow::PutIntoList(ResolvedSong song) {
  // Without an attached list the song is dropped silently. Otherwise it goes into the session's
  // list, and what AddResolved returns is passed to ShowBeside.
  if (list_ == nullptr) return;
  list_->ShowBeside(list_->Session().List().AddResolved(std::move(song)));
}

void MainWindow::SaveSong() {
  std::optional<ResolvedSong> song = ShownSong();
  if (!song) return;
  // The first save starts in the list's configured folder. Later saves start in the folder last
  // chosen, because saveFolder_ is no longer empty.
  if (saveFolder_.isEmpty() && list_ != nullptr) {
    saveFolder_ = FromPath(list_->Session().Settings().folder);
  }
  const std::string name = save::ProposedFileName(song->title, song->audioAddress);
  // The formats are offered only where songs can be converted.
  const bool canFinish = list_ != nullptr && list_->Session().CanFinish();
  const QStringList types = canFinish ? FormatTypes() : QStringList();
  // The dialog first selects the list's configured finish format. Without formats, type is -1 and
  // the chooser offers no choice.
  int type = canFinish ? static_cast<int>(list_->Session().Settings().finish.format) : -1;
  const QString chosen = chooseSavePath_(this, QDir(saveFolder_).filePath(QString::fromStdString(name)), types, type);
  // An empty path means the user cancelled: nothing is added and saveFolder_ keeps its old value.
  if (chosen.isEmpty()) return;
  const QFileInfo file(chosen);
  saveFolder_ = file.absolutePath();
  song->folder = Utf8Path(saveFolder_.toStdString());
  song->chosenName = file.fileName().toStdString();
  // Only an index inside the offered types sets a format. For example, with three types and a
  // returned 1, the format becomes SongFormat value 1 and NameInFormat remakes the name to match.
  // With no types, the name stays as the user typed it.
  if (type >= 0 && type < types.size()) {
    song->format = static_cast<SongFormat>(type);
    song->chosenName = PathUtf8(NameInFormat(Utf8Path(song->chosenName), *song->format));
  }
  PutIntoList(std::move(*song));
}

void MainWindow::AddSongToList() {
  if (std::optional<ResolvedSong> song = ShownSong()) PutIntoList(std::move(*song));
}

void MainWindow::ShowList() {
  if (list_ != nullptr) list_->ShowList();
}

bool MainWindow::MayClose() {
  // Closing is allowed without a list or with nothing unfinished. Otherwise the user is asked, and
  // a false answer makes closeEvent ignore the close.
  if (list_ == nullptr) return true;
  const std::size_t unfinished = list_->Session().UnfinishedCount();
  if (unfinished == 0) return true;
  return ask_({FromUtf8Text(ClosingQuestionText(unfinished)), FromProgramText(form::kTitle), QMessageBox::Question});
}

void MainWindow::SetSavePathChooser(SavePathChooser chooser) { chooseSavePath_ = std::move(chooser); }

void MainWindow::SetQuestionAsker(QuestionAsker asker) { ask_ = std::move(asker); }

}  // namespace tunelark
