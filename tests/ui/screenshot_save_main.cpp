// Takes the picture of a song being saved for docs/: the progress window
// over the main window, with a song resolved against the loopback sites and
// its audio coming from a slow host. Run it under a virtual X server
// (scripts/screenshot does).
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "fixture_site.h"
#include "fixture_song.h"
#include "loopback_server.h"
#include "site_rows.h"
#include "ui/main_window.h"

namespace {

using namespace std::chrono_literals;
using tunelark::testing::Connection;

constexpr std::size_t kSongBytes = std::size_t{6} << 20;
constexpr std::size_t kPiece = std::size_t{48} << 10;

// A media host reached as a proxy: every song comes a piece at a time, so
// the progress window shows a transfer under way.
void SendSlowly(Connection& c, const std::string& song) {
  if (!c.Write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " + std::to_string(song.size()) +
               "\r\n\r\n")) {
    return;
  }
  for (std::size_t at = 0; at < song.size() && c.Write(std::string_view(song).substr(at, kPiece)); at += kPiece) {
    if (!c.SleepFor(100ms)) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  tunelark::testing::FixtureSite site;
  tunelark::testing::ScopedFixtureProxy proxy(site);
  const std::string song = tunelark::testing::FixtureSong("mp3", kSongBytes);
  tunelark::testing::LoopbackServer slowHost([&](Connection& c) { SendSlowly(c, song); });

  QApplication app(argc, argv);
  const QTemporaryDir folder;
  tunelark::MainWindow window;
  window.SetNoticePresenter([](const tunelark::Notice&) {});
  window.SetSavePathChooser(
      [&](QWidget*, const QString& proposed) { return folder.filePath(proposed.section(u'/', -1)); });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, 10000)) {
    std::fprintf(stderr, "the window was never shown\n");
    return 1;
  }
  window.findChild<QComboBox*>(QStringLiteral("mode"))->setCurrentIndex(tunelark::k3378Row);
  window.findChild<QLineEdit*>(QStringLiteral("Url"))
      ->setText(QString::fromStdString(tunelark::testing::FixtureSite::Row(tunelark::k3378Row).playPage));
  window.findChild<QPushButton*>(QStringLiteral("按钮4"))->click();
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
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!shot.isNull() && shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
      status = 0;
    } else {
      std::fprintf(stderr, "could not save %s\n", argv[1]);
    }
    progress->reject();
  });
  window.SaveSong();
  return status;
}
