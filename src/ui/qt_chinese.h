// Qt's own words in Chinese, as the rest of the window speaks: the buttons
// of its dialogs (确定, 取消, 保存) and its edit boxes' context menus.
#pragma once

#include <QTranslator>

namespace tunelark {

// Loads Qt's Chinese from the translations Qt was installed with into
// `translator` and installs it in the application; false, and Qt speaks
// English, when the translations are not installed.
bool InstallQtChinese(QTranslator& translator);

}  // namespace tunelark
