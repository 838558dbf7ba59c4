// The download list run as a window runs it, without the window: every
// address of LIST_FILE added at once, SONGS_AT_ONCE at a time into FOLDER,
// with the state file kept in STATE_FOLDER; ends when every song has ended.
// FORMAT ("mp3" or "m4a"), when given, has every song converted into it.
// Prints how many were saved and failed, and the process's peak memory.
#include <sys/resource.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "download_list/download_list.h"
#include "download_list/network_song_runner.h"
#include "download_list/song_format.h"
#include "download_list/state_file.h"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s LIST_FILE FOLDER STATE_FOLDER SONGS_AT_ONCE [FORMAT]\n", argv[0]);
    return 2;
  }
  tunelark::SongAudioChoice audio;
  if (argc == 6) {
    const auto format = tunelark::SongFormatNamed(argv[5]);
    if (!format) {
      std::fprintf(stderr, "unknown format %s\n", argv[5]);
      return 2;
    }
    audio.format = *format;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const std::filesystem::path stateFile = std::filesystem::path(argv[3]) / tunelark::kStateFileName;

  std::mutex mutex;
  std::condition_variable ended;
  bool allEnded = false;
  std::size_t done = 0;
  std::size_t failed = 0;
  tunelark::ListHooks hooks;
  hooks.allEnded = [&](std::size_t d, std::size_t f) {
    const std::lock_guard lock(mutex);
    done = d;
    failed = f;
    allEnded = true;
    ended.notify_all();
  };
  hooks.save = [&](const std::vector<tunelark::Song>& songs) { tunelark::SaveStateFile(stateFile, songs); };
  tunelark::ListOptions options;
  options.folder = argv[2];
  options.songsAtOnce = std::stoi(argv[4]);

  tunelark::NetworkSongRunner runner;
  {
    tunelark::DownloadList list(runner, options, hooks);
    list.SetFinish(audio);
    if (list.AddText(text).added.empty()) {
      std::fprintf(stderr, "no address in %s\n", argv[1]);
      return 2;
    }
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return allEnded; });
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("done=%zu failed=%zu maxrss_kib=%ld\n", done, failed, usage.ru_maxrss);
  return failed == 0 ? 0 : 1;
}
