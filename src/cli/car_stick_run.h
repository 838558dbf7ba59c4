// The command line's export to a car stick and its sort: a record a song
// on standard output, progress and warnings on standard error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "car_stick/car_export.h"
#include "cli/car_stick_options.h"
#include "cli/progress_line.h"

namespace tunelark {

// The record of one song: -j's JSON object, or a plain line.
std::string FormatCarRecord(const CarSongReport& report, bool json);

// Exports the songs and folders `named` (UTF-8); the exit status.
int RunCarStick(const CarStickOptions& options, const std::vector<std::string>& named, bool json, ProgressStyle style,
                std::ostream& out, std::ostream& err);

// Exports `sources`, songs already at hand such as this run's downloads;
// the exit status.
int RunCarStickExport(const CarStickOptions& options, const std::vector<CarSource>& sources, bool json,
                      ProgressStyle style, std::ostream& out, std::ostream& err);

// Sorts the stick at options.sortFolder; the exit status.
int RunCarSort(const CarStickOptions& options, bool json, std::ostream& out, std::ostream& err);

}  // namespace tunelark
