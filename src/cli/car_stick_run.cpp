/*
 * Turns a car-stick export or sort into console output and an exit status. RunCarStick collects
 * the named songs and folders, then hands them to RunCarStickExport, which can also be called
 * directly with sources already at hand. The export drives ExportToCarStick through
 * ConsoleCarEvents, which writes each song's record (from FormatCarRecord) to standard output and
 * progress and warnings to standard error. One mutex keeps those writes from interleaving.
 * RunCarSort sorts a stick in place and prints the counts it returns.
 */
#include "cli/car_stick_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <variant>

#include "audio/car_song_audio.h"
#include "car_stick/car_song_job.h"
#include "car_stick/car_sort.h"
#include "cli/cli_run.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

// Failed, and any value outside the listed cases, falls through to "failed".
const char* ActionName(CarSongReport::Action action) {
  switch (action) {
    case CarSongReport::Action::Copied: return "copied";
    case CarSongReport::Action::Encoded: return "encoded";
    case CarSongReport::Action::AlreadyThere: return "already there";
    case CarSongReport::Action::Failed: break;
  }
  return "failed";
}

// Gives one decimal and the unit, e.g. -14.04 with "LUFS" gives "-14.0 LUFS"; snprintf truncates
// anything past the 32-byte buffer.
std::string Decibels(double value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, unit);
  return text;
}

// The progress of the whole export on standard error, and the warnings.
class ConsoleCarEvents final : public CarExportEvents {
 public:
  // Keeps references to both streams, so they must outlive the object.
  ConsoleCarEvents(bool json, ProgressStyle style, std::ostream& out, std::ostream& err)
      : json_(json), style_(style), out_(out), err_(err) {}

  void Warning(const std::string& text) override {
    std::lock_guard lock(mutex_);
    err_ << "tunelark-cli: warning: " << text << '\n' << std::flush;
  }
  // Any in-place progress line is erased first, so the record and the counter line start at column
  // 0; the counter line is left out only with ProgressStyle::None.
  void SongDone(std::size_t done, std::size_t total, const CarSongReport& report) override {
    std::lock_guard lock(mutex_);
    ClearLine();
    out_ << FormatCarRecord(report, json_) << std::flush;
    if (report.action == CarSongReport::Action::Failed) {
      err_ << "tunelark-cli: " << PathUtf8(report.source) << ": " << report.failure << '\n';
    }
    if (style_ != ProgressStyle::None) err_ << "[" << done << "/" << total << "] " << report.stickFile << '\n';
    err_ << std::flush;
  }
  // Returns before taking the lock unless the style is InPlace, and redraws at most every 200 ms.
  // A share of 0.4567 shows as " 45.7%".
  void Working(double share) override {
    if (style_ != ProgressStyle::InPlace) return;
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (now - shown_ < std::chrono::milliseconds(200)) return;
    shown_ = now;
    char text[32];
    std::snprintf(text, sizeof text, "\rexporting %5.1f%%", share * 100);
    err_ << text << std::flush;
    drawn_ = true;
  }

 private:
  // A carriage return followed by the ANSI erase-to-end-of-line sequence wipes the drawn
  // percentage; nothing is written when nothing was drawn.
  void ClearLine() {
    if (!drawn_) return;
    err_ << "\r\x1b[K";
    drawn_ = false;
  }

  bool json_;
  ProgressStyle style_;
  std::ostream& out_;
  std::ostream& err_;
  std::mutex mutex_;
  // Starts at the clock's epoch, so the first Working call always draws.
  std::chrono::steady_clock::time_point shown_{};
  bool drawn_ = false;
};

}  // namespace

