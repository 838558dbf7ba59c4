// Saving the song that Download shows: Ctrl+S anywhere in the window and the
// first item of Download's context menu, the save dialog, the progress
// window and the notice of a failure. Nothing of it is on the form.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include "download/download.h"
#include "text/utf8_path.h"
#include "save/save_texts.h"
#include "save/song_saving.h"
#include "ui/edge_text.h"
#include "ui/main_window.h"
#include "ui/save_progress_dialog.h"

namespace tunelark {

void MainWindow::AddSaveAction() {
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, &MainWindow::SaveSong);

  download_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(download_, &QLineEdit::customContextMenuRequested, this, &MainWindow::ShowDownloadMenu);
}

void MainWindow::ShowDownloadMenu(const QPoint& at) {
  QMenu* menu = download_->createStandardContextMenu();
  menu->setObjectName(QStringLiteral("downloadMenu"));
  QAction* first = menu->actions().value(0);
  auto* save = new QAction(FromProgramText(save::kMenuItem), menu);
  menu->insertAction(first, save);
  menu->insertSeparator(first);
  // Run after the menu has closed, so the save dialog is not opened from
  // inside the menu's own loop.
  const QAction* chosen = menu->exec(download_->mapToGlobal(at));
  delete menu;
  if (chosen == save && !closed_) SaveSong();
}

void MainWindow::SaveSong() {
  const std::string address = ToProgramText(download_->text());
  if (!IsDownloadableAddress(address)) {
    presentNotice_({FromProgramText(save::kNoAudioAddress), FromProgramText(kDefaultNoticeTitle),
                    QMessageBox::Critical});
    return;
  }
  if (saveFolder_.isEmpty()) saveFolder_ = MusicFolder();
  const std::string name = save::ProposedFileName(title_->text().toStdString(), address);
  const QString chosen = chooseSavePath_(this, QDir(saveFolder_).filePath(QString::fromStdString(name)));
  if (chosen.isEmpty()) return;
  saveFolder_ = QFileInfo(chosen).absolutePath();

  save::SongSaving saving({address, ToProgramText(url_->text()), Utf8Path(chosen.toStdString())});
  SaveProgressDialog progress(saving, this);
  progress.exec();
  const DownloadResult result = saving.Result();
  if (result.outcome != DownloadOutcome::Failed || closed_) return;
  presentNotice_({FromProgramText(save::kNotSaved) + QString::fromStdString(result.reason),
                  FromProgramText(kDefaultNoticeTitle), QMessageBox::Critical});
}

void MainWindow::SetSavePathChooser(SavePathChooser chooser) { chooseSavePath_ = std::move(chooser); }

}  // namespace tunelark
