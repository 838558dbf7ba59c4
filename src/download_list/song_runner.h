// What the download list asks of the outside world for a song: its resolve,
// its download, and its finishing. The list schedules; a runner does the work, on the
// list's threads. The network runner is network_song_runner.h; tests put in
// one of their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "download_list/song.h"

namespace tunelark {

// Set from another thread when the song is to stop at once (paused,
// removed, or the list is closing).
using CancelFlag = std::atomic<bool>;

struct ResolveResult {
  std::string title;         // UTF-8
  std::string audioAddress;  // empty when none was found
  std::vector<SongNotice> notices;
  // Why no audio address was found, when a fetch said ("cannot download
  // ADDRESS: host not found"); UTF-8.
  std::string reason;
  bool cancelled = false;
};

struct SongDownload {
  std::string playPage;  // sent as Referer
  std::string siteKey;
  std::string title;  // UTF-8
  std::string audioAddress;
  std::filesystem::path folder;
  std::string chosenName;  // used as it is when not empty
  std::string nameTemplate;
  bool overwrite = false;
  // What becomes of the file once it is downloaded. A chosen name takes the
  // downloaded kind's extension when the song is to be converted, so that
  // the file never carries the extension of a format it is not yet in.
  SongFinish finish;
};

struct TransferProgress {
  std::filesystem::path file;  // the target file; its unfinished bytes are in FILE.part
  std::uint64_t bytes = 0;
  std::optional<std::uint64_t> total;
};

struct TransferResult {
  enum class Outcome {
    Saved,
    Kept,  // a file of that name was there and stays
    Failed,
    Cancelled,  // FILE.part keeps what arrived
  };
  Outcome outcome = Outcome::Failed;
  std::filesystem::path file;  // empty when no name was reached
  std::string reason;          // UTF-8, why it failed
};

struct FinishResult {
  enum class Outcome {
    Done,
    Kept,       // a file of the converted song's name was there and stays
    Failed,     // the download stays as it came
    Cancelled,  // nothing of the conversion is left
  };
  Outcome outcome = Outcome::Failed;
  std::filesystem::path file;  // the finished song
  std::string reason;          // UTF-8, why it failed
};

class SongRunner {
 public:
  virtual ~SongRunner() = default;
  // The play page resolved by its site's recipe (`siteRow` of the site
  // table), or, for a row of -1, by the generic finder.
  virtual ResolveResult Resolve(const std::string& playPage, int siteRow, const CancelFlag& cancel) = 0;
  // The audio fetched into the folder, resuming an unfinished FILE.part.
  virtual TransferResult Download(const SongDownload& request,
                                  const std::function<void(const TransferProgress&)>& progress,
                                  const CancelFlag& cancel) = 0;
  // The downloaded `file` finished as `request.finish` asks: converted into
  // a file of its own, complete before it takes its name, after which the
  // download goes; or measured and tagged in place. `progress` is told the
  // share done, from 0 to 1. A runner that cannot finish songs fails them.
  virtual FinishResult Finish(const SongDownload& /*request*/, const std::filesystem::path& /*file*/,
                              const std::function<void(double)>& /*progress*/, const CancelFlag& /*cancel*/) {
    return {FinishResult::Outcome::Failed, {}, "songs cannot be converted here"};
  }
};

}  // namespace tunelark
