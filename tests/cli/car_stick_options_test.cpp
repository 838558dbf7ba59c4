// The car stick's options as the command line takes them, and the record a
// song prints.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cli/car_stick_run.h"
#include "cli/cli_options.h"

namespace tunelark {
namespace {

// Puts a program name in front as argv[0], which ParseCommandLine expects before the options.
ParsedCommandLine Parse(std::vector<const char*> argv) {
  argv.insert(argv.begin(), "tunelark-cli");
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CarStickOptions, BitRatesAreThoseOfMp3) {
  struct Case {
    const char* text;
    std::optional<long> bitRate;
  } cases[] = {{"320", 320000}, {"192K", 192000}, {"128k", 128000}, {"256000", 256000}, {"32", 32000},
               {"300", std::nullopt}, {"0", std::nullopt}, {"", std::nullopt}, {"K", std::nullopt},
               {"448", std::nullopt}, {"12x", std::nullopt}};
  // Numbers under a thousand read as kbit/s, with or without a K in either case, and 256000 reads
  // as bits a second. Rates such as 300 and 448 are refused, as are empty, zero and malformed
  // text.
  for (const Case& c : cases) EXPECT_EQ(ParseCarBitRate(c.text), c.bitRate) << c.text;
}

TEST(CarStickOptions, SettingsAndTheirDefaults) {
  // With only a stick and an address given, the defaults are 320 kbit/s, -14 loudness, numbered
  // names and 255 songs a folder.
  const ParsedCommandLine defaults = Parse({"--car-stick", "/media/STICK", "songs"});
  ASSERT_EQ(defaults.outcome, ParsedCommandLine::Outcome::Run) << defaults.text;
  const CarSettings& plain = defaults.options.carStick.settings;
  EXPECT_EQ(plain.bitRate, 320000);
  EXPECT_EQ(plain.loudness, -14.0);
  EXPECT_EQ(plain.names, CarNames::Number);
  EXPECT_EQ(plain.folderSize, 255U);
  EXPECT_EQ(defaults.options.addresses, std::vector<std::string>{"songs"});

  const ParsedCommandLine chosen = Parse({"--car-stick", "S", "--car-bitrate", "192", "--car-loudness", "off",
                                          "--car-names", "number-only", "--car-folder-size", "99", "a"});
  ASSERT_EQ(chosen.outcome, ParsedCommandLine::Outcome::Run) << chosen.text;
  const CarSettings& settings = chosen.options.carStick.settings;
  EXPECT_EQ(settings.bitRate, 192000);
  // The value off leaves the loudness target empty.
  EXPECT_FALSE(settings.loudness);
  EXPECT_EQ(settings.names, CarNames::NumberOnly);
  EXPECT_EQ(settings.folderSize, 99U);
  // A negative fractional target such as -16.5 is taken as given.
  EXPECT_EQ(Parse({"--car-stick", "S", "--car-loudness", "-16.5", "a"}).options.carStick.settings.loudness, -16.5);

  // The export's progress is shown as the downloads' is, with or without -d.
  const ParsedCommandLine lines = Parse({"--car-stick", "S", "--newline", "a"});
  ASSERT_EQ(lines.outcome, ParsedCommandLine::Outcome::Run) << lines.text;
  EXPECT_EQ(lines.options.download.progress, ProgressChoice::Lines);
  // Combining -d, -P and an address with --car-stick still parses, and --no-progress sets progress
  // to None even with -d present.
  const ParsedCommandLine downloads = Parse({"--car-stick", "S", "-d", "--no-progress", "-P", "songs", "http://a"});
  ASSERT_EQ(downloads.outcome, ParsedCommandLine::Outcome::Run) << downloads.text;
  EXPECT_TRUE(downloads.options.download.enabled);
  EXPECT_EQ(downloads.options.download.progress, ProgressChoice::None);
}

TEST(CarStickOptions, WrongUsesAreRefused) {
  const std::vector<std::vector<const char*>> wrong{
      {"--car-stick", "S", "--car-loudness", "loud", "a"},
      {"--car-stick", "S", "--car-loudness", "5", "a"},
      {"--car-stick", "S", "--car-names", "short", "a"},
      {"--car-stick", "S", "--car-folder-size", "0", "a"},
      {"--car-bitrate", "128", "a"},  // without --car-stick
      {"--car-stick", "S", "-A", "a"},  // one song a page
      {"--car-sort", "T", "-d"},
      {"--newline", "a"},  // without -d or --car-stick
      {"--car-stick", "S", "--car-sort", "T"},
      {"--car-sort", "T", "a"},
  };
  for (const auto& argv : wrong) {
    // Each case must be refused at parse time, and the message shows the first two arguments to
    // tell the cases apart.
    EXPECT_EQ(Parse(argv).outcome, ParsedCommandLine::Outcome::UsageError) << argv[0] << " " << argv[1];
  }
}

TEST(CarStickRecord, JsonAndPlain) {
  CarSongReport report{"songs/1.wma", "01/001 歌.mp3", CarSongReport::Action::Encoded, -20.25, 6.25, {}};
  const auto json = nlohmann::json::parse(FormatCarRecord(report, true));
  EXPECT_EQ(json["source"], "songs/1.wma");
  EXPECT_EQ(json["file"], "01/001 歌.mp3");
  EXPECT_EQ(json["action"], "encoded");
  EXPECT_EQ(json["loudness"], -20.25);
  EXPECT_EQ(json["gain"], 6.25);
  EXPECT_FALSE(json.contains("error"));
  // The plain form keeps one decimal, so -20.25 prints as -20.2 and 6.25 as 6.2.
  EXPECT_EQ(FormatCarRecord(report, false), "encoded: 01/001 歌.mp3 (-20.2 LUFS, gain 6.2 dB)\n");

  const CarSongReport failed{"x.mp3", "002 x.mp3", CarSongReport::Action::Failed, {}, {}, "the file is not playable"};
  const auto failedJson = nlohmann::json::parse(FormatCarRecord(failed, true));
  // A failed song's missing loudness is written as JSON null and its error is given by name, while
  // the plain line holds only the action and the file.
  EXPECT_TRUE(failedJson["loudness"].is_null());
  EXPECT_EQ(failedJson["error"], "the file is not playable");
  EXPECT_EQ(FormatCarRecord(failed, false), "failed: 002 x.mp3\n");
}

}  // namespace
}  // namespace tunelark
