// The form as it stands after start-up, and the view's reads and writes.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "form/main_form.h"
#include "resolver/site_table.h"
#include "text/code_page.h"
#include "window_fixture.h"

namespace tunelark::testing {
namespace {

using FormTest = WindowTest;

// After construction, OnceNoticePending must be 1 and the three edits must be empty, writable and
// unmasked. The site list must be non-editable, hold one row per SiteTable entry labelled through
// GbkToUtf8, and have row 0 selected.
TEST_F(FormTest, StartsEmptyOnTheFirstSiteWithTheNoticeArmed) {
  EXPECT_EQ(OnceNoticePending, 1);
  EXPECT_EQ(window_->windowTitle(), QString::fromUtf8(GbkToUtf8(form::kTitle)));
  for (const char* name : {"Url", "Download", "Title"}) {
    SCOPED_TRACE(name);
    const auto* edit = Find<QLineEdit>(name);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    // The check is strictly greater than QLineEdit's default limit of 32767, so the edits must
    // have a raised limit. ReadsTheAddressAsTyped relies on this for its 70000-character address.
    EXPECT_GT(edit->maxLength(), 32767);
  }

  const auto* mode = Find<QComboBox>("mode");
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->isEditable());
  ASSERT_EQ(mode->count(), static_cast<int>(SiteTable.size()));
  EXPECT_EQ(mode->currentIndex(), 0);
  for (int row = 0; row < mode->count(); ++row) {
    EXPECT_EQ(mode->itemText(row).toStdString(), GbkToUtf8(SiteTable[row].label)) << row;
  }
  // Row 0's label is also pinned literally, so the check fails even when SiteTable and GbkToUtf8
  // agree on a wrong label.
  EXPECT_EQ(mode->itemText(0), QString::fromUtf8("hi193  - 如果不知道地址请自行百度，谢谢"));
  EXPECT_EQ(window_->ReadSiteSelection(), 0);
}

// The expected frame is kOuterSize centred on the primary screen's full geometry, not its
// available area. For example, a 1920×1080 screen and a 400×300 frame give a top-left of (760,
// 390).
TEST_F(FormTest, IsAFixedCloseOnlyWindowCentredOnTheWholeScreen) {
  ASSERT_TRUE(ShowActive());
  const QRect display = QGuiApplication::primaryScreen()->geometry();
  const QSize outer(form::kOuterSize.width, form::kOuterSize.height);
  const QRect placed(QPoint(display.x() + (display.width() - outer.width()) / 2,
                            display.y() + (display.height() - outer.height()) / 2),
                     outer);
  // The fit after showing waits on the window manager's frame, which a busy
  // machine may deliver some events later. Should it never come, the checks
  // below say what is off.
  static_cast<void>(QTest::qWaitFor([&] { return window_->frameGeometry() == placed; }, 5000));

  EXPECT_EQ(window_->frameGeometry().size(), outer);
  // Equal minimum and maximum sizes are what keep the window from being resized.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  EXPECT_EQ(window_->frameGeometry().topLeft(), placed.topLeft());

  const Qt::WindowFlags flags = window_->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(window_->parentWidget(), nullptr);
  EXPECT_FALSE(window_->testAttribute(Qt::WA_DeleteOnClose));

  // Url must hold the focus once the window is shown and active.
  EXPECT_EQ(FocusName(), QStringLiteral("Url"));
}

// Converts a form::Box to a QRect, keeping the left, top, width, height order.
QRect Rect(const form::Box& box) { return {box.left, box.top, box.width, box.height}; }

// Maps each form kind to the class name that metaObject reports; the two custom widgets report
// their namespaced names. The empty fallback is reached only for a value outside the enum, and no
// widget's class name equals it.
const char* ClassOf(form::Kind kind) {
  switch (kind) {
    case form::Kind::GroupBox:
      return "QGroupBox";
    case form::Kind::Label:
      return "QLabel";
    case form::Kind::SiteList:
      return "tunelark::SiteList";
    case form::Kind::Button:
      return "QPushButton";
    case form::Kind::Edit:
      return "QLineEdit";
    case form::Kind::CreditLink:
      return "tunelark::CreditLink";
  }
  return "";
}

// Reads the visible text of the three captioned widget types. Any other widget yields an empty
// string, which is why the site list is skipped in the caption check.
QString Caption(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) return button->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
  return {};
}

// Every form::kControls entry must exist under its name and be of the mapped class. It must be a
// direct child of the group box at exactly its box geometry, visible and enabled, show the form's
// caption, and take Tab focus exactly when form::IsFocusStop says so.
TEST_F(FormTest, ControlsSitInTheGroupBoxAtTheirPlaces) {
  ASSERT_TRUE(ShowActive());
  const auto* group = Find<QGroupBox>(form::kGroupBox.name);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->parentWidget(), window_.get());
  EXPECT_EQ(group->geometry(), Rect(form::kGroupBox.box));
  EXPECT_TRUE(group->title().isEmpty());
  EXPECT_EQ(group->focusPolicy(), Qt::NoFocus);

  for (const form::Control& control : form::kControls) {
    SCOPED_TRACE(control.name);
    const auto* widget = Find<QWidget>(control.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), ClassOf(control.kind));
    EXPECT_EQ(widget->parentWidget(), group);
    EXPECT_EQ(widget->geometry(), Rect(control.box));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(widget->isEnabled());
    if (control.kind != form::Kind::SiteList) {
      EXPECT_EQ(Caption(*widget).toStdString(), GbkToUtf8(control.caption));
    }
    // Only the TabFocus bit is compared, so StrongFocus and TabFocus both count as stops and
    // ClickFocus or NoFocus do not.
    EXPECT_EQ((widget->focusPolicy() & Qt::TabFocus) != 0, form::IsFocusStop(control.name));
  }
  // The form's controls and nothing more.
  EXPECT_EQ(group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
            std::size(form::kControls));
}

