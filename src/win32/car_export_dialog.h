// "导出到U盘": where the finished songs go (a stick found, or any folder,
// typed or picked in the folder browser), the bit rate and the names from
// the export's tables, and whether the loudness is evened out.
#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "car_stick/car_settings.h"
#include "car_stick/car_sticks.h"

namespace tunelark::win32 {

// The dialog's controls, as the tests find them.
inline constexpr int kCarDestinationId = 120;
inline constexpr int kCarBitRateId = 121;
inline constexpr int kCarNamesId = 122;
inline constexpr int kCarEvenLoudnessId = 123;

struct CarExportAnswer {
  std::filesystem::path destination;
  std::string shown;  // UTF-8: the destination as the user knows it
  CarSettings settings;
};

// Nothing when cancelled. `songs`: how many finished songs go; `last`: the
// choices of the last export, offered first.
std::optional<CarExportAnswer> AskForCarExport(HWND owner, std::size_t songs, const std::vector<CarStick>& sticks,
                                               const CarSettings& last);

}  // namespace tunelark::win32
