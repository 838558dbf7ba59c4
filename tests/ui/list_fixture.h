// What the download list's window tests share: state, settings and music
// folders of the test's own (through XDG_STATE_HOME and XDG_CONFIG_HOME),
// the ccc333 site on loopback, and a started list whose openings and
// notices are recorded. Restart() ends the program's list and starts it
// again from its files, as a new start of the program does.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "download_list/song.h"
#include "list_song_host.h"
#include "loopback_server.h"
#include "scratch_folder.h"
#include "text/utf8_path.h"
#include "download_list/list_session.h"
#include "ui/list_news.h"
#include "ui/list_window.h"

namespace tunelark::testing {

class ListFixture {
 public:
  ListFixture() {
    std::filesystem::create_directories(config_);
    std::filesystem::create_directories(music_);
    std::ofstream(config_ / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"" << PathUtf8(music_) << "\"\n";
    Start();
  }
  ~ListFixture() { Stop(); }

  void Start(DesktopNotifier* notifier = nullptr) {
    session_ = std::make_unique<ListSession>(UserListPlaces(), news_.Poster());
    list_ = std::make_unique<ListWindow>(*session_, news_, notifier);
    list_->SetFileOpener([this](const QUrl& url) { openedFiles_.push_back(url); });
    list_->SetNoticePresenter([this](const Notice& notice) { listNotices_.push_back(notice); });
  }
  void Stop() {
    list_.reset();
    session_.reset();
    // Posted hand-offs of the list that is gone stay with it.
    QApplication::processEvents();
  }
  void Restart(DesktopNotifier* notifier = nullptr) {
    Stop();
    Start(notifier);
  }

  std::vector<Song> Songs() const { return session_->List().Snapshot(); }
  std::optional<Song> SongOf(int n) const {
    for (const Song& song : Songs()) {
      if (song.playPage == ListSongHost::PlayPage(n)) return song;
    }
    return std::nullopt;
  }
  // Waits, the event loop running, until song n is in `state`.
  bool Reaches(int n, SongState state, int ms = 10000) const {
    return QTest::qWaitFor([&] { return SongOf(n) && SongOf(n)->state == state; }, ms);
  }
  // Part of song n has arrived in its FILE.part.
  bool Begun(int n) const {
    return QTest::qWaitFor([&] { return SongOf(n) && SongOf(n)->bytes >= ListSongHost::kFirstPiece; }, 10000);
  }

  std::filesystem::path Music() const { return music_; }
  std::filesystem::path StateFolder() const { return state_ / "tunelark"; }
  std::filesystem::path ConfigFolder() const { return config_ / "tunelark"; }

  ScratchFolder scratch_;
  const std::filesystem::path state_ = scratch_.Path() / "state";
  const std::filesystem::path config_ = scratch_.Path() / "config";
  const std::filesystem::path music_ = scratch_.Path() / "music";
  const ScopedEnv stateHome_{"XDG_STATE_HOME", PathUtf8(state_)};
  const ScopedEnv configHome_{"XDG_CONFIG_HOME", PathUtf8(config_)};
  ListSongHost host_;
  const ScopedEnv proxy_{"http_proxy", host_.ProxyUrl()};
  ListNews news_;
  std::unique_ptr<ListSession> session_;
  std::unique_ptr<ListWindow> list_;
  std::vector<QUrl> openedFiles_;
  std::vector<Notice> listNotices_;
};

}  // namespace tunelark::testing
