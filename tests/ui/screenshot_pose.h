// What the screenshot programs share: the window shown on the display with
// the 3378 row's song resolved against the fixture site, and the grab of a
// part of the screen into a PNG.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>

#include "fixture_site.h"
#include "site_rows.h"
#include "ui/main_window.h"

namespace tunelark::testing {

// False, said on standard error, when the window never showed.
inline bool ShowResolvedSong(MainWindow& window) {
  window.SetNoticePresenter([](const Notice&) {});
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, 10000)) {
    std::fprintf(stderr, "the window was never shown\n");
    return false;
  }
  window.findChild<QComboBox*>(QStringLiteral("mode"))->setCurrentIndex(k3378Row);
  window.findChild<QLineEdit*>(QStringLiteral("Url"))
      ->setText(QString::fromStdString(FixtureSite::Row(k3378Row).playPage));
  window.findChild<QPushButton*>(QStringLiteral("按钮4"))->click();
  return true;
}

// False, said on standard error, when the picture could not be saved.
inline bool SaveScreenArea(const QWidget& window, const QRect& area, const char* path) {
  const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (!shot.isNull() && shot.save(QString::fromLocal8Bit(path), "PNG")) return true;
  std::fprintf(stderr, "could not save %s\n", path);
  return false;
}

}  // namespace tunelark::testing
