#include "ui/desktop_identity.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

#ifndef TUNELARK_APP_ID
#error "TUNELARK_APP_ID must be defined by the build"
#endif

namespace tunelark {

void ApplyDesktopIdentity(QApplication& app) {
  // Every rendition the build embedded, so that Qt picks the sharpest one
  // for the title bar and the task bar alike.
  QIcon icon;
  QDirIterator renditions(":/icon", QDir::Files, QDirIterator::Subdirectories);
  while (renditions.hasNext()) icon.addFile(renditions.next());
  app.setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral(TUNELARK_APP_ID));
}

}  // namespace tunelark
