// The window while the list is busy: every play page of LIST_FILE in the
// list, AT_ONCE of them downloading from a host that sends each a piece at
// a time (the fixture site server with --trickle, reached through
// http_proxy), both windows shown (offscreen), for SECONDS. A 10 ms timer
// measures how long the event loop is ever held; the process's peak memory
// is read at the end. Goals: the longest hold at most 50 ms, the memory
// under 100 MiB.
// Usage: bench_list_busy LIST_FILE [AT_ONCE] [SECONDS]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "download_list/list_settings.h"
#include "text/utf8_path.h"
#include "ui/list_session.h"
#include "ui/list_window.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LIST_FILE [AT_ONCE] [SECONDS]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string pages{std::istreambuf_iterator<char>(in), {}};
  const int atOnce = argc > 2 ? std::atoi(argv[2]) : 8;
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir temp;
  const std::filesystem::path root = tunelark::Utf8Path(temp.path().toStdString());

  tunelark::ListSettings settings = tunelark::DefaultListSettings();
  settings.folder = root / "Music";
  settings.songsAtOnce = atOnce;
  std::filesystem::create_directories(root / "config");
  std::ofstream(root / "config" / std::string(tunelark::kSettingsFileName)) << tunelark::SettingsText(settings);

  tunelark::ListSession session(tunelark::ListPlaces{root / "state", root / "config"});
  tunelark::ListWindow list(session, nullptr);
  tunelark::MainWindow window;
  window.AttachList(&list);
  window.show();
  list.show();
  const std::size_t count = session.List().AddText(pages).added.size();
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.elapsed();
  qint64 longest = 0;
  bool ticked = false;
  std::size_t mostRunning = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    // From the first tick on: the windows' first paint is their start.
    if (ticked) longest = std::max(longest, now - last);
    ticked = true;
    last = now;
    mostRunning = std::max(mostRunning, session.List().Counts().downloading);
  });
  tick.start(10);
  // Not quit(): that closes the windows, and the main window would ask
  // whether to stop the songs.
  QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
  app.exec();

  const tunelark::ListCounts counts = session.List().Counts();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("   %zu songs, at most %zu at once seen, %zu done in %d s\n", count, mostRunning, counts.done, seconds);
  std::printf("   longest hold of the event loop %5lld ms (goal: at most 50 ms)\n", static_cast<long long>(longest));
  std::printf("   peak memory                    %5.1f MiB (goal: under 100 MiB)\n", usage.ru_maxrss / 1024.0);
  return 0;
}
