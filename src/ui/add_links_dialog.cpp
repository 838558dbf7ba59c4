/*
 * Builds the add-links dialog: a plain-text box for addresses and an import button that appends a
 * chosen text file's contents. The file chooser is passed in, so tests can answer instead of
 * QFileDialog; the default one lists text files first, then all files. File bytes are shown as
 * they are when they are valid UTF-8 and are decoded as GBK otherwise. The caller reads Text()
 * once the dialog has been accepted.
 */
#include "ui/add_links_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "download_list/list_window_texts.h"
#include "text/code_page.h"
#include "ui/edge_text.h"

namespace tunelark {
QString ChooseTextFileWithDialog(QWidget* parent) {
  const QString filter =
      FromUtf8Text(list_window::kTextFiles) + QStringLiteral(";;") + FromUtf8Text(list_window::kAllFiles);
  return QFileDialog::getOpenFileName(parent, FromUtf8Text(list_window::kImportFile), {}, filter);
}

QString TextFileContents(const QString& path) {
  QFile file(path);
  // A file that can't be opened gives the empty text, but Import still adds its separating line
  // break.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return QString::fromStdString(DisplayUtf8(view));
}

AddLinksDialog::AddLinksDialog(TextFileChooser chooseFile, QWidget* parent)
    : QDialog(parent), chooseFile_(std::move(chooseFile)) {
  setObjectName(QStringLiteral("addLinks"));
  setWindowTitle(FromUtf8Text(list_window::DialogTitle(list_window::kAdd)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(FromUtf8Text(list_window::kAddPrompt), this));
  box_ = new QPlainTextEdit(this);
  box_->setObjectName(QStringLiteral("addresses"));
  layout->addWidget(box_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* import = buttons->addButton(FromUtf8Text(list_window::kImportFile), QDialogButtonBox::ActionRole);
  import->setObjectName(QStringLiteral("import"));
  layout->addWidget(buttons);
  connect(import, &QPushButton::clicked, this, &AddLinksDialog::Import);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(560, 320);
}

QString AddLinksDialog::Text() const { return box_->toPlainText(); }

void AddLinksDialog::Import() {
  const QString path = chooseFile_(this);
  if (path.isEmpty()) return;
  QString text = box_->toPlainText();
  // Imported text starts on its own line: a line break goes between the box's text and the file's,
  // unless the box is empty or already ends in one.
  if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
  box_->setPlainText(text + TextFileContents(path));
}

}  // namespace tunelark