// The JSON record always has "loudness" and "gain" keys, null when unknown, and "error" only for a
// failed song. It is dumped compactly on one line, with invalid UTF-8 replaced rather than thrown
// on.
std::string FormatCarRecord(const CarSongReport& report, bool json) {
  if (json) {
    nlohmann::json record = {{"source", PathUtf8(report.source)},
                             {"file", report.stickFile},
                             {"action", ActionName(report.action)},
                             {"loudness", nullptr},
                             {"gain", nullptr}};
    if (report.loudness) record["loudness"] = *report.loudness;
    if (report.gain) record["gain"] = *report.gain;
    if (report.action == CarSongReport::Action::Failed) record["error"] = report.failure;
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  }
  // A song with loudness -9.2 and gain -4.8 prints as "encoded: NAME (-9.2 LUFS, gain -4.8 dB)";
  // with only a gain the bracket opens before "gain".
  std::string line = std::string(ActionName(report.action)) + ": " + report.stickFile;
  if (report.loudness) line += " (" + Decibels(*report.loudness, "LUFS");
  if (report.gain) line += std::string(report.loudness ? ", " : " (") + "gain " + Decibels(*report.gain, "dB");
  if (report.loudness || report.gain) line += ")";
  return line + '\n';
}

// A collection error and an empty song list are both usage errors, reported before any export work
// starts.
int RunCarStick(const CarStickOptions& options, const std::vector<std::string>& named, bool json, ProgressStyle style,
                std::ostream& out, std::ostream& err) {
  auto collected = CollectCarSources(named);
  if (const auto* reason = std::get_if<std::string>(&collected)) {
    err << "tunelark-cli: " << *reason << '\n' << std::flush;
    return kExitUsageError;
  }
  const auto& sources = std::get<std::vector<CarSource>>(collected);
  if (sources.empty()) {
    err << "tunelark-cli: no songs to export (try --help)\n" << std::flush;
    return kExitUsageError;
  }
  return RunCarStickExport(options, sources, json, style, out, err);
}

int RunCarStickExport(const CarStickOptions& options, const std::vector<CarSource>& sources, bool json,
                      ProgressStyle style, std::ostream& out, std::ostream& err) {
  // The audio module is loaded only for songs that need it: its libraries
  // take longer to load than a few songs take to copy.
  const auto needsModule = [&](const CarSource& source) { return MayNeedAudioModule(source, options.settings); };
  // Checked once, before any song is exported, so a build without the audio module fails as a
  // usage error instead of song by song.
  if (std::any_of(sources.begin(), sources.end(), needsModule) && !CarSongsAvailable()) {
    err << "tunelark-cli: --car-stick is not available in this build (try --help)\n" << std::flush;
    return kExitUsageError;
  }
  ConsoleCarEvents events(json, style, out, err);
  // options.destination must hold a value here.
  const CarExportResult result = ExportToCarStick(Utf8Path(*options.destination), sources, options.settings, events);
  // A failure of the export as a whole skips the summary line.
  if (result.failure) {
    err << "tunelark-cli: " << *result.failure << '\n' << std::flush;
    return kExitSomeUnresolved;
  }
  err << "tunelark-cli: exported " << result.exported << " of " << sources.size() << " songs to "
      << *options.destination << '\n' << std::flush;
  // Any failed song or a cancelled run gives the "some unresolved" status.
  return result.failed == 0 && !result.cancelled ? kExitAllResolved : kExitSomeUnresolved;
}

// options.sortFolder must hold a value; a sort failure prints only its reason.
int RunCarSort(const CarStickOptions& options, bool json, std::ostream& out, std::ostream& err) {
  const CarSortResult result = SortCarStick(Utf8Path(*options.sortFolder));
  if (result.failure) {
    err << "tunelark-cli: " << *result.failure << '\n' << std::flush;
    return kExitSomeUnresolved;
  }
  if (json) {
    out << nlohmann::json{{"folders", result.folders}, {"entries", result.entries}}.dump() << '\n';
  } else {
    out << "sorted " << result.entries << " entries in " << result.folders << " folders\n";
  }
  out << std::flush;
  return kExitAllResolved;
}

}  // namespace tunelark
