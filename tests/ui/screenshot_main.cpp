// Takes the picture of the window in docs/: the window on the real display
// platform, with a song resolved against the loopback sites. Run it under a
// virtual X server (scripts/screenshot does). Also names on standard error
// the captions that needed a smaller font to fit their boxes.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>

#include "screenshot_pose.h"

namespace {


void ReportShrunkCaptions(const tunelark::MainWindow& window) {
  const int usual = QFontInfo(QApplication::font()).pixelSize();
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    const int used = QFontInfo(label->font()).pixelSize();
    if (used != usual) {
      std::fprintf(stderr, "smaller font: %s (%d px instead of %d px)\n",
                   qPrintable(label->objectName()), used, usual);
    }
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

  QApplication app(argc, argv);
  tunelark::MainWindow window;
  if (!tunelark::testing::ShowResolvedSong(window)) return 1;
  window.findChild<QLineEdit*>(QStringLiteral("Url"))->setFocus();
  QTest::qWait(300);  // repaints after the resolve

  ReportShrunkCaptions(window);
  return tunelark::testing::SaveScreenArea(window, window.frameGeometry(), argv[1]) ? 0 : 1;
}
