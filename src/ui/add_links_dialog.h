// 添加链接…: a box for addresses, one or many a line or whole share texts,
// and "从文件导入…" that brings in a .txt file's text.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPlainTextEdit;

namespace tunelark {

// The .txt file the user picked, or an empty string; tests answer in place
// of the file dialog.
using TextFileChooser = std::function<QString(QWidget* parent)>;

QString ChooseTextFileWithDialog(QWidget* parent);

class AddLinksDialog : public QDialog {
  Q_OBJECT

 public:
  AddLinksDialog(TextFileChooser chooseFile, QWidget* parent);

  // The box's text, as typed or imported.
  QString Text() const;

 private:
  void Import();

  TextFileChooser chooseFile_;
  QPlainTextEdit* box_ = nullptr;
};

// A text file's bytes as the box shows them: UTF-8, or GBK when they are
// not UTF-8.
QString TextFileContents(const QString& path);

}  // namespace tunelark
