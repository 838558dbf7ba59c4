// Saving the song that a window shows: the name its save dialog proposes,
// and the download on a thread of its own, which the window's own thread
// watches and may cancel while it keeps the window painted.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "download/download.h"

namespace tunelark::save {

// The file name the save dialog starts with: the title made safe (or the
// address's file name when no title is left) with the address's extension.
std::string ProposedFileName(std::string_view utf8Title, std::string_view audioAddress);

struct SongSave {
  std::string address;  // the audio address
  std::string referer;  // the play page
  std::filesystem::path file;  // as the user chose it; replaced when there
};

// What the window shows of a save under way.
struct SaveProgress {
  std::string fileName;        // UTF-8
  std::optional<int> permille;  // when the total is known
  std::string figures;          // bytes, speed, time left
};

class SongSaving {
 public:
  // Starts the download at once.
  explicit SongSaving(SongSave save);
  // Cancels a download still under way and waits for its thread.
  ~SongSaving();
  SongSaving(const SongSaving&) = delete;
  SongSaving& operator=(const SongSaving&) = delete;

  // The download stops soon after, keeping its unfinished file.
  void Cancel() { cancel_ = true; }
  bool Ended() const { return ended_; }
  // How it ended, once Ended().
  DownloadResult Result() const;
  SaveProgress Progress() const;

 private:
  void Run(SongSave save);

  std::atomic<bool> cancel_ = false;
  std::atomic<bool> ended_ = false;
  mutable std::mutex mutex_;
  std::string fileName_;
  std::optional<DownloadProgress> progress_;
  std::chrono::steady_clock::time_point firstReport_;
  std::uint64_t startBytes_ = 0;  // what a resume found in the unfinished file
  DownloadResult result_;
  std::thread thread_;
};

}  // namespace tunelark::save
