// A download's progress in figures a person reads: percent, bytes and
// speed, and the time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "download/download.h"

namespace tunelark {

// " 42.0%  1.2 MiB of 2.9 MiB  512.0 KiB/s  ETA 0:03"; the parts that are not
// known yet are left out. `elapsed` is the time since the first report, and
// `startBytes` what the file held then: bytes a resume brought along say
// nothing of the speed.
std::string ProgressFigures(const DownloadProgress& progress, std::chrono::duration<double> elapsed,
                            std::uint64_t startBytes = 0);

}  // namespace tunelark
