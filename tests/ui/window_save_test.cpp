// Saving the song from the window: Ctrl+S and Download's context menu, the
// save dialog (answered here), the progress window and its cancel, and the
// notices, against a media host on loopback.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "loopback_server.h"
#include "download/part_file.h"
#include "text/utf8_path.h"
#include "scratch_folder.h"
#include "ui/save_path_chooser.h"
#include "window_fixture.h"

namespace tunelark::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kPlayPage = "http://www.ccc333.com/dj/12345.htm";

std::string SongBytes(std::size_t size) {
  std::string bytes = "ID3\x04";
  std::mt19937 random(static_cast<unsigned>(size));
  while (bytes.size() < size) bytes += static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Byte for byte, without printing a song's bytes when they differ.
::testing::AssertionResult Holds(const fs::path& file, const std::string& bytes) {
  if (!fs::exists(file)) return ::testing::AssertionFailure() << file << " is missing";
  const std::string held = ReadFile(file);
  if (held == bytes) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << file << " holds " << held.size() << " bytes, not the " << bytes.size()
                                       << " expected";
}

QString Utf8(const fs::path& path) { return QString::fromStdString(PathUtf8(path)); }

// A media host that answers every request with the whole song.
struct SongHost {
  explicit SongHost(std::string bytes) : song(std::move(bytes)) {}
  const std::string song;
  LoopbackServer server{[this](Connection& c) { SendResponse(c, 200, song, {{"Content-Type", "audio/mpeg"}}); }};
};

class SaveTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_->SetSavePathChooser([this](QWidget*, const QString& proposed) {
      proposed_.push_back(proposed);
      return answer_;
    });
    fs::create_directories(folder_);
    ASSERT_TRUE(ShowActive());
  }

  void Resolved(const std::string& download, const char* title = "夜色 DJ") {
    Find<QLineEdit>("Url")->setText(QString::fromUtf8(kPlayPage));
    Find<QLineEdit>("Download")->setText(QString::fromStdString(download));
    Find<QLineEdit>("Title")->setText(QString::fromUtf8(title));
  }

  // The window is active again, as the window system makes it once the
  // progress window has gone.
  void PressCtrlS() {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), 5000));
    QTest::keyClick(Find<QLineEdit>("Title"), Qt::Key_S, Qt::ControlModifier);
  }

  // Runs `act` on the progress window once it is up and `ready` holds.
  void WhenSaving(std::function<bool()> ready, std::function<void(QDialog&)> act) {
    auto* poll = new QTimer(window_.get());
    QObject::connect(poll, &QTimer::timeout, [=, this] {
      auto* progress = window_->findChild<QDialog*>(QStringLiteral("saveProgress"));
      if (progress == nullptr || !progress->isVisible() || !ready()) return;
      poll->stop();
      act(*progress);
    });
    poll->start(20);
  }

  ScratchFolder scratch_;
  const fs::path folder_ = scratch_.Path();
  QString answer_;
  std::vector<QString> proposed_;
};

TEST_F(SaveTest, CtrlSSavesTheSongByteForByteFromTheLastFolderUsed) {
  SongHost host(SongBytes(700000));
  LoopbackServer& server = host.server;
  const std::string& song = host.song;
  Resolved(server.BaseUrl() + "/2026/12345.mp3");
  answer_ = Utf8(folder_ / "chosen.mp3");

  PressCtrlS();
  EXPECT_TRUE(Holds(folder_ / "chosen.mp3", song));
  ASSERT_EQ(proposed_.size(), 1U);
  EXPECT_EQ(proposed_[0], QDir(MusicFolder()).filePath(QString::fromUtf8("夜色 DJ.mp3")));
  ASSERT_EQ(server.RequestCount(), 1U);
  EXPECT_EQ(server.Requests()[0].Header("Referer"), kPlayPage);
  EXPECT_TRUE(notices_.empty());

  // A title no file may be named after: the dialog proposes a safe name, in
  // the folder used last.
  Resolved(server.BaseUrl() + "/2026/12345.mp3", "a/b:c?");
  answer_.clear();
  PressCtrlS();
  ASSERT_EQ(proposed_.size(), 2U);
  EXPECT_EQ(proposed_[1], Utf8(folder_ / "a_b_c_.mp3"));
  EXPECT_EQ(server.RequestCount(), 1U) << "a cancelled dialog saves nothing";
  EXPECT_TRUE(notices_.empty());
}

