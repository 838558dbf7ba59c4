/*
 * Wraps QFileDialog::getSaveFileName, joining the types with ";;". The selected-filter pointer is
 * passed only when there are types, so with none the dialog offers no choice and type is left
 * untouched.
 */
#include "ui/save_path_chooser.h"

#include <QFileDialog>

#include "form/save_texts.h"
#include "ui/edge_text.h"

namespace tunelark {

QString ChooseSavePathWithDialog(QWidget* parent, const QString& proposed, const QStringList& types, int& type) {
  // value gives an empty filter for -1 or any index out of range.
  QString selected = types.value(type);
  const QString chosen =
      QFileDialog::getSaveFileName(parent, FromProgramText(save::kMenuItem), proposed, types.join(QStringLiteral(";;")),
                                   types.isEmpty() ? nullptr : &selected);
  // indexOf gives -1 when the returned filter is not one of the types.
  if (!types.isEmpty()) type = static_cast<int>(types.indexOf(selected));
  return chosen;
}

}  // namespace tunelark
