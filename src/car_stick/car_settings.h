// What the user chose for an export to a car stick.
#pragma once

#include <cstddef>
#include <optional>

#include "car_stick/car_names.h"

namespace tunelark {

inline constexpr long kDefaultCarBitRate = 320000;
inline constexpr double kDefaultCarLoudness = -14.0;

struct CarSettings {
  long bitRate = kDefaultCarBitRate;               // bits a second
  std::optional<double> loudness = kDefaultCarLoudness;  // LUFS; nothing keeps the levels
  CarNames names = CarNames::Number;
  std::size_t folderSize = kDefaultCarFolderSize;
  unsigned threads = 0;  // songs made at once; 0: one a processor
};

}  // namespace tunelark
