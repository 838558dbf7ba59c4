/*
 * Declares the car-stick options on a CLI11 app, then turns their raw texts into CarSettings.
 * AddCarStickOptions must run before parsing: it stores the option handles in CarStickTexts.
 * FinishCarStickOptions reads those handles' counts after parsing, so only options that were given
 * are applied, and it returns the first bad value as a message. The destination, sort folder and
 * folder size are written straight into CarStickOptions.
 */
#include "cli/car_stick_options.h"

#include <CLI/CLI.hpp>

#include <charconv>


namespace tunelark {
namespace {

constexpr const char* kCarGroup = "Car stick";

}  // namespace

std::optional<long> ParseCarBitRate(std::string_view text) {
  // A trailing K or k is dropped, so "192k" and "192" read the same.
  if (!text.empty() && (text.back() == 'K' || text.back() == 'k')) text.remove_suffix(1);
  long value = 0;
  // The whole text must be consumed: "12x" stops early and fails.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Values under 1000 count as kbit/s: "192" becomes 192000 while "192000" stays as it is. "-128"
  // becomes -128000, which matches no listed rate and fails.
  if (value < 1000) value *= 1000;
  // The bit rates of MPEG-1 Layer III, which 44.1 kHz takes.
  for (const long allowed : {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}) {
    if (value == allowed * 1000) return value;
  }
  return std::nullopt;
}

void AddCarStickOptions(CLI::App& app, CarStickOptions& options, CarStickTexts& texts) {
  texts.stick = app.add_option("--car-stick", options.destination,
                               "export the SOURCE songs and folders (and those -a lists; with -d, the songs of play-page "
                               "addresses) to DEST for a car stereo: "
                               "CBR MP3 44.1 kHz, even loudness, ID3v2.3 and GBK ID3v1 tags, entries in play order")
                    ->type_name("DEST")->group(kCarGroup);
  texts.sort = app.add_option("--car-sort", options.sortFolder,
                              "put the entries of every folder under DEST into natural name order on the stick")
                   ->type_name("DEST")->group(kCarGroup);
  texts.bitRateOption = app.add_option("--car-bitrate", texts.bitRate, "the MP3's bit rate in kbit/s (default 320)")
                            ->type_name("K")->group(kCarGroup);
  texts.loudnessOption = app.add_option("--car-loudness", texts.loudness,
                                        "bring each song to LUFS, true peak at most -1 dBTP (default -14); off keeps "
                                        "the levels")
                             ->type_name("LUFS")->group(kCarGroup);
  texts.namesOption = app.add_option("--car-names", texts.names,
                                     "number (\"001 title.mp3\", default), title, or number-only (\"001.mp3\")")
                          ->type_name("STYLE")->group(kCarGroup);
  texts.folderSizeOption = app.add_option("--car-folder-size", options.settings.folderSize,
                                          "at most N songs a folder, in folders 01, 02, ... when they do not fit in "
                                          "one (default 255)")
                               ->type_name("N")->check(CLI::PositiveNumber)->group(kCarGroup);
  // CLI11 rejects a command line that gives both exporting and sorting.
  texts.stick->excludes(texts.sort);
  // The tuning options apply only to an export, so each one needs --car-stick.
  for (CLI::Option* option :
       {texts.bitRateOption, texts.loudnessOption, texts.namesOption, texts.folderSizeOption}) {
    option->needs(texts.stick);
  }
  texts.stick->option_text("DEST");
  texts.sort->option_text("DEST");
  texts.bitRateOption->option_text("K");
  // The help shows that the value may be the word off as well as a number.
  texts.loudnessOption->option_text("LUFS|off");
  texts.namesOption->option_text("STYLE");
  texts.folderSizeOption->option_text("N");
}

std::optional<std::string> FinishCarStickOptions(const CarStickTexts& texts, CarStickOptions& options) {
  CarSettings& settings = options.settings;
  // count() is zero when the option was absent, leaving the settings unchanged.
  if (texts.bitRateOption->count() > 0) {
    const auto bitRate = ParseCarBitRate(texts.bitRate);
    if (!bitRate) return "bad car bit rate '" + texts.bitRate + "'; use an MP3 bit rate from 32 to 320";
    settings.bitRate = *bitRate;
  }
  if (texts.loudnessOption->count() > 0) {
    if (texts.loudness == "off") {
      // Emptying the optional is how settings record that levels are kept.
      settings.loudness.reset();
    } else {
      double lufs = 0;
      const char* end = texts.loudness.data() + texts.loudness.size();
      const auto parsed = std::from_chars(texts.loudness.data(), end, lufs);
      // "-14dB" or "-14 " fail because text is left over; "-14" parses to -14.0 and passes the -70
      // to 0 range.
      if (parsed.ec != std::errc() || parsed.ptr != end || lufs < -70 || lufs > 0) {
        return "bad car loudness '" + texts.loudness + "'; use LUFS from -70 to 0, or off";
      }
      settings.loudness = lufs;
    }
  }
  if (texts.namesOption->count() > 0) {
    const auto names = ParseCarNames(texts.names);
    if (!names) return "bad car names '" + texts.names + "'; use number, title or number-only";
    settings.names = *names;
  }
  // Nothing returned means every given option was accepted.
  return std::nullopt;
}

}  // namespace tunelark
