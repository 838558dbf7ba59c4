// The download list's settings: the folder songs go to, how many songs
// download at once, and clipboard watching.
#pragma once

#include <QDialog>

#include "download_list/list_settings.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace tunelark {

class ListSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  ListSettingsDialog(const ListSettings& settings, QWidget* parent);

  // What the dialog shows now, the rest as it was given.
  ListSettings Chosen() const;

 private:
  void ChooseFolder();

  ListSettings given_;
  QLineEdit* folder_ = nullptr;
  QSpinBox* songsAtOnce_ = nullptr;
  QCheckBox* watchClipboard_ = nullptr;
};

}  // namespace tunelark
