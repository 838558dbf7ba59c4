// The download list's settings: the folder songs go to, how many songs
// download at once, clipboard watching, and what becomes of a downloaded
// song (its format, an even loudness).
#pragma once

#include <QDialog>

#include "download_list/list_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tunelark {

class ListSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Without `canFinish` (no finishing module), format and loudness are
  // greyed out, with the reason beside them.
  ListSettingsDialog(const ListSettings& settings, bool canFinish, QWidget* parent);

  // What the dialog shows now, the rest as it was given.
  ListSettings Chosen() const;

 private:
  void ChooseFolder();

  ListSettings given_;
  QLineEdit* folder_ = nullptr;
  QSpinBox* songsAtOnce_ = nullptr;
  QCheckBox* watchClipboard_ = nullptr;
  QComboBox* format_ = nullptr;
  QCheckBox* evenLoudness_ = nullptr;
};

}  // namespace tunelark
