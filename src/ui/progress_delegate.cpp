/*
 * Draws any cell whose permille role is zero or more as a style-drawn progress bar over 0 to 1000,
 * with the cell's display text centred on it. For example, 250 shows a quarter-full bar. Negative
 * values fall back to default painting.
 */
#include "ui/progress_delegate.h"

#include <QApplication>
#include <QStyleOptionProgressBar>

#include "ui/list_model.h"

namespace tunelark {

void ProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int permille = index.data(ListModel::kPermilleRole).toInt();
  if (permille < 0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionProgressBar bar;
  // A two-pixel inset keeps the bar off the cell's edges.
  bar.rect = option.rect.adjusted(2, 2, -2, -2);
  bar.state = option.state | QStyle::State_Horizontal;
  bar.minimum = 0;
  bar.maximum = 1000;
  bar.progress = permille;
  bar.text = index.data(Qt::DisplayRole).toString();
  bar.textVisible = true;
  bar.textAlignment = Qt::AlignCenter;
  const QWidget* widget = option.widget;
  // The view's own style is used when there is a widget.
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}

}  // namespace tunelark
