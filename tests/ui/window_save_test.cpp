// The main window's hand-off to the download list: Ctrl+S (with the save
// dialog, answered here), Ctrl+D and "加入下载列表" (without), Ctrl+L and
// "下载列表…", the question on closing while songs download, and the
// notices, against the ccc333 site on loopback.
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>

#include "download_list/song.h"
#include "list_fixture.h"
#include "made_audio.h"
#include "ui/save_path_chooser.h"
#include "window_fixture.h"

namespace tunelark::testing {
namespace {

namespace fs = std::filesystem;

// Reads the bytes of `text` as UTF-8, so the Chinese titles and paths written in this file reach
// Qt's boxes unchanged.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// Replaces the window's save dialog and its yes/no question with recorders, so no modal dialog
// ever blocks a test. Each test sets `answer_`, `answerType_` and `yes_` before the key press that
// asks for them.
class SaveTest : public WindowTest, public ListFixture {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_->AttachList(list_.get());
    // Records each proposed path and the offered file types, and returns `answer_`. An empty
    // answer acts as a cancelled dialog: after `answer_.clear()` no song is added. `type` is
    // changed only when a test has set `answerType_`.
    window_->SetSavePathChooser([this](QWidget*, const QString& proposed, const QStringList& types, int& type) {
      proposed_.push_back(proposed);
      types_ = types;
      if (answerType_) type = *answerType_;
      return answer_;
    });
    // Records each question's text and gives the answer held in `yes_`. It is false unless a test
    // sets it, so a close is refused by default.
    window_->SetQuestionAsker([this](const Notice& question) {
      questions_.push_back(question.text);
      return yes_;
    });
    // Key clicks sent by `Press` only trigger the window's shortcuts once it is shown and active.
    ASSERT_TRUE(ShowActive());
  }
  void TearDown() override {
    // The window is reset before `Stop()` runs, so it is gone first.
    window_.reset();
    Stop();
  }

  // The form as a resolve of song n leaves it.
  void Resolved(int n, const std::string& title = "夜色 DJ") {
    // Fills the three boxes directly and fetches nothing. A later save uses these values as if a
    // resolve had produced them, which is why the first test sees one request only.
    Find<QLineEdit>("Url")->setText(Utf8(ListSongHost::PlayPage(n)));
    Find<QLineEdit>("Download")->setText(Utf8(ListSongHost::Audio(n)));
    Find<QLineEdit>("Title")->setText(Utf8(title));
  }

  void Press(Qt::Key key) {
    // Another window, such as the shown list, may have taken activation, so the window is
    // activated again and given up to 5 s before the shortcut is sent.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), 5000));
    QTest::keyClick(Find<QLineEdit>("Title"), key, Qt::ControlModifier);
  }

  QString answer_;
  // Index into the offered types; 1 is MP3 in the list that test two checks.
  std::optional<int> answerType_;  // the file type chosen; else the one offered first
  QStringList types_;
  std::vector<QString> proposed_;
  std::vector<QString> questions_;
  bool yes_ = false;
};

TEST_F(SaveTest, CtrlSPutsTheSongIntoTheListUnderTheChosenNameAndShowsIt) {
  const fs::path chosen = scratch_.Path() / "chosen" / "mine.mp3";
  fs::create_directories(chosen.parent_path());
  Resolved(1);
  answer_ = Utf8(PathUtf8(chosen));
  Press(Qt::Key_S);

  ASSERT_EQ(proposed_.size(), 1U);
  // With no earlier save, the proposal is the list's music folder plus the title and ".mp3".
  EXPECT_EQ(proposed_[0], Utf8(PathUtf8(music_ / "夜色 DJ.mp3"))) << "the list's folder at first";
  EXPECT_TRUE(list_->isVisible());
  EXPECT_TRUE(window_->isEnabled());
  ASSERT_TRUE(Reaches(1, SongState::Done));
  EXPECT_EQ(ReadBytes(chosen), host_.Bytes());
  const auto requests = host_.Requests();
  // The form was filled by `Resolved`, so the page is never fetched. The one request is the audio,
  // sent with the play page as its Referer.
  ASSERT_EQ(requests.size(), 1U) << "resolved already: only the song is fetched";
  EXPECT_EQ(requests[0].Header("Referer"), ListSongHost::PlayPage(1));
  EXPECT_EQ(SongOf(1)->title, "夜色 DJ");

  // The next save starts in the folder used last; a cancelled dialog adds
  // nothing.
  Resolved(2, "a/b:c?");
  answer_.clear();
  Press(Qt::Key_S);
  ASSERT_EQ(proposed_.size(), 2U);
  // The folder proposed is the one chosen last. Each of "/", ":" and "?" in "a/b:c?" becomes "_",
  // which gives "a_b_c_.mp3".
  EXPECT_EQ(proposed_[1], Utf8(PathUtf8(chosen.parent_path() / "a_b_c_.mp3")));
  // Still one song, because the empty answer cancelled the second save.
  EXPECT_EQ(Songs().size(), 1U);
  EXPECT_TRUE(notices_.empty());
}

// The save dialog's file types are the list's formats; MP3 chosen converts
// the song to MP3 although the list keeps songs as they come.
TEST_F(SaveTest, CtrlSWithMp3ChosenEndsAsAnMp3) {
  // The test makes its WMA with ffmpeg and reads the result with ffprobe, so it skips when either
  // is missing.
  if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg and ffprobe programs are missing (apt-get install ffmpeg)";
  const fs::path made = scratch_.Path() / "made.wma";
  // `RunFfmpeg` returns false on success, hence `ASSERT_FALSE`.
  ASSERT_FALSE(RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:a", "wmav2",
                          "-b:a", "96k", made.string()}));
  // The host now serves the WMA, so choosing MP3 forces a conversion rather than a copy.
  host_.ServeBytes(ReadBytes(made));
  const fs::path folder = scratch_.Path() / "chosen";
  fs::create_directories(folder);
  Resolved(1);
  answer_ = Utf8(PathUtf8(folder / "夜色 DJ.wma"));
  answerType_ = 1;
  Press(Qt::Key_S);

  // Index 0, "原样 (*)", keeps the song as it comes; indexes 1 and 2 are the list's formats.
  EXPECT_EQ(types_.join(u'|'), QString::fromUtf8("原样 (*)|MP3 (*.mp3)|M4A (*.m4a)"));
  // Conversion runs after the download, so it gets 60 s rather than the default wait.
  ASSERT_TRUE(Reaches(1, SongState::Done, 60000)) << SongOf(1)->reason;
  EXPECT_EQ(SongOf(1)->file, folder / "夜色 DJ.mp3");
  // A single file in the folder shows that no unconverted copy was left behind.
  EXPECT_EQ(FileNames(folder), std::vector<std::string>{"夜色 DJ.mp3"}) << "the download went once converted";
  EXPECT_EQ(Probe(folder / "夜色 DJ.mp3")["streams"][0]["codec_name"], "mp3");
}

