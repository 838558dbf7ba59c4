// The fixture site as a program of its own, for scripts and for trying the
// programs by hand: prints the value for http_proxy on its first line and
// each row's play page after it, then serves until it is interrupted
// (SIGINT, SIGTERM) or, when its standard input is a pipe, until that pipe
// closes. Started in the background its input is a terminal or /dev/null,
// neither of which may end it. `--delay MS` holds every answer back that
// long, as a distant site would. `--songs N` adds N songs of their own to
// the site, each with a play page and a title, for runs that download many
// songs, and a ccc333 ranking page linking them all, and prints their play
// pages instead of the rows' (the ranking's address last, after "top"); with
// `--trickle` their audio is sent a piece at a time, as a distant host
// sends. `--delay` goes with `--songs` too.
// Without `--songs`, it also serves the pages the documents' examples show,
// and, when the build made them, songs that decode for the rows' audio.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "document_pages.h"
#include "fixture_site.h"
#include "fixture_song.h"
#include "real_songs.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
std::atomic<bool> inputClosed = false;

extern "C" void OnInterrupt(int) { interrupted = 1; }

bool InputIsPipe() {
#ifdef _WIN32
  return GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_PIPE;
#else
  struct stat input {};
  return fstat(0, &input) == 0 && S_ISFIFO(input.st_mode);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);

  tunelark::testing::FixtureSite site;
  int songs = 0;
  bool trickle = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--delay" && i + 1 < argc) {
      site.Delay(std::chrono::milliseconds(std::stoi(argv[++i])));
    } else if (option == "--songs" && i + 1 < argc) {
      songs = std::stoi(argv[++i]);
    } else if (option == "--trickle") {
      trickle = true;
    } else {
      std::fprintf(stderr, "usage: %s [--delay MS] [--songs N [--trickle]]\n", argv[0]);
      return 2;
    }
  }
  std::printf("%s\n", site.ProxyUrl().c_str());
  if (songs > 0) {
    const std::string song = tunelark::testing::FixtureSong("mp3", tunelark::testing::kFixtureSongBytes);
    const std::string ranking = tunelark::testing::ServeRankingPage(site, songs, song);
    for (int n = 0; n < songs; ++n) {
      const std::string id = std::to_string(100000 + n);
      if (trickle) site.Trickle("http://mp3.ccc333.com/list/" + id + ".mp3");
      std::printf("%d http://www.ccc333.com/dj/%s.htm\n", n, id.c_str());
    }
    std::printf("top %s\n", ranking.c_str());
  } else {
    std::vector<std::string> audio{tunelark::testing::kDocumentSongAddress};
    for (int row = 0; row < static_cast<int>(tunelark::testing::FixtureSite::kRowCount); ++row) {
      const tunelark::testing::FixtureRow& fixture = tunelark::testing::FixtureSite::Row(row);
      std::printf("%d %s\n", row, fixture.playPage.c_str());
      if (!fixture.download.empty()) audio.push_back(fixture.download);
    }
    tunelark::testing::ServeDocumentPages(site);
#ifdef TUNELARK_FIXTURE_SONGS_DIR
    tunelark::testing::ServeRealSongs(site, TUNELARK_FIXTURE_SONGS_DIR, audio);
#endif
  }
  std::fflush(stdout);

  if (InputIsPipe()) {
    // Detached: it may still be blocked in a read when the program ends.
    std::thread([] {
      std::string line;
      while (std::getline(std::cin, line)) {
      }
      inputClosed = true;
    }).detach();
  }
  while (interrupted == 0 && !inputClosed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return 0;
}
