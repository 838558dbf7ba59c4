// Qt's own dialogs speak Chinese once the program has loaded Qt's
// translations.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>

#include "ui/qt_chinese.h"

namespace tunelark {
namespace {

TEST(QtChineseTest, DialogButtonsReadChinese) {
  // Looks for Qt's own Simplified Chinese base translations in Qt's translations folder, and skips
  // the test rather than fail it where they are not installed.
  const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
  if (!QFileInfo::exists(file)) GTEST_SKIP() << file.toStdString() << " is not installed (qt6-translations-l10n)";
  QTranslator translator;
  ASSERT_TRUE(InstallQtChinese(translator));
  const QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  // The texts are read while the translator is installed, because Qt looks up each button's text
  // when the button is made.
  const QString ok = box.button(QDialogButtonBox::Ok)->text();
  const QString cancel = box.button(QDialogButtonBox::Cancel)->text();
  const QString save = box.button(QDialogButtonBox::Save)->text();
  // The other tests go on with Qt's English.
  QCoreApplication::removeTranslator(&translator);
  // Only the start is compared, so anything the translation adds after the word still passes.
  EXPECT_TRUE(ok.startsWith(QString::fromUtf8("确定"))) << ok.toStdString();
  EXPECT_TRUE(cancel.startsWith(QString::fromUtf8("取消"))) << cancel.toStdString();
  EXPECT_TRUE(save.startsWith(QString::fromUtf8("保存"))) << save.toStdString();
}

}  // namespace
}  // namespace tunelark
