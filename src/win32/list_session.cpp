/*
 * Builds the list that the Windows program runs: it reads the settings, the download archive and
 * the saved songs, then makes the DownloadList with hooks that post to the window and write the
 * state file. The window calls ChangeSeen before it reads the list, so that the next change posts
 * again.
 */
#include "win32/list_session.h"

#include <system_error>

#include "download_list/state_file.h"
#include "platform/user_folders.h"

namespace tunelark::win32 {

ListSession::ListSession(HWND window) : window_(window) {
  const std::filesystem::path stateFolder = StateFolder();
  std::error_code ignored;
  // Errors are ignored here; the loads and saves below report their own failures.
  std::filesystem::create_directories(stateFolder, ignored);
  settingsFile_ = ConfigFolder() / kSettingsFileName;
  LoadedSettings loaded = LoadSettings(settingsFile_);
  settings_ = std::move(loaded.settings);
  startNotice_ = std::move(loaded.notice);
  // Each later failure replaces the notice before it, so only the last one is kept.
  if (std::optional<std::string> failure = archive_.Load(stateFolder / kListArchiveFileName)) {
    startNotice_ = std::move(failure);
  }
  RestoredList restored = LoadStateFile(stateFolder / kStateFileName);
  if (restored.notice) startNotice_ = std::move(restored.notice);

  ListHooks hooks;
  hooks.changed = [this] {
    // Only the first change since the window's last ChangeSeen posts, so a burst of changes queues
    // a single message.
    if (!changePosted_.exchange(true)) PostMessageW(window_, kListChangedMessage, 0, 0);
  };
  hooks.allEnded = [this](std::size_t done, std::size_t failed) {
    PostMessageW(window_, kListEndedMessage, done, static_cast<LPARAM>(failed));
  };
  const std::filesystem::path stateFile = stateFolder / kStateFileName;
  hooks.save = [stateFile](const std::vector<Song>& songs) { SaveStateFile(stateFile, songs); };
  ListOptions options{settings_.folder, settings_.nameTemplate, settings_.songsAtOnce, &archive_};
  list_ = std::make_unique<DownloadList>(runner_, std::move(options), std::move(hooks));
  list_->Restore(std::move(restored.songs));
}

Failure ListSession::ChangeSettings(const ListSettings& settings) {
  settings_ = settings;
  list_->SetFolder(settings.folder);
  list_->SetSongsAtOnce(settings.songsAtOnce);
  list_->SetNameTemplate(settings.nameTemplate);
  std::error_code ignored;
  std::filesystem::create_directories(settingsFile_.parent_path(), ignored);
  return SaveSettings(settingsFile_, settings);
}

std::optional<std::string> ListSession::TakeStartNotice() {
  std::optional<std::string> notice = std::move(startNotice_);
  // Moving from an optional leaves it holding a moved-from string, so the reset is what makes a
  // second call return nothing.
  startNotice_.reset();
  return notice;
}

}  // namespace tunelark::win32
