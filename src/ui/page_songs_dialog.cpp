/*
 * A dialog that lists a page's songs as checkable rows, all ticked at first. Each row shows the
 * song's title, or its audio address when the title is empty, with the address as tooltip. The
 * caller runs the dialog and then reads Ticked(). Rows are added in the order of the given vector
 * and never reordered, so position i in Ticked() belongs to song i. The OK and Cancel buttons get
 * the list window's captions but keep the standard accept and reject.
 */
#include "ui/page_songs_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "download_list/list_window_texts.h"
#include "download_list/page_of_songs.h"
#include "ui/edge_text.h"

namespace tunelark {

PageSongsDialog::PageSongsDialog(const std::vector<FoundSong>& songs, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("pageSongs"));
  const QString heading = FromUtf8Text(ManySongsHeading(songs.size()));
  setWindowTitle(heading);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(heading, this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("songs"));
  for (const FoundSong& song : songs) {
    auto* item = new QListWidgetItem(FromUtf8Text(song.title.empty() ? song.audioAddress : song.title), list_);
    item->setToolTip(FromUtf8Text(song.audioAddress));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(FromUtf8Text(list_window::kAddButton));
  buttons->button(QDialogButtonBox::Cancel)->setText(FromUtf8Text(list_window::kCancel));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(480, 400);
}

std::vector<bool> PageSongsDialog::Ticked() const {
  std::vector<bool> ticked;
  // Gives one entry per row in row order, true only for Checked. An empty song list gives an empty
  // vector.
  for (int row = 0; row < list_->count(); ++row) ticked.push_back(list_->item(row)->checkState() == Qt::Checked);
  return ticked;
}

}  // namespace tunelark
