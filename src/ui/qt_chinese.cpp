/*
 * Loads qtbase_zh_CN from Qt's translations directory and installs it. It returns false if either
 * step fails. The translator must outlive its installation.
 */
#include "ui/qt_chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tunelark {

bool InstallQtChinese(QTranslator& translator) {
  if (!translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace tunelark
