// The download list as the program holds it for its whole life: restored
// from the state file at start, its settings from the settings file, saved
// as the list asks, and its news handed to the GUI thread.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "song/download_archive.h"
#include "download_list/download_list.h"
#include "download_list/list_settings.h"
#include "download_list/network_song_runner.h"

namespace tunelark {

struct ListPlaces {
  std::filesystem::path stateFolder;   // the list and the archive
  std::filesystem::path configFolder;  // the settings
};

// Where the desktop keeps them (XDG_STATE_HOME, XDG_CONFIG_HOME).
ListPlaces DesktopListPlaces();

class ListSession : public QObject {
  Q_OBJECT

 public:
  explicit ListSession(const ListPlaces& places, QObject* parent = nullptr);
  // Stops the songs where they are, keeping their .part files, and writes
  // the list a last time, so that the next start goes on with them.
  ~ListSession() override;

  DownloadList& List() { return *list_; }
  const ListSettings& Settings() const { return settings_; }
  // Whether songs can be converted and their loudness evened out: the
  // finishing module is installed.
  bool CanFinish() const { return canFinish_; }
  // Applies them to the list and writes them; the reason when the file
  // could not be written, else empty.
  std::string ApplySettings(const ListSettings& settings);

  // What went wrong with the files at start (a damaged list, damaged
  // settings), each to be shown once; empties the list of them.
  std::vector<std::string> TakeStartNotices();

  // Songs waiting or running: those that the next start goes on with.
  std::size_t UnfinishedCount() const;

 signals:
  // The list changed; several changes in a short time come as one.
  void changed();
  // Every song that was started has ended.
  void allEnded(std::size_t done, std::size_t failed);

 private:
  void ChangedFromAnyThread();
  // What the list does with a downloaded song: nothing without the module.
  SongAudioChoice FinishOf(const ListSettings& settings) const;

  const std::filesystem::path stateFile_;
  const std::filesystem::path settingsFile_;
  ListSettings settings_;
  const bool canFinish_;
  std::vector<std::string> startNotices_;
  QTimer coalesce_;
  std::atomic<bool> changePending_ = false;
  std::atomic<bool> closing_ = false;
  NetworkSongRunner runner_;
  DownloadArchive archive_;
  std::unique_ptr<DownloadList> list_;
};

}  // namespace tunelark
