// The command line of tunelark-cli, parsed and checked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/car_stick_options.h"
#include "cli/finish_options.h"
#include "cli/playlist_items.h"
#include "download/download_limits.h"
#include "resolver/song_site.h"
#include "song/output_template.h"

namespace tunelark {

inline constexpr std::size_t kDefaultJobs = 4;
inline constexpr int kDefaultRetries = 2;

enum class ProgressChoice {
  WhenTerminal,  // drawn in place while standard error is a terminal
  Lines,         // --newline
  None,          // --no-progress
};

struct DownloadOptions {
  bool enabled = false;                   // -d
  std::string folder = ".";               // -P, UTF-8
  std::string outputTemplate{kDefaultOutputTemplate};
  bool resume = true;                     // off with --no-continue
  bool overwrite = false;                 // --force-overwrites
  std::optional<std::string> archive;     // --download-archive
  bool embedMetadata = false;
  AudioRequest finish;                  // -x, --replaygain and what goes with them
  int retries = kDefaultDownloadRetries;  // --retries, when given, counts here too
  ProgressChoice progress = ProgressChoice::WhenTerminal;
};

struct CliOptions {
  std::optional<SongSite> site;  // from --site; absent when the host of each address decides
  bool getTitle = false;
  bool getUrl = false;
  bool json = false;
  bool aria2 = false;
  bool listSites = false;
  bool genericFallback = false;  // a known site's page without audio goes to the generic finder
  bool allSongs = false;  // every song of each page, not the page's one song
  std::optional<PlaylistItems> playlistItems;  // -I: those of the songs taken; absent: all
  bool verbose = false;
  std::size_t jobs = kDefaultJobs;  // addresses resolved at once
  int retries = kDefaultRetries;    // further tries of a fetch that received nothing
  std::optional<int> socketTimeoutSeconds;  // absent: the fetch's own
  std::optional<std::string> proxy;         // absent: the environment decides; empty: direct
  std::optional<std::string> batchFile;  // "-" for standard input
  std::vector<std::string> addresses;    // as given, in order
  DownloadOptions download;
  CarStickOptions carStick;  // the positional arguments are its sources
};

struct ParsedCommandLine {
  enum class Outcome {
    Run,         // `options` holds what to do
    ShowText,    // --help or --version: print `text` to standard output, exit 0
    UsageError,  // `text` is the one-line reason
  };
  Outcome outcome = Outcome::Run;
  CliOptions options;
  std::string text;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace tunelark
