/*
 * A centred, link-coloured label that acts as a button: a left press emits pressed(), and any
 * other button gets QLabel's usual handling.
 */
#include "ui/credit_link.h"

#include <QMouseEvent>

#include "form/main_form.h"

namespace tunelark {

CreditLink::CreditLink(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  QPalette blue = palette();
  blue.setColor(QPalette::WindowText,
                QColor(form::kLinkColour.red, form::kLinkColour.green, form::kLinkColour.blue));
  setPalette(blue);
}

void CreditLink::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Accepting keeps the left press from reaching the parent widget.
    event->accept();
    emit pressed();
    return;
  }
  QLabel::mousePressEvent(event);
}

}  // namespace tunelark
