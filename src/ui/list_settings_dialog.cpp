/*
 * Builds a form from a given ListSettings: a folder line with a button that opens a folder picker,
 * a spin box for how many songs download at once, a clipboard-watching check box, and OK and
 * Cancel buttons wired to accept and reject. The dialog keeps its own copy of the given settings,
 * and Chosen writes the widgets' values over that copy. Any field the form does not show therefore
 * comes back exactly as it was given.
 */
#include "ui/list_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "download_list/list_limits.h"
#include "download_list/list_window_texts.h"
#include "text/utf8_path.h"
#include "ui/edge_text.h"

namespace tunelark {
ListSettingsDialog::ListSettingsDialog(const ListSettings& settings, QWidget* parent)
    : QDialog(parent), given_(settings) {
  setObjectName(QStringLiteral("listSettings"));
  setWindowTitle(FromUtf8Text(list_window::DialogTitle(list_window::kSettings)));
  auto* form = new QFormLayout(this);

  auto* folderRow = new QHBoxLayout;
  folder_ = new QLineEdit(FromPath(settings.folder), this);
  folder_->setObjectName(QStringLiteral("folder"));
  auto* choose = new QPushButton(FromUtf8Text(list_window::kChooseFolder), this);
  folderRow->addWidget(folder_);
  folderRow->addWidget(choose);
  form->addRow(FromUtf8Text(list_window::kFolder), folderRow);

  songsAtOnce_ = new QSpinBox(this);
  songsAtOnce_->setObjectName(QStringLiteral("songsAtOnce"));
  // QSpinBox clamps setValue to this range, so a stored value below kMinSongsAtOnce shows, and
  // comes back from Chosen, as kMinSongsAtOnce.
  songsAtOnce_->setRange(kMinSongsAtOnce, kMaxSongsAtOnce);
  songsAtOnce_->setValue(settings.songsAtOnce);
  form->addRow(FromUtf8Text(list_window::kSongsAtOnce), songsAtOnce_);

  watchClipboard_ = new QCheckBox(FromUtf8Text(list_window::kWatchClipboard), this);
  watchClipboard_->setObjectName(QStringLiteral("watchClipboard"));
  watchClipboard_->setChecked(settings.watchClipboard);
  form->addRow(watchClipboard_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(choose, &QPushButton::clicked, this, &ListSettingsDialog::ChooseFolder);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ListSettingsDialog::ChooseFolder() {
  const QString chosen = QFileDialog::getExistingDirectory(this, FromUtf8Text(list_window::kFolder), folder_->text());
  // A cancelled picker returns an empty string; the folder already typed is then kept rather than
  // cleared.
  if (!chosen.isEmpty()) folder_->setText(chosen);
}

ListSettings ListSettingsDialog::Chosen() const {
  ListSettings chosen = given_;
  // The text is trimmed so that spaces around a pasted path do not become part of it; a blank
  // field gives an empty path.
  chosen.folder = Utf8Path(folder_->text().trimmed().toStdString());
  chosen.songsAtOnce = songsAtOnce_->value();
  chosen.watchClipboard = watchClipboard_->isChecked();
  return chosen;
}

}  // namespace tunelark
