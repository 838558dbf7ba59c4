/*
 * Builds and owns the one DownloadList a window program keeps. The constructor reads the settings,
 * then the archive, then the state file, and keeps each load problem as a start notice until
 * TakeStartNotices hands them out. It also wires the list's hooks to the poster and to the state
 * file. The changed hook posts only while no earlier post is waiting, and ChangeSeen clears that
 * flag. The destructor sets closing_ before it destroys the list, so hooks that run while the list
 * stops post nothing.
 */
#include "download_list/list_session.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "download_list/state_file.h"
#include "audio/song_audio.h"
#include "platform/user_folders.h"

namespace tunelark {

ListPlaces UserListPlaces() { return {StateFolder(), ConfigFolder()}; }

ListSession::ListSession(const ListPlaces& places, ListNewsPoster poster)
    : poster_(std::move(poster)),
      stateFile_(places.stateFolder / kStateFileName),
      settingsFile_(places.configFolder / kSettingsFileName),
      canFinish_(FinishingInstalled()) {
  // A state folder that cannot be made does not stop the start; the failed save that follows
  // prints its reason instead.
  std::error_code ignored;
  std::filesystem::create_directories(places.stateFolder, ignored);
  LoadedSettings loaded = LoadSettings(settingsFile_);
  settings_ = std::move(loaded.settings);
  if (loaded.notice) startNotices_.push_back(std::move(*loaded.notice));
  if (std::optional<std::string> reason = archive_.Load(places.stateFolder / kListArchiveFileName)) {
    startNotices_.push_back(std::move(*reason));
  }

  ListHooks hooks;
  hooks.changed = [this] {
    // exchange(true) returns the old flag, so only the first change after ChangeSeen posts and
    // later ones stay silent.
    if (closing_ || changePosted_.exchange(true)) return;
    if (poster_.changed) poster_.changed();
  };
  hooks.allEnded = [this](std::size_t done, std::size_t failed) {
    if (!closing_ && poster_.allEnded) poster_.allEnded(done, failed);
  };
  // Runs on the list's threads, so it touches only stateFile_, which never changes after
  // construction.
  hooks.save = [this](const std::vector<Song>& songs) {
    // The list goes on without its file; the next save tries again.
    if (const Failure failure = SaveStateFile(stateFile_, songs)) {
      std::fprintf(stderr, "tunelark: %s\n", failure->c_str());
    }
  };
  // The hooks capture this, so the list must be gone before any member they use; list_ is declared
  // last and reset first.
  list_ = std::make_unique<DownloadList>(
      runner_, ListOptions{settings_.folder, settings_.nameTemplate, settings_.songsAtOnce, &archive_},
      std::move(hooks));
  // Set before Restore, so restored songs already have a finish choice that honours the module
  // check.
  list_->SetFinish(FinishOf(settings_));

  RestoredList restored = LoadStateFile(stateFile_);
  if (restored.notice) startNotices_.push_back(std::move(*restored.notice));
  if (!restored.songs.empty()) list_->Restore(std::move(restored.songs));
}

ListSession::~ListSession() {
  closing_ = true;
  // Reset while closing_ is already true, so a last change or allEnded while the list stops
  // reaches no poster.
  list_.reset();
}

Failure ListSession::ApplySettings(const ListSettings& settings) {
  settings_ = settings;
  list_->SetFolder(settings_.folder);
  list_->SetSongsAtOnce(settings_.songsAtOnce);
  list_->SetNameTemplate(settings_.nameTemplate);
  list_->SetFinish(FinishOf(settings_));
  std::error_code ignored;
  std::filesystem::create_directories(settingsFile_.parent_path(), ignored);
  return SaveSettings(settingsFile_, settings_);
}

// Without the finishing module the default choice applies, whatever the settings file asked for.
SongAudioChoice ListSession::FinishOf(const ListSettings& settings) const {
  return canFinish_ ? settings.finish : SongAudioChoice{};
}

// Each notice is handed out once: a second call returns an empty vector.
std::vector<std::string> ListSession::TakeStartNotices() { return std::exchange(startNotices_, {}); }

std::size_t ListSession::UnfinishedCount() const {
  const ListCounts counts = list_->Counts();
  return counts.downloading + counts.queued;
}

}  // namespace tunelark
