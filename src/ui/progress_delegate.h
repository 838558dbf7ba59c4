// Paints the 进度 column as a progress bar in the style's own look.
#pragma once

#include <QStyledItemDelegate>

namespace tunelark {

class ProgressDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tunelark