TEST_F(SaveTest, TheFirstItemOfDownloadsMenuSaves) {
  SongHost host(SongBytes(50000));
  Resolved(host.server.BaseUrl() + "/a.mp3");
  answer_ = Utf8(folder_ / "menu.mp3");
  auto* download = Find<QLineEdit>("Download");

  QStringList items;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (const QAction* action : menu->actions()) items << action->text();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), download->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(download, &event);

  ASSERT_GT(items.size(), 3);
  EXPECT_EQ(items[0], QString::fromUtf8("保存歌曲…"));
  EXPECT_TRUE(items.filter(QStringLiteral("Copy")).size() == 1 || items.filter(QStringLiteral("复制")).size() == 1)
      << items.join(u'|').toStdString();
  EXPECT_TRUE(Holds(folder_ / "menu.mp3", host.song));
}

// The host sends part of the song and then nothing more, as one gone quiet
// does; each way of closing the progress window cancels, keeping the part.
TEST_F(SaveTest, ClosingTheProgressWindowCancelsAndKeepsThePart) {
  const std::string song = SongBytes(400000);
  constexpr std::size_t kBeforeQuiet = 150000;
  LoopbackServer server([&](Connection& c) {
    c.Write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " + std::to_string(song.size()) +
            "\r\n\r\n" + song.substr(0, kBeforeQuiet));
    c.SleepFor(60s);
  });
  const struct {
    const char* way;
    std::function<void(QDialog&)> close;
  } ways[] = {
      {"取消", [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>(), Qt::LeftButton); }},
      {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"close button", [](QDialog& d) { d.close(); }},
  };
  Resolved(server.BaseUrl() + "/a.mp3");
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    answer_ = Utf8(folder_ / "song.mp3");
    const fs::path part = folder_ / "song.mp3.part";
    QString shownName;
    bool modal = false;
    WhenSaving([&] { return FileSize(part) == kBeforeQuiet; },
               [&](QDialog& d) {
                 shownName = d.findChild<QLabel*>(QStringLiteral("name"))->text();
                 modal = d.windowModality() != Qt::NonModal && d.parentWidget() == window_.get();
                 way.close(d);
               });
    PressCtrlS();
    EXPECT_EQ(shownName, QStringLiteral("song.mp3"));
    EXPECT_TRUE(modal);
    EXPECT_FALSE(fs::exists(folder_ / "song.mp3"));
    EXPECT_TRUE(Holds(part, song.substr(0, kBeforeQuiet)));
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(window_->isVisible()) << "Esc in the progress window leaves the main window open";
  }
}

TEST_F(SaveTest, AFailureIsAStopNoticeWithItsReason) {
  LoopbackServer server([](Connection& c) { SendResponse(c, 500, "broken"); });
  Resolved(server.BaseUrl() + "/a.mp3");
  answer_ = Utf8(folder_ / "song.mp3");
  PressCtrlS();
  ASSERT_EQ(notices_.size(), 1U);
  EXPECT_EQ(notices_[0].icon, QMessageBox::Critical);
  EXPECT_EQ(notices_[0].text, QString::fromUtf8("歌曲没有保存：the server answered with status 500"));
  EXPECT_FALSE(fs::exists(folder_ / "song.mp3"));
}

TEST_F(SaveTest, NoHttpAddressIsANoticeInsteadOfTheDialog) {
  for (const char* download : {"", "   ", "ftp://mp3.example/a.mp3", "把解析出来的歌曲", "http://"}) {
    SCOPED_TRACE(download);
    notices_.clear();
    Resolved(download);
    PressCtrlS();
    ASSERT_EQ(notices_.size(), 1U);
    EXPECT_EQ(notices_[0].icon, QMessageBox::Critical);
    EXPECT_EQ(notices_[0].text, QString::fromUtf8("下载载点里没有 http 或 https 地址，无法保存歌曲。"));
  }
  EXPECT_TRUE(proposed_.empty());
}

// The form's own tests check its controls and focus order on this same
// window; here, the keys the save action must leave alone.
TEST_F(SaveTest, EnterStillDoesNothingAndEscStillCloses) {
  Resolved("http://127.0.0.1:1/a.mp3");
  QTest::keyClick(Find<QLineEdit>("Download"), Qt::Key_Return);
  EXPECT_TRUE(proposed_.empty());
  EXPECT_TRUE(notices_.empty());
  QTest::keyClick(Find<QLineEdit>("Download"), Qt::Key_Escape);
  EXPECT_TRUE(window_->IsClosed());
}

}  // namespace
}  // namespace tunelark::testing
