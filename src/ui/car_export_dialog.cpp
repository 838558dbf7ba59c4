// The export dialog: its lists built from the choices both windows share.
#include "ui/car_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "car_stick/car_export_choices.h"
#include "car_stick/car_export_texts.h"
#include "download_list/list_window_texts.h"
#include "text/utf8_path.h"
#include "ui/edge_text.h"

namespace tunelark {
namespace {

// The destination list's items hold the folder; the last item, "其他文件夹…",
// holds none and asks for one.
constexpr int kFolderRole = Qt::UserRole;
// Holds the destination as the user knows it, which Chosen() copies into CarExportChoice::shown: a
// stick's label, or a picked folder's own path.
constexpr int kShownRole = Qt::UserRole + 1;

// The default chooser, opened in the home folder; SetFolderChooser replaces it.
QString ChooseFolderWithDialog(QWidget* parent) {
  return QFileDialog::getExistingDirectory(parent, FromUtf8Text(car_export_texts::kOtherFolder), QDir::homePath());
}

}  // namespace

CarExportDialog::CarExportDialog(std::size_t songs, std::vector<CarStick> sticks, const CarSettings& last,
                                 QWidget* parent)
    : QDialog(parent), sticks_(std::move(sticks)), chooseFolder_(ChooseFolderWithDialog) {
  setObjectName(QStringLiteral("carExport"));
  setWindowTitle(FromUtf8Text(list_window::DialogTitle(list_window::kExportToCarStick)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(FromUtf8Text(car_export_texts::kSongsPrefix) + QString::number(songs) +
                                   FromUtf8Text(car_export_texts::kSongsSuffix),
                               this));

  auto* form = new QFormLayout;
  destination_ = new QComboBox(this);
  destination_->setObjectName(QStringLiteral("destination"));
  for (const CarStick& stick : sticks_) {
    destination_->addItem(FromUtf8Text(CarStickCaption(stick)));
    // Item i of the list is sticks_[i]; its folder and its label sit in the two data roles.
    destination_->setItemData(destination_->count() - 1, FromPath(stick.folder), kFolderRole);
    destination_->setItemData(destination_->count() - 1, FromUtf8Text(stick.label), kShownRole);
  }
  // Added last and with no folder data, so Chosen() gives nothing while it is current and
  // DestinationPicked takes the last index as a request for a folder.
  destination_->addItem(FromUtf8Text(car_export_texts::kOtherFolder));
  form->addRow(FromUtf8Text(car_export_texts::kDestination), destination_);

  bitRate_ = new QComboBox(this);
  bitRate_->setObjectName(QStringLiteral("bitRate"));
  for (const CarBitRateChoice& choice : kCarBitRateChoices) {
    bitRate_->addItem(FromUtf8Text(choice.caption), static_cast<qlonglong>(choice.bitRate));
    // The last export's bit rate is preselected; when none matches, the first item stays current,
    // since QComboBox makes its first added item current.
    if (choice.bitRate == last.bitRate) bitRate_->setCurrentIndex(bitRate_->count() - 1);
  }
  form->addRow(FromUtf8Text(car_export_texts::kBitRate), bitRate_);

  names_ = new QComboBox(this);
  names_->setObjectName(QStringLiteral("names"));
  for (const CarNamesChoice& choice : kCarNamesChoices) {
    names_->addItem(FromUtf8Text(choice.caption));
    if (choice.names == last.names) names_->setCurrentIndex(names_->count() - 1);
  }
  form->addRow(FromUtf8Text(car_export_texts::kNames), names_);

  evenLoudness_ = new QCheckBox(FromUtf8Text(car_export_texts::kEvenLoudness), this);
  evenLoudness_->setObjectName(QStringLiteral("evenLoudness"));
  evenLoudness_->setChecked(last.loudness.has_value());
  form->addRow(QString(), evenLoudness_);
  layout->addLayout(form);

  if (sticks_.empty()) layout->addWidget(new QLabel(FromUtf8Text(car_export_texts::kNoSticks), this));

  // Qt's own Chinese words for OK and Cancel, from the loaded translation.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(destination_, &QComboBox::activated, this, &CarExportDialog::DestinationPicked);
  // With no sticks, the current item is the other-folder one, which holds no folder, so OK starts
  // disabled.
  ok_->setEnabled(Chosen().has_value());
}

// Connected to activated, so it runs on the user's picks and not on the setCurrentIndex calls
// below.
void CarExportDialog::DestinationPicked(int index) {
  if (index != destination_->count() - 1) {
    // Kept so that a cancelled folder request can return here; with no sticks the starting 0 is
    // the other-folder item itself.
    lastDestination_ = index;
    return;
  }
  // A missing chooser acts like a cancelled dialog.
  const QString folder = chooseFolder_ ? chooseFolder_(this) : QString();
  if (folder.isEmpty()) {
    // Nothing chosen: back to where it was.
    destination_->setCurrentIndex(lastDestination_);
    return;
  }
  AddFolder(folder);
}

void CarExportDialog::AddFolder(const QString& folder) {
  // The folder goes just before the other-folder item, which stays last: with two sticks it lands
  // at index 2 and the other-folder item moves to 3.
  const int at = destination_->count() - 1;
  destination_->insertItem(at, folder);
  destination_->setItemData(at, folder, kFolderRole);
  destination_->setItemData(at, folder, kShownRole);
  destination_->setCurrentIndex(at);
  lastDestination_ = at;
  ok_->setEnabled(true);
}

std::optional<CarExportChoice> CarExportDialog::Chosen() const {
  const QVariant folder = destination_->currentData(kFolderRole);
  // Only the other-folder item lacks kFolderRole data, so its QVariant is invalid.
  if (!folder.isValid()) return std::nullopt;
  CarExportChoice choice;
  // toStdString gives UTF-8, which Utf8Path expects, so non-ASCII folder names reach the path
  // intact.
  choice.destination = Utf8Path(folder.toString().toStdString());
  choice.shown = destination_->currentData(kShownRole).toString().toStdString();
  // std::max turns a current index of -1 into 0; the items were added in kCarBitRateChoices'
  // order, so the index picks the matching entry.
  choice.settings.bitRate = kCarBitRateChoices[std::max(0, bitRate_->currentIndex())].bitRate;
  choice.settings.names = kCarNamesChoices[std::max(0, names_->currentIndex())].names;
  // The box records only on or off: a checked box always means kDefaultCarLoudness, whatever level
  // the last settings held.
  choice.settings.loudness = evenLoudness_->isChecked() ? std::optional<double>(kDefaultCarLoudness) : std::nullopt;
  return choice;
}

}  // namespace tunelark
