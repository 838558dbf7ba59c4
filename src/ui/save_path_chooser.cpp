#include "ui/save_path_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "save/save_texts.h"
#include "ui/edge_text.h"

namespace tunelark {

QString ChooseSavePathWithDialog(QWidget* parent, const QString& proposed) {
  return QFileDialog::getSaveFileName(parent, FromProgramText(save::kMenuItem), proposed);
}

QString MusicFolder() {
  const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  return music.isEmpty() ? QDir::homePath() : music;
}

}  // namespace tunelark
