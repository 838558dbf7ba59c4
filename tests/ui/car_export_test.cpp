// The list window's export to a car stick: Ctrl+E offers the finished songs
// in a dialog, and the export runs in the background into a folder, its end
// told in the status line, against the ccc333 site on loopback serving a
// real MP3.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <fstream>
#include <iterator>

#include "car_stick/car_sticks.h"
#include "list_fixture.h"
#include "made_audio.h"
#include "ui/car_export_dialog.h"

namespace tunelark::testing {
namespace {

namespace fs = std::filesystem;

class CarExportTest : public ::testing::Test, public ListFixture {
 protected:
  void SetUp() override {
    list_->SetCarStickFinder([this] { return std::vector<CarStick>{{stick_, "测试U盘", "vfat", 8'000'000'000}}; });
    list_->ShowList();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list_.get(), 5000));
  }

  // Songs 1 to `count` downloaded: real audio when `playable`.
  void Finished(int count, bool playable) {
    if (playable) {
      const fs::path made = scratch_.Path() / "made.mp3";
      ASSERT_FALSE(RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-b:a", "128k",
                              made.string()}));
      std::ifstream in(made, std::ios::binary);
      host_.ServeBytes(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    for (int n = 1; n <= count; ++n) {
      list_->AddText(QString::fromStdString(ListSongHost::PlayPage(n)));
      ASSERT_TRUE(Reaches(n, SongState::Done)) << SongOf(n)->reason;
    }
    QTest::qWait(80);  // the list's news reach the model
    // An added song is selected; none is selected now, which means all.
    Table()->clearSelection();
  }

  QTableView* Table() const { return list_->findChild<QTableView*>(QStringLiteral("songs")); }
  QString Status() const { return list_->findChild<QLabel*>(QStringLiteral("status"))->text(); }
  CarExportDialog* Dialog() const { return list_->findChild<CarExportDialog*>(QStringLiteral("carExport")); }
  void CtrlE() { QTest::keyClick(Table(), Qt::Key_E, Qt::ControlModifier); }

  const fs::path stick_ = scratch_.Path() / "stick";
};

TEST_F(CarExportTest, CtrlEOffersTheFinishedSongsOrTheSelectedOnes) {
  Finished(2, false);
  CtrlE();
  CarExportDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("导出到U盘"));
  QStringList labels;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QString::fromUtf8("按列表顺序导出 2 首已完成的歌曲"))) << labels.join(u'|').toStdString();
  auto* destination = dialog->findChild<QComboBox*>(QStringLiteral("destination"));
  ASSERT_EQ(destination->count(), 2);
  EXPECT_EQ(destination->itemText(0), QString::fromUtf8("测试U盘（剩余 8.0 GB）"));
  EXPECT_EQ(destination->itemText(1), QString::fromUtf8("其他文件夹…"));
  EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("bitRate"))->count(), 4);
  EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("evenLoudness"))->isChecked());
  const std::optional<CarExportChoice> choice = dialog->Chosen();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->destination, stick_);
  EXPECT_EQ(choice->settings.bitRate, 320000);
  dialog->reject();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(QTest::qWaitForWindowActive(list_.get(), 5000));

  Table()->selectRow(1);
  CtrlE();
  ASSERT_NE(Dialog(), nullptr);
  labels.clear();
  for (const QLabel* label : Dialog()->findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QString::fromUtf8("按列表顺序导出 1 首已完成的歌曲")));
  Dialog()->reject();
}

TEST_F(CarExportTest, WithNothingFinishedItSaysSoInsteadOfADialog) {
  CtrlE();
  EXPECT_EQ(Dialog(), nullptr);
  ASSERT_EQ(listNotices_.size(), 1U);
  EXPECT_EQ(listNotices_[0].text, QString::fromUtf8("列表中没有已完成的歌曲可以导出"));
}

TEST_F(CarExportTest, TheExportRunsInTheBackgroundAndEndsWithTheNotice) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg and ffprobe programs are missing (apt-get install ffmpeg)";
  Finished(2, true);
  CtrlE();
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->accept();
  auto* cancel = list_->findChild<QPushButton*>(QStringLiteral("cancelCarExport"));
  EXPECT_TRUE(cancel->isVisible());
  EXPECT_FALSE(list_->Action("exportToCarStick")->isEnabled()) << "one export at a time";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Status().contains(QString::fromUtf8("已导出")); }, 60000))
      << Status().toStdString();
  EXPECT_TRUE(Status().endsWith(QString::fromUtf8("已导出 2 首到 测试U盘"))) << Status().toStdString();
  // A folder on the computer's own disk is warned of before the export,
  // as a stick head units cannot read would be; nothing else is said.
  for (const Notice& notice : listNotices_) {
    EXPECT_TRUE(notice.text.contains(QString::fromUtf8("很多车机读不了"))) << notice.text.toStdString();
  }
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_TRUE(list_->Action("exportToCarStick")->isEnabled());
  std::size_t songs = 0;
  for (const auto& entry : fs::directory_iterator(stick_)) songs += entry.path().extension() == ".mp3" ? 1 : 0;
  EXPECT_EQ(songs, 2U);
}

// The dialog offers the last export's choices again, also after a restart.
TEST_F(CarExportTest, TheLastChoicesAreOfferedAgain) {
  Finished(1, false);
  CtrlE();
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->findChild<QComboBox*>(QStringLiteral("bitRate"))->setCurrentIndex(2);
  Dialog()->findChild<QComboBox*>(QStringLiteral("names"))->setCurrentIndex(2);
  Dialog()->findChild<QCheckBox*>(QStringLiteral("evenLoudness"))->setChecked(false);
  Dialog()->accept();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Status().contains(QString::fromUtf8("首到")); }, 60000));

  Restart();
  list_->SetCarStickFinder([this] { return std::vector<CarStick>{{stick_, "测试U盘", "vfat", {}}}; });
  list_->ShowList();
  ASSERT_TRUE(QTest::qWaitForWindowActive(list_.get(), 5000));
  QTest::keyClick(Table(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_NE(Dialog(), nullptr);
  const std::optional<CarExportChoice> choice = Dialog()->Chosen();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->settings.bitRate, 192000);
  EXPECT_EQ(choice->settings.names, CarNames::NumberOnly);
  EXPECT_FALSE(choice->settings.loudness);
  Dialog()->reject();
}

// Closing the window while it exports cancels the export and waits for it:
// nothing goes on writing, nothing posts to a window that is gone.
TEST_F(CarExportTest, AWindowClosedWhileExportingEndsTheExport) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg and ffprobe programs are missing (apt-get install ffmpeg)";
  Finished(2, true);
  CtrlE();
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->accept();
  list_.reset();
  const auto Files = [this] {
    std::size_t files = 0;
    std::error_code gone;
    for (fs::recursive_directory_iterator it(stick_, gone), end; !gone && it != end; it.increment(gone)) ++files;
    return files;
  };
  const std::size_t atClose = Files();
  QTest::qWait(300);
  EXPECT_EQ(Files(), atClose);
}

}  // namespace
}  // namespace tunelark::testing
