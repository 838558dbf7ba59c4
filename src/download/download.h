// A song's download: from its audio address to a complete file under a safe
// name in the target folder, streamed to disk, resumed where an earlier
// transfer broke off, and never half-written under its final name.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "download/download_limits.h"

namespace tunelark {

struct DownloadProgress {
  std::string fileName;  // UTF-8
  std::uint64_t bytes = 0;                // in the file so far
  std::optional<std::uint64_t> total;     // when the server said
};

struct DownloadJob {
  std::string address;  // the audio address
  std::string referer;  // the play page
  std::filesystem::path folder;
  // The file's name (UTF-8, a single safe name) for an extension without
  // its dot.
  std::function<std::string(std::string_view extension)> fileName;
  bool resume = true;       // continue an existing NAME.part
  bool overwrite = false;   // replace an existing file of the same name
  int retries = kDefaultDownloadRetries;
  std::chrono::milliseconds firstRetryDelay = kFirstRetryDelay;
  // Called as bytes arrive, on the downloading thread.
  std::function<void(const DownloadProgress&)> progress;
  // Asked on the downloading thread as bytes arrive, while the transfer
  // waits for them and during the pauses between tries; true ends the
  // download at once, keeping NAME.part for a later resume.
  std::function<bool()> cancelled;
  // Called on the downloading thread as the unfinished file grows, with
  // its path and kind, the bytes it holds in a row from its start, and
  // whether a transfer has just begun writing it anew from its first byte
  // (what was read of it before no longer counts).
  std::function<void(const std::filesystem::path&, std::string_view extension, std::uint64_t bytes, bool anew)>
      written;
  // Called with the complete unfinished file and its extension before it
  // takes its final name; a reason fails the download.
  std::function<std::optional<std::string>(const std::filesystem::path&, std::string_view extension)> finishing;
};

enum class DownloadOutcome {
  Saved,
  Skipped,  // a file of that name was there and is kept
  Failed,
  Cancelled,  // NAME.part keeps what arrived
};

struct DownloadResult {
  DownloadOutcome outcome = DownloadOutcome::Failed;
  std::filesystem::path file;  // written or kept; empty when no name was reached
  std::string reason;          // why it failed, in plain words
};

// Whether `address` is one a download can fetch: http or https, with a host.
bool IsDownloadableAddress(std::string_view address);

DownloadResult Download(const DownloadJob& job);

}  // namespace tunelark
