#include "ui/save_path_chooser.h"

#include <QFileDialog>

#include "save/save_texts.h"
#include "ui/edge_text.h"

namespace tunelark {

QString ChooseSavePathWithDialog(QWidget* parent, const QString& proposed) {
  return QFileDialog::getSaveFileName(parent, FromProgramText(save::kMenuItem), proposed);
}

}  // namespace tunelark
