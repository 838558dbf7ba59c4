#include "ui/edge_text.h"

#include "text/code_page.h"

namespace tunelark {

QString FromProgramText(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

QString FromPageText(std::string_view bytes) { return QString::fromStdString(DisplayUtf8(bytes)); }

std::string ToProgramText(const QString& typed) {
  return Utf8ToGbk(typed.left(typed.indexOf(QChar(u'\0'))).toStdString());
}

}  // namespace tunelark
