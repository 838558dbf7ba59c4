/*
 * A window-modal dialog that polls a SongSaving every 100 ms. Each Refresh copies its file name,
 * permille and figures into the widgets. Once Ended reports true, the dialog finishes as accepted.
 * Cancelling in any way, whether by the button, Escape or the close button, goes through reject.
 * That asks the saving to stop but leaves the dialog open until a later Refresh sees the end.
 */
#include "ui/save_progress_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "save/save_texts.h"
#include "ui/edge_text.h"

namespace tunelark {
namespace {

// Often enough that the figures look live, rarely enough to cost nothing.
constexpr int kRefreshMs = 100;

}  // namespace

SaveProgressDialog::SaveProgressDialog(save::SongSaving& saving, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      saving_(saving) {
  setObjectName(QStringLiteral("saveProgress"));
  setWindowTitle(FromProgramText(save::kProgressTitle));
  setWindowModality(Qt::WindowModal);

  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("name"));
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  figures_ = new QLabel(this);
  figures_->setObjectName(QStringLiteral("figures"));
  cancel_ = new QPushButton(FromProgramText(save::kCancelCaption), this);
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &SaveProgressDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name_);
  layout->addWidget(bar_);
  layout->addWidget(figures_);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  // Wide enough for a long name and the figures; never resized.
  name_->setFixedWidth(340);
  // Together with the fixed name width, this keeps the window one size whatever the texts.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &SaveProgressDialog::Refresh);
  timer->start(kRefreshMs);
  // This first call fills the widgets at once instead of after 100 ms. If the saving has already
  // ended, it finishes the dialog straight away.
  Refresh();
}

void SaveProgressDialog::reject() {
  saving_.Cancel();
  // The button is disabled so the window shows the cancel was taken while it waits for the
  // download to stop.
  cancel_->setEnabled(false);
}

void SaveProgressDialog::Refresh() {
  if (saving_.Ended()) {
    done(QDialog::Accepted);
    return;
  }
  const save::SaveProgress progress = saving_.Progress();
  name_->setText(QString::fromStdString(progress.fileName));
  // When a permille is known, the bar shows it; for example, 420 fills 42 percent. A range of 0 to
  // 0 makes Qt draw a busy bar.
  if (progress.permille) {
    bar_->setRange(0, 1000);
    bar_->setValue(*progress.permille);
  } else {
    bar_->setRange(0, 0);  // the total is not known: a busy bar
  }
  figures_->setText(QString::fromStdString(progress.figures));
}

}  // namespace tunelark