// The form's captions in the program's code page read as these characters.
TEST_F(FormTest, CaptionsReadAsTheFormSaysThem) {
  // The expected captions are written in UTF-8, independent of GbkToUtf8, so they test the
  // conversion itself and not just agreement with it.
  const struct {
    const char* name;
    const char* text;  // UTF-8
  } cases[] = {
      {"标签7", "选择试听网站："},
      {"按钮4", "开始解析"},
      {"标签6", "播放页面："},
      {"标签8", "下载载点："},
      {"标签2", "名字/标题："},
      {"标签9", "把解析出来的歌曲，复制到迅雷内下载即可。"},
      {"按钮5", "复制到剪切板"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* widget = Find<QWidget>(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(Caption(*widget), QString::fromUtf8(c.text));
  }
}

// This covers every label in the window, the credit link included. At the label's own font, the
// text's advance must not exceed the label's width and the line height must not exceed its height.
TEST_F(FormTest, EveryCaptionFitsItsBox) {
  for (QLabel* label : window_->findChildren<QLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QFontMetrics metrics(label->font());
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
    EXPECT_LE(metrics.height(), label->height());
  }
}

// A default or auto-default button would be clicked by Enter, and EnterDoesNothingAnywhere depends
// on both flags being off.
TEST_F(FormTest, ButtonsAreNeverDefault) {
  for (const char* name : {"按钮4", "按钮5"}) {
    SCOPED_TRACE(name);
    const auto* button = Find<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
}

TEST_F(FormTest, CreditLinkLooksLikeALink) {
  const auto* link = Find<QLabel>("超级链接框1");
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(link->text().isEmpty());
  EXPECT_EQ(link->alignment(), Qt::AlignCenter);
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(link->frameShape(), QFrame::NoFrame);
  // The first check requires plain blue; the second requires kLinkColour to be that same colour.
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_EQ(link->palette().color(QPalette::WindowText),
            QColor(form::kLinkColour.red, form::kLinkColour.green, form::kLinkColour.blue));
}

// The open popup's height is bounded by kOpenListHeight, while the closed combo keeps the size
// from its form box.
TEST_F(FormTest, OpenSiteListStaysWithinItsHeight) {
  ASSERT_TRUE(ShowActive());
  auto* mode = Find<QComboBox>("mode");
  mode->showPopup();
  QWidget* popup = mode->view()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup, 5000));
  EXPECT_LE(popup->height(), form::kOpenListHeight);
  const form::Box box = form::ControlNamed("mode").box;
  EXPECT_EQ(mode->size(), QSize(box.width, box.height));
  mode->hidePopup();
}

// The address is read in the program's code page, whole and untrimmed.
TEST_F(FormTest, ReadsTheAddressAsTyped) {
  const struct {
    const char* typed;  // UTF-8
    std::string read;   // GBK
  } cases[] = {
      {"", ""},
      {"   ", "   "},
      {" http://www.3378dj.com/play/40404.html ", " http://www.3378dj.com/play/40404.html "},
      {"http://例子.cn/歌", "http://\xC0\xFD\xD7\xD3.cn/\xB8\xE8"},
  };
  auto* url = Find<QLineEdit>("Url");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    url->setText(QString::fromUtf8(c.typed));
    // ReadUrlText must return the GBK bytes of the field, with leading and trailing spaces kept
    // and an empty field giving an empty string.
    EXPECT_EQ(window_->ReadUrlText(), c.read);
  }

  // A 70000-character address must come back unchanged, far beyond QLineEdit's default limit.
  const std::string longAddress = "http://a.example/" + std::string(70000, 'x');
  url->setText(QString::fromStdString(longAddress));
  EXPECT_EQ(window_->ReadUrlText(), longAddress);
}

// Page text is shown readably whether the page was GBK or UTF-8.
TEST_F(FormTest, WritesReplaceTheWholeFieldReadably) {
  // Both fields are filled with old text first. WriteTitleText must then replace only the title,
  // and WriteDownloadText the download field, each with the same display text.
  const struct {
    std::string written;
    const char* shown;
  } cases[] = {
      {"\xC9\xCB\xD0\xC4\xCC\xAB\xC6\xBD\xD1\xF3 DJ", "伤心太平洋 DJ"},
      {"混音 DJ", "混音 DJ"},
      {"http://mp3.3378dj.com/2026/40404.mp3", "http://mp3.3378dj.com/2026/40404.mp3"},
      {"", ""},
      // Neither UTF-8 nor GBK: shown as on every platform.
      {"\xD0\xC5\xFF\x80", "信\uFFFD€"},
  };
  auto* title = Find<QLineEdit>("Title");
  auto* download = Find<QLineEdit>("Download");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    title->setText(QStringLiteral("old title"));
    download->setText(QStringLiteral("old address"));
    window_->WriteTitleText(c.written);
    EXPECT_EQ(title->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(download->text(), QStringLiteral("old address"));
    window_->WriteDownloadText(c.written);
    EXPECT_EQ(download->text(), QString::fromUtf8(c.shown));
  }
}

// The selection is read live from the combo, and -1 (nothing selected) must pass through
// unchanged, not be clamped.
TEST_F(FormTest, ReadsTheLiveSelection) {
  auto* mode = Find<QComboBox>("mode");
  mode->setCurrentIndex(11);
  EXPECT_EQ(window_->ReadSiteSelection(), 11);
  mode->setCurrentIndex(-1);
  EXPECT_EQ(window_->ReadSiteSelection(), -1);
}

}  // namespace
}  // namespace tunelark::testing
