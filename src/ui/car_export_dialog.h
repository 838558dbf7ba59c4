// "导出到U盘": where the list's finished songs go (a stick found, or any
// folder) and how they are made for a car's player: bit rate, file names,
// even loudness.
#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "car_stick/car_settings.h"
#include "car_stick/car_sticks.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tunelark {

// Asks for a folder; empty when the user gave none.
using CarFolderChooser = std::function<QString(QWidget* parent)>;

struct CarExportChoice {
  std::filesystem::path destination;
  std::string shown;  // UTF-8: the destination as the user knows it
  CarSettings settings;
};

class CarExportDialog : public QDialog {
  Q_OBJECT

 public:
  // `songs` is how many go; `sticks` are offered first, then any folder;
  // `last` holds the choices the last export made.
  CarExportDialog(std::size_t songs, std::vector<CarStick> sticks, const CarSettings& last, QWidget* parent);

  void SetFolderChooser(CarFolderChooser chooser) { chooseFolder_ = std::move(chooser); }

  // Nothing while no destination is chosen.
  std::optional<CarExportChoice> Chosen() const;

 private:
  void DestinationPicked(int index);
  void AddFolder(const QString& folder);

  std::vector<CarStick> sticks_;
  QComboBox* destination_ = nullptr;
  QComboBox* bitRate_ = nullptr;
  QComboBox* names_ = nullptr;
  QCheckBox* evenLoudness_ = nullptr;
  QPushButton* ok_ = nullptr;
  int lastDestination_ = 0;
  CarFolderChooser chooseFolder_;
};

}  // namespace tunelark
