/*
 * Owns the desktop download list together with its state file, settings file and archive. The
 * constructor loads the settings and then the archive, builds the DownloadList with its hooks, and
 * restores the saved songs last, keeping any load problems as start notices. Hooks may run on any
 * thread and reach the GUI thread through queued calls, with changes merged into one changed
 * signal. Destruction sets closing_ first, so hooks that arrive while the list shuts down queue
 * nothing.
 */
#include "ui/list_session.h"

#include <cstdio>
#include <utility>

#include "download_list/state_file.h"
#include "audio/song_audio.h"
#include "platform/user_folders.h"

namespace tunelark {
namespace {

// Progress comes at most every kProgressNoticeInterval per song; with many
// songs moving, one repaint serves all of them.
constexpr int kCoalesceMs = 60;

}  // namespace

ListPlaces DesktopListPlaces() { return {StateFolder(), ConfigFolder()}; }

ListSession::ListSession(const ListPlaces& places, QObject* parent)
    : QObject(parent),
      stateFile_(places.stateFolder / kStateFileName),
      settingsFile_(places.configFolder / kSettingsFileName),
      canFinish_(FinishingInstalled()) {
  LoadedSettings loaded = LoadSettings(settingsFile_);
  settings_ = std::move(loaded.settings);
  if (loaded.notice) startNotices_.push_back(*loaded.notice);
  if (std::optional<std::string> reason = archive_.Load(places.stateFolder / kListArchiveFileName)) {
    startNotices_.push_back(*reason);
  }

  coalesce_.setSingleShot(true);
  coalesce_.setInterval(kCoalesceMs);
  connect(&coalesce_, &QTimer::timeout, this, &ListSession::changed);

  ListHooks hooks;
  hooks.changed = [this] { ChangedFromAnyThread(); };
  hooks.allEnded = [this](std::size_t done, std::size_t failed) {
    if (closing_) return;
    QMetaObject::invokeMethod(this, [this, done, failed] { emit allEnded(done, failed); }, Qt::QueuedConnection);
  };
  hooks.save = [this](const std::vector<Song>& songs) {
    // The list goes on without its file; the next save tries again.
    if (const Failure failure = SaveStateFile(stateFile_, songs)) {
      std::fprintf(stderr, "tunelark: %s\n", failure->c_str());
    }
  };
  list_ = std::make_unique<DownloadList>(
      runner_, ListOptions{settings_.folder, settings_.nameTemplate, settings_.songsAtOnce, &archive_},
      std::move(hooks));
  list_->SetFinish(FinishOf(settings_));

  RestoredList restored = LoadStateFile(stateFile_);
  if (restored.notice) startNotices_.push_back(*restored.notice);
  if (!restored.songs.empty()) list_->Restore(std::move(restored.songs));
}

ListSession::~ListSession() {
  // Set before the list is destroyed, so the last hooks from its threads return early.
  closing_ = true;
  list_.reset();
}

void ListSession::ChangedFromAnyThread() {
  // exchange lets only the first change since the last delivery queue a call; later changes are
  // absorbed until the GUI thread clears the flag.
  if (closing_ || changePending_.exchange(true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the timer starts, so a change arriving after this point queues a fresh
        // call.
        changePending_ = false;
        if (!coalesce_.isActive()) coalesce_.start();
      },
      Qt::QueuedConnection);
}

std::string ListSession::ApplySettings(const ListSettings& settings) {
  settings_ = settings;
  list_->SetFolder(settings_.folder);
  list_->SetSongsAtOnce(settings_.songsAtOnce);
  list_->SetNameTemplate(settings_.nameTemplate);
  list_->SetFinish(FinishOf(settings_));
  const Failure failure = SaveSettings(settingsFile_, settings_);
  return failure ? *failure : std::string();
}

SongAudioChoice ListSession::FinishOf(const ListSettings& settings) const {
  // Without finishing installed, the list gets a default SongAudioChoice, while settings_ keeps
  // the user's choice.
  return canFinish_ ? settings.finish : SongAudioChoice{};
}

// The notices are handed over once; a second call gives an empty vector.
std::vector<std::string> ListSession::TakeStartNotices() { return std::exchange(startNotices_, {}); }

std::size_t ListSession::UnfinishedCount() const {
  const ListCounts counts = list_->Counts();
  return counts.downloading + counts.queued;
}

}  // namespace tunelark
