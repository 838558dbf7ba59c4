// The fixture site as a program of its own, for scripts and for trying the
// programs by hand: prints the value for http_proxy on its first line and
// each row's play page after it, then serves until it is interrupted
// (SIGINT, SIGTERM) or, when its standard input is a pipe, until that pipe
// closes. Started in the background its input is a terminal or /dev/null,
// neither of which may end it. `--delay MS` holds every answer back that
// long, as a distant site would.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "fixture_site.h"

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
  if (argc == 3 && std::string(argv[1]) == "--delay") {
    site.Delay(std::chrono::milliseconds(std::stoi(argv[2])));
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--delay MS]\n", argv[0]);
    return 2;
  }
  std::printf("%s\n", site.ProxyUrl().c_str());
  for (int row = 0; row < static_cast<int>(tunelark::testing::FixtureSite::kRowCount); ++row) {
    std::printf("%d %s\n", row, tunelark::testing::FixtureSite::Row(row).playPage.c_str());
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
