// The download list's songs as a table: one row a song, the columns of
// list_window::kColumns. Refresh() takes a fresh Snapshot(); rows that kept
// their songs are only repainted, so a selection survives progress.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "download_list/song.h"

namespace tunelark {

class ListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Title, Site, State, Progress, Size, Speed, File, ColumnCount };
  // The bar's fill in thousandths, or -1 when the size is unknown.
  static constexpr int kPermilleRole = Qt::UserRole + 1;

  using QAbstractTableModel::QAbstractTableModel;

  void Refresh(std::vector<Song> songs);
  const Song* SongAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<Song> songs_;
};

}  // namespace tunelark
