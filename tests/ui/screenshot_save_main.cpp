// Takes the picture of a song being saved for docs/: the progress window
// over the main window, with a song resolved against the loopback sites and
// its audio coming from a slow host. Run it under a virtual X server
// (scripts/screenshot does).
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "fixture_song.h"
#include "loopback_server.h"
#include "screenshot_pose.h"
#include "slow_song.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  tunelark::testing::FixtureSite site;
  tunelark::testing::ScopedFixtureProxy proxy(site);
  const std::string song = tunelark::testing::FixtureSong("mp3", tunelark::testing::kSlowSongBytes);
  tunelark::testing::LoopbackServer slowHost(
      [&](tunelark::testing::Connection& c) { tunelark::testing::SendSongSlowly(c, song); });

  QApplication app(argc, argv);
  const QTemporaryDir folder;
  tunelark::MainWindow window;
  window.SetSavePathChooser(
      [&](QWidget*, const QString& proposed) { return folder.filePath(proposed.section(u'/', -1)); });
  if (!tunelark::testing::ShowResolvedSong(window)) return 1;
  // The song now comes from the slow host, whatever address it has.
  qputenv("http_proxy", QByteArray::fromStdString(slowHost.BaseUrl()));

  int status = 1;
  QTimer::singleShot(1500, [&] {
    auto* progress = window.findChild<QDialog*>(QStringLiteral("saveProgress"));
    if (progress == nullptr) {
      std::fprintf(stderr, "the progress window never showed\n");
      return;
    }
    const QRect area = window.frameGeometry().united(progress->frameGeometry());
    if (tunelark::testing::SaveScreenArea(window, area, argv[1])) status = 0;
    progress->reject();
  });
  window.SaveSong();
  return status;
}
