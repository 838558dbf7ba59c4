#include "ui/main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <limits>

#include "resolver/resolve_command.h"
#include "resolver/site_table.h"
#include "ui/credit_link.h"
#include "ui/edge_text.h"
#include "ui/fit_label_font.h"
#include "ui/site_list.h"

namespace tunelark {
namespace {

constexpr QSize kOuterSize{form::kOuterSize.width, form::kOuterSize.height};

QRect Rect(const form::Box& box) { return {box.left, box.top, box.width, box.height}; }

QString Name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

QLineEdit* MakeEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // Addresses can be long; the only limit left is Qt's own.
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QPushButton* MakeButton(std::string_view caption, QWidget* parent) {
  auto* button = new QPushButton(FromProgramText(caption), parent);
  // Enter must never press a button: none is a default button.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(FromProgramText(form::kTitle));
  // Until the window system has framed the window the client area stands in
  // for the outer size; FitOuterSize corrects it after showing.
  setFixedSize(kOuterSize);
  BuildForm();
  MoveToScreenCentre();
  Child<QWidget>(form::kFocusOrder[0])->setFocus();

  // The window exists: the one-time notice may be shown from now on.
  OnceNoticePending = 1;
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildForm() {
  group_ = new QGroupBox(this);
  group_->setObjectName(Name(form::kGroupBox.name));
  group_->setGeometry(Rect(form::kGroupBox.box));

  for (const form::Control& control : form::kControls) AddControl(control);
  mode_ = Child<SiteList>("mode");
  url_ = Child<QLineEdit>("Url");
  download_ = Child<QLineEdit>("Download");
  title_ = Child<QLineEdit>("Title");
  start_ = Child<QPushButton>("按钮4");
  copy_ = Child<QPushButton>("按钮5");
  credit_ = Child<CreditLink>("超级链接框1");

  for (std::size_t i = 1; i < std::size(form::kFocusOrder); ++i) {
    setTabOrder(Child<QWidget>(form::kFocusOrder[i - 1]), Child<QWidget>(form::kFocusOrder[i]));
  }

  connect(start_, &QPushButton::clicked, this, &MainWindow::RunResolve);
  connect(copy_, &QPushButton::clicked, this, &MainWindow::CopyDownloadText);
  connect(credit_, &CreditLink::pressed, this,
          [this] { openLink_(QUrl(Name(form::kCreditTarget))); });
  AddSaveAction();
}

void MainWindow::AddControl(const form::Control& control) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case form::Kind::Label:
      widget = new QLabel(FromProgramText(control.caption), group_);
      break;
    case form::Kind::SiteList: {
      auto* list = new SiteList(group_);
      for (const SiteRow& row : SiteTable) list->addItem(FromProgramText(row.label));
      list->setCurrentIndex(0);
      widget = list;
      break;
    }
    case form::Kind::Button:
      widget = MakeButton(control.caption, group_);
      break;
    case form::Kind::Edit:
      widget = MakeEdit(group_);
      break;
    case form::Kind::CreditLink:
      widget = new CreditLink(FromProgramText(control.caption), group_);
      break;
    case form::Kind::GroupBox:
      return;  // the one group box holds the form; none nests in it
  }
  widget->setObjectName(Name(control.name));
  widget->setGeometry(Rect(control.box));
  // The box is fixed: a caption too wide for it gets a smaller font.
  if (auto* label = qobject_cast<QLabel*>(widget)) FitLabelFont(*label);
}

template <typename Widget>
Widget* MainWindow::Child(std::string_view name) const {
  return group_->findChild<Widget*>(Name(name), Qt::FindDirectChildrenOnly);
}

void MainWindow::SetNoticePresenter(NoticePresenter presenter) {
  presentNotice_ = std::move(presenter);
}

void MainWindow::SetLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

void MainWindow::MoveToScreenCentre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The whole display, not the part left free by panels.
  const QRect display = screen->geometry();
  move(display.x() + (display.width() - kOuterSize.width()) / 2,
       display.y() + (display.height() - kOuterSize.height()) / 2);
}

void MainWindow::FitOuterSize() {
  if (closed_ || !isVisible()) return;
  // The frame is known only after the window manager has reparented the
  // window, which on X11 comes some events after show(); every frame seen
  // for the first time is fitted once, so a manager that insists on its own
  // size cannot drive this into a loop.
  const QSize frame = frameGeometry().size() - size();
  if (fittedFrame_ == frame) return;
  fittedFrame_ = frame;
  if (size() != kOuterSize - frame) setFixedSize(kOuterSize - frame);
  MoveToScreenCentre();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QTimer::singleShot(0, this, &MainWindow::FitOuterSize);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitOuterSize();
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) FitOuterSize();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const bool modified =
      (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
  if (event->key() == Qt::Key_Escape && !modified) {
    event->accept();
    close();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Swallowed here so that Enter neither presses a button nor moves on.
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!MayClose()) {
    event->ignore();
    return;
  }
  closed_ = true;
  event->accept();
  emit viewClosed();
}

void MainWindow::RunResolve() {
  // The window may be closed by the time the command returns: it is not
  // touched afterwards.
  ResolveCommand(*this);
}

void MainWindow::CopyDownloadText() {
  // setText replaces whatever the clipboard held, also with an empty text.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(download_->text());
}

}  // namespace tunelark