TEST_F(SaveTest, CtrlDAddsTheSongWithTheListsFolderAndNameWithoutADialog) {
  Resolved(3, "Night Drive");
  Press(Qt::Key_D);
  ASSERT_TRUE(Reaches(3, SongState::Done));
  EXPECT_TRUE(proposed_.empty());
  EXPECT_EQ(ReadBytes(music_ / "Night Drive.mp3"), host_.Bytes());
}

// The list comes up beside the main window without taking the keyboard:
// the next address typed goes into the main window's box, not the list.
TEST_F(SaveTest, CtrlDAndCtrlSShowTheListAndLeaveTheKeyboardInTheAddressBox) {
  answer_ = Utf8(PathUtf8(music_ / "kept.mp3"));
  // Runs the same check for both shortcuts, with the list hidden again each time. Songs 6 and 7
  // are used so the two additions do not collide.
  for (Qt::Key key : {Qt::Key_D, Qt::Key_S}) {
    SCOPED_TRACE(key == Qt::Key_D ? "Ctrl+D" : "Ctrl+S");
    list_->hide();
    Resolved(key == Qt::Key_D ? 6 : 7, "Beside");
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), 5000));
    Find<QLineEdit>("Url")->setFocus();
    QTest::keyClick(Find<QLineEdit>("Url"), key, Qt::ControlModifier);
    // Gives the list time to appear before the active window and focus are checked.
    QTest::qWait(100);
    EXPECT_TRUE(list_->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), window_.get());
    EXPECT_EQ(FocusName(), QStringLiteral("Url"));
  }
  // One song from each shortcut. Ctrl+S gets the dialog's answer and Ctrl+D does not.
  EXPECT_EQ(Songs().size(), 2u);
}

TEST_F(SaveTest, DownloadsMenuSavesAddsAndShowsTheList) {
  Resolved(4, "Menu Song");
  auto* download = Find<QLineEdit>("Download");
  // Sending a QContextMenuEvent opens the box's menu and runs its loop inside `sendEvent`. The
  // zero-delay timer fires inside that loop: it collects the menu's texts and clicks entry `item`.
  // `items` is filled before `sendEvent` returns.
  const auto pick = [&](int item) {
    QStringList items;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (const QAction* action : menu->actions()) items << action->text();
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[item]).center());
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), download->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(download, &event);
    return items;
  };

  // Entry 2, "下载列表…", only shows the list, so no song is added.
  const QStringList items = pick(2);
  // More than five entries means the line edit's standard edit actions follow the three download
  // entries.
  ASSERT_GT(items.size(), 5);
  EXPECT_EQ(items.mid(0, 3).join(u'|'), QString::fromUtf8("保存歌曲…|加入下载列表|下载列表…"));
  // The Copy entry is checked in English or Chinese, depending on the Qt translation that is
  // loaded.
  EXPECT_TRUE(items.filter(QStringLiteral("Copy")).size() == 1 || items.filter(QStringLiteral("复制")).size() == 1)
      << items.join(u'|').toStdString();
  EXPECT_TRUE(list_->isVisible());
  EXPECT_TRUE(Songs().empty());

  // Entry 1 adds the song with the list's folder and name, without the dialog.
  pick(1);
  ASSERT_TRUE(Reaches(4, SongState::Done));
  EXPECT_TRUE(fs::exists(music_ / "Menu Song.mp3"));

  answer_ = Utf8(PathUtf8(music_ / "again.mp3"));
  Resolved(5, "Menu Song");
  // Entry 0 opens the save dialog, which answers "again.mp3".
  pick(0);
  ASSERT_TRUE(Reaches(5, SongState::Done));
  EXPECT_EQ(ReadBytes(music_ / "again.mp3"), host_.Bytes());
}

