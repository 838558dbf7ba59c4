// The download list as a window program holds it for its whole life:
// restored from the state file at start, its settings from the settings
// file, saved as the list asks, and its news handed to the window's thread
// through a poster the window gives. Both windows use it alike.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "download_list/download_list.h"
#include "download_list/list_settings.h"
#include "download_list/network_song_runner.h"
#include "net/failure.h"
#include "song/download_archive.h"

namespace tunelark {

struct ListPlaces {
  std::filesystem::path stateFolder;   // the list and the archive
  std::filesystem::path configFolder;  // the settings
};

// Where the user's system keeps them: XDG_STATE_HOME and XDG_CONFIG_HOME,
// %LOCALAPPDATA% and %APPDATA%.
ListPlaces UserListPlaces();

// How the list's news reaches the window's thread. Both are called from
// the list's threads and must only post: the window reads the list on its
// own thread when the post arrives.
struct ListNewsPoster {
  // The list changed. Posted once until the window calls ChangeSeen(), so
  // that a busy list never floods the window's queue.
  std::function<void()> changed;
  // Every song that was started has ended.
  std::function<void(std::size_t done, std::size_t failed)> allEnded;
};

class ListSession {
 public:
  // Reads the settings, the archive and the state file, and goes on with
  // the songs that were under way.
  ListSession(const ListPlaces& places, ListNewsPoster poster);
  // Stops the songs where they are, keeping their .part files, and writes
  // the list a last time, so that the next start goes on with them; posts
  // nothing more.
  ~ListSession();
  ListSession(const ListSession&) = delete;
  ListSession& operator=(const ListSession&) = delete;

  DownloadList& List() { return *list_; }
  const DownloadList& List() const { return *list_; }
  const ListSettings& Settings() const { return settings_; }
  // Whether songs can be converted and their loudness evened out: the
  // finishing module is installed.
  bool CanFinish() const { return canFinish_; }
  // Applies them to the list and writes them; the reason when the file
  // could not be written.
  Failure ApplySettings(const ListSettings& settings);

  // What went wrong with the files at start (damaged settings, archive or
  // list; UTF-8), each to be shown once: empties the list of them.
  std::vector<std::string> TakeStartNotices();

  // Songs waiting or running: those that the next start goes on with.
  std::size_t UnfinishedCount() const;

  // Called by the window before it reads the list, so that the next change
  // posts again.
  void ChangeSeen() { changePosted_ = false; }

 private:
  // What the list does with a downloaded song: nothing without the module.
  SongAudioChoice FinishOf(const ListSettings& settings) const;

  const ListNewsPoster poster_;
  const std::filesystem::path stateFile_;
  const std::filesystem::path settingsFile_;
  ListSettings settings_;
  const bool canFinish_;
  std::vector<std::string> startNotices_;
  std::atomic<bool> changePosted_ = false;
  std::atomic<bool> closing_ = false;
  NetworkSongRunner runner_;
  DownloadArchive archive_;
  // Last: its threads use the members above until it is gone.
  std::unique_ptr<DownloadList> list_;
};

}  // namespace tunelark
