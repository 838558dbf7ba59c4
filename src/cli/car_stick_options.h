// The command line's options of the export to a car stick: where to,
// the bit rate, the loudness, the names and the folders' size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "car_stick/car_settings.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace tunelark {

struct CarStickOptions {
  std::optional<std::string> destination;  // --car-stick, UTF-8
  std::optional<std::string> sortFolder;   // --car-sort, UTF-8
  CarSettings settings;
};

// The texts the options are given as, checked once parsing is done.
struct CarStickTexts {
  std::string bitRate;
  std::string loudness;
  std::string names;
  CLI::Option* stick = nullptr;
  CLI::Option* sort = nullptr;
  CLI::Option* bitRateOption = nullptr;
  CLI::Option* loudnessOption = nullptr;
  CLI::Option* namesOption = nullptr;
  CLI::Option* folderSizeOption = nullptr;
};

void AddCarStickOptions(CLI::App& app, CarStickOptions& options, CarStickTexts& texts);

// Reads the texts into `options`; the usage reason when one is wrong.
std::optional<std::string> FinishCarStickOptions(const CarStickTexts& texts, CarStickOptions& options);

// "320", "320K", "320k" or "320000" as bits a second, from 32 to 320 kbit/s.
std::optional<long> ParseCarBitRate(std::string_view text);

}  // namespace tunelark