TEST_F(SaveTest, CtrlLShowsTheList) {
  EXPECT_FALSE(list_->isVisible());
  Press(Qt::Key_L);
  EXPECT_TRUE(list_->isVisible());
  EXPECT_TRUE(notices_.empty());
}

TEST_F(SaveTest, NoHttpAddressIsANoticeInsteadOfTheDialogOrTheList) {
  for (const char* download : {"", "   ", "ftp://mp3.example/a.mp3", "把解析出来的歌曲", "http://"}) {
    for (Qt::Key key : {Qt::Key_S, Qt::Key_D}) {
      SCOPED_TRACE(std::string(download) + (key == Qt::Key_S ? " Ctrl+S" : " Ctrl+D"));
      // Cleared every round, so exactly one notice must come from each key press.
      notices_.clear();
      Resolved(1);
      Find<QLineEdit>("Download")->setText(QString::fromUtf8(download));
      Press(key);
      ASSERT_EQ(notices_.size(), 1U);
      EXPECT_EQ(notices_[0].icon, QMessageBox::Critical);
      EXPECT_EQ(notices_[0].text, QString::fromUtf8("下载载点里没有 http 或 https 地址，无法保存歌曲。"));
    }
  }
  EXPECT_TRUE(proposed_.empty());
  EXPECT_TRUE(Songs().empty());
}

TEST_F(SaveTest, ClosingWhileSongsDownloadAsksFirst) {
  // `Hold(1)` keeps song 1 in progress, so the window has a song downloading when it closes.
  host_.Hold(1);
  Resolved(1);
  Press(Qt::Key_D);
  ASSERT_TRUE(Begun(1));

  const struct {
    const char* way;
    std::function<void()> close;
  } ways[] = {
      {"Esc", [&] { QTest::keyClick(Find<QLineEdit>("Title"), Qt::Key_Escape); }},
      {"close button", [&] { window_->close(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    questions_.clear();
    yes_ = false;
    // Each way of closing is answered No by `yes_ = false`. The window must stay open and visible,
    // and the question names the count, 1.
    way.close();
    ASSERT_EQ(questions_.size(), 1U);
    EXPECT_EQ(questions_[0], QString::fromUtf8("1 首歌曲正在下载。现在退出，下次启动时继续下载。"));
    EXPECT_FALSE(window_->IsClosed());
    EXPECT_TRUE(window_->isVisible());
  }
  // Refusing to close leaves the download running.
  EXPECT_EQ(SongOf(1)->state, SongState::Downloading) << "No leaves the song going";

  yes_ = true;
  // `RunProgramBounded` runs the event loop, so Escape is queued to fire inside it. With Yes, the
  // close ends the loop with status 0.
  QTimer::singleShot(0, [&] { QTest::keyClick(Find<QLineEdit>("Title"), Qt::Key_Escape); });
  EXPECT_EQ(RunProgramBounded(), 0);
  EXPECT_TRUE(window_->IsClosed());
  // Two questions: the one left from the loop's last round (it clears at the start of each round)
  // plus this one.
  EXPECT_EQ(questions_.size(), 2U);
}

TEST_F(SaveTest, WithNothingDownloadingClosingAsksNothing) {
  Resolved(1);
  Press(Qt::Key_D);
  ASSERT_TRUE(Reaches(1, SongState::Done));
  // Song 1 is done, so Escape closes the window without asking.
  QTest::keyClick(Find<QLineEdit>("Title"), Qt::Key_Escape);
  EXPECT_TRUE(window_->IsClosed());
  EXPECT_TRUE(questions_.empty());
}

// The form's own tests check its controls and focus order on this same
// window; here, the keys the list's commands must leave alone.
TEST_F(SaveTest, EnterStillDoesNothing) {
  Resolved(1);
  QTest::keyClick(Find<QLineEdit>("Download"), Qt::Key_Return);
  // Lets any queued reaction to Return run before the checks, which expect nothing to have
  // happened.
  QTest::qWait(50);
  EXPECT_TRUE(proposed_.empty());
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(Songs().empty());
  EXPECT_FALSE(list_->isVisible());
}

}  // namespace
}  // namespace tunelark::testing
