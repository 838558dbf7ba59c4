// "本页有 N 首歌曲": the songs of a page of many songs, a box each, all
// ticked, titles as the page gives them; the list adds those ticked.
#pragma once

#include <QDialog>
#include <vector>

#include "resolver/page_songs.h"

class QListWidget;

namespace tunelark {

class PageSongsDialog : public QDialog {
  Q_OBJECT

 public:
  PageSongsDialog(const std::vector<FoundSong>& songs, QWidget* parent);

  // Whether each song's box is ticked, in the songs' order.
  std::vector<bool> Ticked() const;

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace tunelark
