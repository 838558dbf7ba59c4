// The program's start with a list of 5,000 songs to restore, against its
// start with none, both offscreen: the state file read, the list and its
// window built and shown beside the main window. Prints the two times (the
// best of ROUNDS) and their difference in milliseconds; goal: the
// difference at most 200 ms.
// Usage: bench_list_restore [SONGS] [ROUNDS]
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "download_list/state_file.h"
#include "text/utf8_path.h"
#include "ui/list_session.h"
#include "ui/list_window.h"
#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// A list as a long use leaves it: most songs done, some failed or paused.
std::vector<tunelark::Song> Songs(int count, const std::filesystem::path& folder) {
  std::vector<tunelark::Song> songs;
  for (int i = 0; i < count; ++i) {
    tunelark::Song song;
    song.id = static_cast<tunelark::SongId>(i + 1);
    song.playPage = "http://www.ccc333.com/dj/" + std::to_string(i) + ".htm";
    song.siteKey = "ccc333";
    song.title = "夜色迷离 第 " + std::to_string(i) + " 首";
    song.audioAddress = "http://mp3.ccc333.com/2026/" + std::to_string(i) + ".mp3";
    song.folder = folder;
    song.file = folder / (song.title + ".mp3");
    song.state = i % 10 == 0 ? tunelark::SongState::Failed
                             : (i % 10 == 1 ? tunelark::SongState::Paused : tunelark::SongState::Done);
    if (song.state == tunelark::SongState::Failed) song.reason = "the server answered with status 404";
    song.bytes = 4'000'000;
    song.total = song.state == tunelark::SongState::Paused ? std::optional<std::uint64_t>(8'000'000) : song.total;
    songs.push_back(std::move(song));
  }
  return songs;
}

// From nothing to both windows shown and painted.
double StartMs(const std::filesystem::path& root, bool withList) {
  const Clock::time_point start = Clock::now();
  {
    std::optional<tunelark::ListSession> session;
    std::optional<tunelark::ListWindow> list;
    if (withList) {
      session.emplace(tunelark::ListPlaces{root / "state", root / "config"});
      list.emplace(*session, nullptr);
    }
    tunelark::MainWindow window;
    if (list) window.AttachList(&*list);
    window.show();
    if (list) list->show();
    QApplication::processEvents();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (list) list.reset();
    return ms;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir temp;
  const std::filesystem::path root = tunelark::Utf8Path(temp.path().toStdString());
  const std::filesystem::path state = root / "state" / std::string(tunelark::kStateFileName);
  const std::vector<tunelark::Song> songs = Songs(count, root / "Music");

  double bare = 1e9;
  double listed = 1e9;
  for (int round = 0; round < rounds; ++round) {
    bare = std::min(bare, StartMs(root, false));
    // Written afresh each round: the list rewrites it when it closes.
    if (const tunelark::Failure failure = tunelark::SaveStateFile(state, songs)) {
      std::fprintf(stderr, "bench_list_restore: %s\n", failure->c_str());
      return 1;
    }
    listed = std::min(listed, StartMs(root, true));
  }
  std::printf("   start without a list   %8.1f ms (best of %d)\n", bare, rounds);
  std::printf("   start with %5d songs %8.1f ms (best of %d)\n", count, listed, rounds);
  std::printf("   on top of the window's start: %.1f ms (goal: at most 200 ms)\n", listed - bare);
  return 0;
}
