// Takes the picture of the download list for docs/: songs done, one
// downloading, one waiting, one paused and two failed, against the ccc333
// site on loopback, with state and settings in a folder of its own. Run it
// under a virtual X server (scripts/screenshot does).
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "download_list/list_settings.h"
#include "list_song_host.h"
#include "screenshot_pose.h"
#include "text/utf8_path.h"
#include "download_list/list_session.h"
#include "ui/list_news.h"
#include "ui/list_window.h"

namespace {

using tunelark::testing::ListSongHost;

// Gives each page's address on a line of its own, the way addresses are pasted into the list.
QString Pages(std::initializer_list<int> ns) {
  std::string text;
  for (int n : ns) text += ListSongHost::PlayPage(n) + '\n';
  return QString::fromStdString(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    // Exits with 2 when no output path is given, and with 1 when the picture cannot be made.
    return 2;
  }
  QApplication app(argc, argv);
  const QTemporaryDir home;
  const std::filesystem::path root = tunelark::Utf8Path(home.path().toStdString());
  ListSongHost host;
  // Every HTTP request the program makes goes through the loopback host, which answers the ccc333
  // pages.
  qputenv("http_proxy", QByteArray::fromStdString(host.ProxyUrl()));

  tunelark::ListNews news;
  tunelark::ListSession session({root / "state", root / "config"}, news.Poster());
  tunelark::ListSettings settings = session.Settings();
  settings.folder = root / "Music";
  // One song at a time makes the songs run in order and leaves song 17 waiting while song 16
  // downloads.
  settings.songsAtOnce = 1;
  session.ApplySettings(settings);
  tunelark::ListWindow list(session, news, nullptr);
  list.ShowList();
  if (!QTest::qWaitForWindowExposed(&list, 10000)) {
    std::fprintf(stderr, "the window was never shown\n");
    return 1;
  }
  const auto stateOf = [&](int n) {
    for (const tunelark::Song& song : session.List().Snapshot()) {
      if (song.playPage == ListSongHost::PlayPage(n)) return song.state;
    }
    // A song not yet listed counts as queued, so a wait for Done, Failed or Downloading never ends
    // early on it.
    return tunelark::SongState::Queued;
  };
  const auto reaches = [&](int n, tunelark::SongState state) {
    return QTest::qWaitFor([&] { return stateOf(n) == state; }, 10000);
  };

  host.Break(15);
  list.AddText(Pages({11, 12, 13, 15}));
  // Song 15's audio answers 404, which gives the first failed row.
  if (!reaches(13, tunelark::SongState::Done) || !reaches(15, tunelark::SongState::Failed)) return 1;
  host.Hold(14);
  list.AddText(Pages({14}));
  if (!QTest::qWaitFor([&] { return stateOf(14) == tunelark::SongState::Downloading; }, 10000)) return 1;
  // The pause waits 300 ms so that song 14 shows some progress first.
  QTest::qWait(300);
  for (const tunelark::Song& song : session.List().Snapshot()) {
    if (song.playPage == ListSongHost::PlayPage(14)) session.List().Pause({song.id});
  }
  host.Hold(16);
  // The host answers the other site's page with 404, which gives the second failed row.
  list.AddText(Pages({16, 17}) + QStringLiteral("http://music.example.com/play/1.html\n"));
  if (!reaches(16, tunelark::SongState::Downloading)) return 1;
  QTest::qWait(600);
  // Clearing the selection keeps highlighted rows out of the picture.
  list.findChild<QTableView*>()->clearSelection();
  QTest::qWait(100);

  const bool saved = tunelark::testing::SaveScreenArea(list, list.frameGeometry(), argv[1]);
  // Releasing ends the held answers' waiting loops, so their connections can finish.
  host.Release(14);
  host.Release(16);
  return saved ? 0 : 1;
}
