/*
 * Converts texts between the program's GBK bytes, UTF-8 and QString through the shared code page
 * routines.
 */
#include "ui/edge_text.h"

#include "text/code_page.h"
#include "text/utf8_path.h"

namespace tunelark {

QString FromProgramText(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

QString FromPageText(std::string_view bytes) { return QString::fromStdString(DisplayUtf8(bytes)); }

QString FromUtf8Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FromPath(const std::filesystem::path& path) { return QString::fromStdString(PathUtf8(path)); }

std::string ToProgramText(const QString& typed) {
  // With no zero, indexOf gives -1 and left(-1) keeps the whole string; the UTF-8 result is then
  // converted to GBK.
  return Utf8ToGbk(typed.left(typed.indexOf(QChar(u'\0'))).toStdString());
}

}  // namespace tunelark
