/*
 * Shows a vector of Song snapshots as a flat Qt table. Refresh swaps in a new snapshot and resets
 * the model only when the sequence of song ids changed; otherwise it marks every cell as changed,
 * so views keep their selection. data() serves each column's text, a multi-line tooltip and the
 * progress in thousandths.
 */
#include "ui/list_model.h"

#include <algorithm>

#include "download_list/list_window_texts.h"
#include "download_list/song_row_text.h"
#include "text/utf8_path.h"
#include "ui/edge_text.h"

namespace tunelark {
namespace {



QString Cell(const Song& song, int column) {
  switch (column) {
    case ListModel::Title: return FromUtf8Text(SongTitleText(song));
    case ListModel::Site: return FromUtf8Text(SiteColumnText(song));
    case ListModel::State: return FromUtf8Text(SongStateText(song));
    case ListModel::Progress: return FromUtf8Text(SongProgressText(song));
    case ListModel::Size: return FromUtf8Text(SongSizeText(song.bytes, song.total));
    case ListModel::Speed: return FromUtf8Text(SongSpeedText(song.bytesPerSecond));
    // The cell shows only the file name; the tooltip carries the full path.
    case ListModel::File: return song.file.empty() ? QString() : FromPath(song.file.filename());
    default: return {};
  }
}

QString Tooltip(const Song& song) {
  // The play page always comes first; the path, the failure and any notices follow when present.
  QStringList lines{FromUtf8Text(song.playPage)};
  if (!song.file.empty()) lines << FromPath(song.file);
  if (song.state == SongState::Failed) lines << FromUtf8Text(SongStateText(song));
  if (!song.notices.empty()) lines << FromUtf8Text(SongNoticesText(song));
  return lines.join(u'\n');
}

}  // namespace

void ListModel::Refresh(std::vector<Song> songs) {
  // The four-iterator std::equal also compares lengths, so an added or removed song counts as
  // changed rows, and so do the same songs in a new order.
  const bool sameRows = std::equal(songs.begin(), songs.end(), songs_.begin(), songs_.end(),
                                   [](const Song& a, const Song& b) { return a.id == b.id; });
  if (!sameRows) {
    beginResetModel();
    songs_ = std::move(songs);
    endResetModel();
    return;
  }
  songs_ = std::move(songs);
  // A single range covers every cell; an empty list skips it, since it has no row to index.
  if (!songs_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

const Song* ListModel::SongAt(int row) const {
  if (row < 0 || row >= rowCount()) return nullptr;
  return &songs_[static_cast<std::size_t>(row)];
}

int ListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(songs_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ListModel::data(const QModelIndex& index, int role) const {
  const Song* song = SongAt(index.row());
  if (song == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole: return Cell(*song, index.column());
    case Qt::ToolTipRole: return Tooltip(*song);
    // A song with no thousandths gives -1, the value that kPermilleRole documents for an unknown
    // size.
    case kPermilleRole: return SongPermille(*song).value_or(-1);
    default: return {};
  }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
  return FromUtf8Text(list_window::kColumns[section]);
}

}  // namespace tunelark
