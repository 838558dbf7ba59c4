// The small window that shows a song being saved, over the main window and
// modal to it: the file's name, a bar, bytes and speed, and "取消". Closing
// it in any way cancels the download.
#pragma once

#include <QDialog>

#include "save/song_saving.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tunelark {

class SaveProgressDialog : public QDialog {
  Q_OBJECT

 public:
  SaveProgressDialog(save::SongSaving& saving, QWidget* parent);

  // Cancels; the window closes once the download has stopped.
  void reject() override;

 private:
  void Refresh();

  save::SongSaving& saving_;
  QLabel* name_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* figures_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace tunelark
