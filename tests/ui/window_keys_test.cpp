// Focus order and the keys the window answers to.
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "form/main_form.h"
#include "window_fixture.h"

namespace tunelark::testing {
namespace {

using KeysTest = WindowTest;

// Where Tab takes the focus from the first stop on, once round the form.
QStringList FocusCycle() {
  // Builds the expected Tab sequence from form::kFocusOrder. Tab from the first stop lands on the
  // second, so the first stop is moved to the end: an order of A, B, C gives B, C, A.
  QStringList cycle;
  for (std::string_view stop : form::kFocusOrder) {
    cycle << QString::fromUtf8(stop.data(), static_cast<qsizetype>(stop.size()));
  }
  cycle.move(0, cycle.size() - 1);
  return cycle;
}

const QStringList kFocusCycle = FocusCycle();

QString FocusedName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus == nullptr ? QStringLiteral("(none)") : focus->objectName();
}

// Presses the key once per stop of the cycle and notes where the focus went.
QStringList Walk(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QStringList visited;
  for (int step = 0; step < kFocusCycle.size(); ++step) {
    // Each key goes to whichever widget holds the focus now, so every step starts where the last
    // one left off.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    visited << FocusedName();
  }
  return visited;
}

// From Url, Tab must visit kFocusCycle. The backward list runs from the second-to-last entry down
// and ends on the last, which is the start: the cycle B, C, A gives C, B, A.
TEST_F(KeysTest, TabWalksTheCycleBothWays) {
  ASSERT_TRUE(ShowActive());
  ASSERT_EQ(FocusName(), QStringLiteral("Url"));
  EXPECT_EQ(Walk(Qt::Key_Tab, Qt::NoModifier), kFocusCycle);

  QStringList backwards;
  for (int i = kFocusCycle.size() - 2; i >= 0; --i) backwards << kFocusCycle[i];
  backwards << kFocusCycle.last();
  EXPECT_EQ(Walk(Qt::Key_Tab, Qt::ShiftModifier), backwards);
  // Shift+Tab and Backtab with Shift must both walk backward.
  EXPECT_EQ(Walk(Qt::Key_Backtab, Qt::ShiftModifier), backwards);
}

// After another window was active, reactivating this one must restore the focus to Download and
// not reset it to Url.
TEST_F(KeysTest, FocusComesBackAfterAnotherWindowWasActive) {
  ASSERT_TRUE(ShowActive());
  Find<QLineEdit>("Download")->setFocus();

  QWidget other;
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 5000));

  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), 5000));
  EXPECT_EQ(FocusName(), QStringLiteral("Download"));
}

// Escape closes the window in use, so each control gets a fresh window. From every stop an
// unmodified Escape must leave the window closed and hidden.
TEST_F(KeysTest, EscapeClosesFromEveryControl) {
  for (std::string_view name : form::kFocusOrder) {
    SCOPED_TRACE(name);
    NewWindow();
    ASSERT_TRUE(ShowActive());
    QWidget* control = Find<QWidget>(name);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_TRUE(window_->IsClosed());
    EXPECT_FALSE(window_->isVisible());
  }
}

TEST_F(KeysTest, EscapeEndsTheProgram) {
  // A zero timer sends the key once RunUntilClosed's loop is running. The close must end that loop
  // with 0, not the watchdog's 99.
  QTimer::singleShot(0, window_.get(), [this] {
    QTest::keyClick(Find<QWidget>("Url"), Qt::Key_Escape);
  });
  EXPECT_EQ(RunProgramBounded(), 0);
  EXPECT_TRUE(window_->IsClosed());
}

// Escape with Shift, Control or Alt must leave the window open from every stop.
TEST_F(KeysTest, EscapeWithAModifierDoesNotClose) {
  ASSERT_TRUE(ShowActive());
  for (const Qt::KeyboardModifier modifier :
       {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
    for (std::string_view name : form::kFocusOrder) {
      SCOPED_TRACE(name);
      QWidget* control = Find<QWidget>(name);
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Escape, modifier);
      EXPECT_FALSE(window_->IsClosed());
      EXPECT_TRUE(window_->isVisible());
    }
  }
}

// With an empty address a press of the start button would bring up the
// empty-address notice, so "no notice" means "not pressed".
TEST_F(KeysTest, EnterDoesNothingAnywhere) {
  ASSERT_TRUE(ShowActive());
  QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
  Find<QLineEdit>("Download")->setText(QStringLiteral("http://x/y.mp3"));
  // Return and Enter must not move the focus from any stop. The checks after the loop show they
  // also copy nothing, show no notice and don't close the window.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    for (std::string_view name : form::kFocusOrder) {
      SCOPED_TRACE(name);
      QWidget* control = Find<QWidget>(name);
      control->setFocus();
      QTest::keyClick(control, key);
      EXPECT_EQ(FocusName(), QString::fromUtf8(name));
    }
  }
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
  EXPECT_FALSE(window_->IsClosed());
}

// Space must click the focused button. On 按钮4 with an empty address it brings up one notice; on
// 按钮5 it copies the Download text.
TEST_F(KeysTest, SpaceClicksTheFocusedButton) {
  ASSERT_TRUE(ShowActive());
  auto* start = Find<QPushButton>("按钮4");
  start->setFocus();
  QTest::keyClick(start, Qt::Key_Space);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].text, QString::fromUtf8("没输入东西..."));

  Find<QLineEdit>("Download")->setText(QStringLiteral("http://x/y.mp3"));
  auto* copy = Find<QPushButton>("按钮5");
  copy->setFocus();
  QTest::keyClick(copy, Qt::Key_Space);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://x/y.mp3"));
}

}  // namespace
}  // namespace tunelark::testing
