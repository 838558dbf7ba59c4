// The download list's window: adding by Ctrl+V, the dialog and dropping,
// each action on its key, clipboard watching, the settings, and what a new
// start of the program finds, against the ccc333 site on loopback.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <fstream>

#include "download/download_limits.h"
#include "download_list/list_form.h"
#include "download_list/state_file.h"
#include "list_fixture.h"
#include "ui/add_links_dialog.h"
#include "ui/list_model.h"
#include "ui/list_settings_dialog.h"

namespace tunelark::testing {
namespace {

namespace fs = std::filesystem;

// Turns a UTF-8 std::string into a QString, so that Chinese text and the host's addresses compare
// equal to what the window shows.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// Appends kPartSuffix to the whole file name and does not replace the extension, so "Song 1.mp3"
// gets its part file as "Song 1.mp3" followed by the suffix.
fs::path PartOf(const fs::path& file) { return fs::path(file.string() + std::string(kPartSuffix)); }

class ListWindowTest : public ::testing::Test, public ListFixture {
 protected:
  // Shortcuts that belong to the window fire only while it is the active window, so every test
  // starts with the list shown and active.
  void SetUp() override { ShowActive(); }

  void ShowActive() {
    list_->ShowList();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list_.get(), 5000));
  }

  // The song table and the status line are found by their object names "songs" and "status".
  QTableView* Table() const { return list_->findChild<QTableView*>(QStringLiteral("songs")); }
  QString Status() const { return list_->findChild<QLabel*>(QStringLiteral("status"))->text(); }
  // Reads the display text of a cell, with columns named by ListModel's column values.
  QString Cell(int row, int column) const { return Table()->model()->index(row, column).data().toString(); }

  // Sends the key to the table, which holds focus in the list window.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Table(), static_cast<Qt::Key>(key), modifiers);
  }
  // Selects the rows of songs `ns`, as a click and Ctrl+clicks would.
  void SelectSongs(std::initializer_list<int> ns) {
    QApplication::processEvents();
    QTest::qWait(80);  // the list's news reach the model
    // Clearing first makes the selection exactly the songs in `ns` and drops any rows left
    // selected by earlier steps.
    Table()->clearSelection();
    for (int row = 0; row < Table()->model()->rowCount(); ++row) {
      for (int n : ns) {
        // A row matches either on its exact title or on a tooltip that begins with the play page,
        // so a row still waiting for its page is found too; ".../dj/1.htm" is not a prefix of
        // ".../dj/10.htm", so song 1 never picks up song 10.
        if (Cell(row, ListModel::Title) == Utf8("Song " + std::to_string(n)) ||
            Table()->model()->index(row, 0).data(Qt::ToolTipRole).toString().startsWith(Utf8(ListSongHost::PlayPage(n)))) {
          Table()->selectionModel()->select(Table()->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
      }
    }
  }
  // Waits until the window shows the list as it is.
  bool Shows(const QString& status) {
    // Only the start of the status is compared, because notes such as skipped duplicates are added
    // at its end; this gives false after 10 seconds.
    return QTest::qWaitFor([&] { return Status().startsWith(status); }, 10000);
  }
};

TEST_F(ListWindowTest, IsANonModalWindowWithItsColumns) {
  EXPECT_EQ(list_->windowTitle(), QString::fromUtf8("下载列表 - Tunelark"));
  EXPECT_EQ(list_->windowModality(), Qt::NonModal);
  QStringList columns;
  for (int c = 0; c < Table()->model()->columnCount(); ++c) {
    columns << Table()->model()->headerData(c, Qt::Horizontal).toString();
  }
  // The columns are title, site, state, progress, size, speed and file, in that order.
  EXPECT_EQ(columns.join(u'|'), QString::fromUtf8("标题|网站|状态|进度|大小|速度|文件"));
  EXPECT_EQ(Table()->selectionMode(), QAbstractItemView::ExtendedSelection);
  // An empty list reads: 0 songs in all, 0 downloading, 0 queued, 0 done, 0 failed.
  EXPECT_EQ(Status(), QString::fromUtf8("共 0 首：下载中 0，排队 0，完成 0，失败 0"));
}

TEST_F(ListWindowTest, CtrlVAddsEveryAddressOfTheClipboardAndSaysWhatItSkipped) {
  // Addresses sit inside share text, after a full-width comma and on separate lines; the text
  // holds four addresses, with song 1's page appearing twice, which gives three songs and one
  // skipped duplicate.
  QGuiApplication::clipboard()->setText(QString::fromStdString(
      "【Song 1】 " + ListSongHost::PlayPage(1) + " 复制链接到浏览器打开\n" + ListSongHost::PlayPage(2) + "，" +
      ListSongHost::PlayPage(1) + "\nhttp://www.example.com/a.htm"));
  Key(Qt::Key_V, Qt::ControlModifier);

  // Songs 1 and 2 finish, and the example.com page fails.
  ASSERT_TRUE(Shows(QString::fromUtf8("共 3 首：下载中 0，排队 0，完成 2，失败 1")));
  EXPECT_TRUE(Status().endsWith(QString::fromUtf8("已跳过 1 个重复的地址")));
  EXPECT_EQ(ReadBytes(music_ / ListSongHost::FileName(1)), host_.Bytes());
  EXPECT_EQ(ReadBytes(music_ / ListSongHost::FileName(2)), host_.Bytes());
  const QStringList row0{Cell(0, ListModel::Title), Cell(0, ListModel::Site), Cell(0, ListModel::State),
                         Cell(0, ListModel::Progress), Cell(0, ListModel::File)};
  // Row 0 belongs to song 1, the first address pasted; the site shows as ccc333 and the file takes
  // the page's title.
  EXPECT_EQ(row0.join(u'|'), QString::fromUtf8("Song 1|ccc333|完成|100%|Song 1.mp3"));
  // An address of no known site goes to the generic finder; this page has
  // no audio.
  EXPECT_EQ(Cell(2, ListModel::Site), QString::fromUtf8("网页"));
  EXPECT_EQ(Cell(2, ListModel::State),
            QString::fromUtf8("失败：在 http://www.example.com/a.htm 中没有找到音频地址"));

  // Pasting the same again adds nothing and says so.
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(Shows(QString::fromUtf8("共 3 首")));
  // Four, not five: the same four addresses are all listed already, and the count covers only this
  // paste rather than adding up across pastes.
  EXPECT_TRUE(Status().endsWith(QString::fromUtf8("已跳过 4 个重复的地址"))) << Status().toStdString();
}

TEST_F(ListWindowTest, TheAddDialogTakesTypedAddressesAndATextFile) {
  // The text file has a comment line before two play pages; the chooser is replaced so that no
  // real file dialog opens.
  const fs::path file = scratch_.Path() / "list.txt";
  std::ofstream(file) << "# my list\n" << ListSongHost::PlayPage(4) << "\n" << ListSongHost::PlayPage(5) << "\n";
  list_->SetTextFileChooser([&](QWidget*) { return QString::fromStdString(PathUtf8(file)); });

  // Ctrl+N opens the add dialog.
  Key(Qt::Key_N, Qt::ControlModifier);
  auto* dialog = list_->findChild<AddLinksDialog*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  dialog->findChild<QPlainTextEdit*>()->setPlainText(Utf8(ListSongHost::PlayPage(3)));
  dialog->findChild<QPushButton*>(QStringLiteral("import"))->click();
  // Importing puts the file's text after the typed text on a new line; the "# my list" line adds
  // no song, so the list comes to three songs.
  EXPECT_TRUE(dialog->Text().startsWith(Utf8(ListSongHost::PlayPage(3) + "\n# my list\n")))
      << dialog->Text().toStdString();
  dialog->accept();

  ASSERT_TRUE(Shows(QString::fromUtf8("共 3 首：下载中 0，排队 0，完成 3")));
  for (int n : {3, 4, 5}) EXPECT_EQ(ReadBytes(music_ / ListSongHost::FileName(n)), host_.Bytes()) << n;
}

TEST_F(ListWindowTest, DroppingTextLinksOrATextFileAddsTheirAddresses) {
  const fs::path file = scratch_.Path() / "dropped.txt";
  std::ofstream(file) << "分享 " << ListSongHost::PlayPage(8) << " 复制链接\n";
  // Each drop has the kind of data it carries and the song it should add: plain text, a URL, and a
  // local .txt file whose contents hold the address.
  const struct {
    const char* what;
    std::function<void(QMimeData&)> fill;
    int song;
  } drops[] = {
      {"text", [](QMimeData& d) { d.setText(Utf8("听听 " + ListSongHost::PlayPage(6))); }, 6},
      {"link", [](QMimeData& d) { d.setUrls({QUrl(Utf8(ListSongHost::PlayPage(7)))}); }, 7},
      {".txt file", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(Utf8(PathUtf8(file)))}); }, 8},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.what);
    QMimeData data;
    drop.fill(data);
    // Item views take drag and drop on their viewport, so both events are sent to it; the drag
    // enter has to be accepted, or a real drag would never get to drop.
    QWidget* target = Table()->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
    EXPECT_TRUE(Reaches(drop.song, SongState::Done));
  }
  // Three drops give exactly three songs, so no drop added a song twice.
  EXPECT_EQ(Songs().size(), 3U);
}

TEST_F(ListWindowTest, SpacePausesKeepingThePartAndStartsWhereItStopped) {
  // With song 1 held, a transfer from the start sends 65536 bytes and then stalls, which keeps the
  // song downloading until it is paused.
  host_.Hold(1);
  list_->AddText(Utf8(ListSongHost::PlayPage(1)));
  ASSERT_TRUE(Begun(1));
  const fs::path file = music_ / ListSongHost::FileName(1);

  SelectSongs({1});
  Key(Qt::Key_Space);
  ASSERT_TRUE(Reaches(1, SongState::Paused));
  // The part file keeps exactly the 65536 bytes that came before the pause; it is neither cut
  // short nor deleted.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadBytes(PartOf(file)).size() == ListSongHost::kFirstPiece; }));
  EXPECT_TRUE(Shows(QString::fromUtf8("共 1 首：下载中 0，排队 0")));
  EXPECT_EQ(Cell(0, ListModel::State), QString::fromUtf8("已暂停"));

  SelectSongs({1});
  Key(Qt::Key_Space);
  // There is no Release here: the host holds only transfers that start at byte 0, so the resumed
  // request with Range gets the rest.
  ASSERT_TRUE(Reaches(1, SongState::Done));
  EXPECT_EQ(ReadBytes(file), host_.Bytes());
  // "bytes=65536-" on the last request shows the download went on from the part file instead of
  // starting over.
  EXPECT_EQ(host_.Requests().back().Header("Range"), "bytes=" + std::to_string(ListSongHost::kFirstPiece) + "-");
}

TEST_F(ListWindowTest, DeleteRemovesSongsAndTheUnfinishedOnesParts) {
  // Song 2 is held part-way, so it is unfinished and has a part file when it is removed, while
  // song 1 is already done.
  host_.Hold(2);
  list_->AddText(Utf8(ListSongHost::PlayPage(1) + " " + ListSongHost::PlayPage(2) + " " + ListSongHost::PlayPage(3)));
  ASSERT_TRUE(Reaches(1, SongState::Done));
  ASSERT_TRUE(Begun(2));
  const fs::path part = PartOf(music_ / ListSongHost::FileName(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(part); }));

  SelectSongs({1, 2});
  Key(Qt::Key_Delete);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Songs().size() == 1; }));
  EXPECT_TRUE(SongOf(3));
  // The part file is removed after the row is gone, so this waits for it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(part); }));
  EXPECT_TRUE(fs::exists(music_ / ListSongHost::FileName(1))) << "a done song's file stays";
}

TEST_F(ListWindowTest, RetryRetryAllFailedAndClearFinished) {
  // The audio of songs 1 to 3 answers 404; song 4 downloads.
  for (int n : {1, 2, 3}) host_.Break(n);
  list_->AddText(Utf8(ListSongHost::PlayPage(1) + "\n" + ListSongHost::PlayPage(2) + "\n" + ListSongHost::PlayPage(3) +
                      "\n" + ListSongHost::PlayPage(4)));
  ASSERT_TRUE(Shows(QString::fromUtf8("共 4 首：下载中 0，排队 0，完成 1，失败 3")));
  // Row 0 is song 1, whose failure text carries the HTTP status.
  EXPECT_TRUE(Cell(0, ListModel::State).startsWith(QString::fromUtf8("失败："))) << Cell(0, ListModel::State).toStdString();
  EXPECT_TRUE(Cell(0, ListModel::State).contains(QStringLiteral("404"))) << Cell(0, ListModel::State).toStdString();

  for (int n : {1, 2, 3}) host_.Mend(n);
  SelectSongs({1});
  // Ctrl+R retries only the selected song.
  Key(Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(Reaches(1, SongState::Done));
  EXPECT_EQ(SongOf(2)->state, SongState::Failed) << "retry takes the selected songs only";

  // Ctrl+Shift+R retries every failed song, here 2 and 3, which brings all four to done.
  Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(Shows(QString::fromUtf8("共 4 首：下载中 0，排队 0，完成 4，失败 0")));

  // Ctrl+K removes the finished rows from the list but leaves their files on disk.
  Key(Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(Shows(QString::fromUtf8("共 0 首")));
  for (int n : {1, 2, 3, 4}) EXPECT_TRUE(fs::exists(music_ / ListSongHost::FileName(n))) << "files stay";
}

TEST_F(ListWindowTest, OpenFileAndItsFolder) {
  list_->AddText(Utf8(ListSongHost::PlayPage(1)));
  ASSERT_TRUE(Reaches(1, SongState::Done));
  SelectSongs({1});
  Key(Qt::Key_Return);
  Key(Qt::Key_O, Qt::ControlModifier);
  // Return opens the selected song's file and Ctrl+O opens its folder; the two URLs come back in
  // that order.
  ASSERT_EQ(openedFiles_.size(), 2U);
  EXPECT_EQ(fs::path(openedFiles_[0].toLocalFile().toStdString()), music_ / ListSongHost::FileName(1));
  EXPECT_EQ(fs::path(openedFiles_[1].toLocalFile().toStdString()), music_);
}

// Every key of the form reaches its action: two actions on one key, or a
// key the table view keeps for itself, would leave it dead.
TEST_F(ListWindowTest, EveryKeyOfTheFormTriggersItsAction) {
  // Walks every action of the form and each of its keys, skipping empty keys.
  for (const list_window::ActionRow& row : list_window::kActions) {
    for (const list_window::Key& key : row.keys) {
      if (key.Empty()) continue;
      SCOPED_TRACE(std::string(row.name) + " " + list_window::KeyText(key));
      QAction* action = list_->Action(row.name);
      ASSERT_NE(action, nullptr);
      int triggered = 0;
      const QMetaObject::Connection counting =
          QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
      // A dialog closed in the round before can leave the list inactive, and the shortcut would
      // not fire without it.
      ShowActive();
      // The key's address picks the shortcut: index 0 for the row's first key, 1 for any other,
      // which relies on the action's shortcuts following the order of the row's keys.
      const QKeySequence sequence = action->shortcuts().value(&key == &row.keys[0] ? 0 : 1);
      // A single-chord sequence is the only kind one keyClick can type.
      ASSERT_EQ(sequence.count(), 1);
      QTest::keyClick(Table(), sequence[0].key(), sequence[0].keyboardModifiers());
      // The lambda counts into a local of this round, so it is disconnected before the next round
      // and before dialogs or later events can trigger it again.
      QObject::disconnect(counting);
      // 0 means the key is dead, and 2 means two handlers took it.
      EXPECT_EQ(triggered, 1);
      // The dialogs some of them open are answered no.
      while (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
      // Lets the closed dialogs go before the next key is tried.
      QApplication::processEvents();
    }
  }
}

TEST_F(ListWindowTest, EveryActionIsOnTheToolbarAndTheRowMenuHasTheSongActions) {
  QStringList shown;
  for (const QAction* action : list_->findChild<QWidget*>(QStringLiteral("toolbar"))->actions()) shown << action->text();
  EXPECT_EQ(shown.join(u'|'), QString::fromUtf8("添加链接…|开始 / 暂停|重试|移除|打开文件|打开所在文件夹|导出到U盘…|全部重试失败的|"
                                                "清除已完成的|设置…|监视剪贴板"));
  EXPECT_TRUE(list_->Action("watchClipboard")->isCheckable());
  EXPECT_FALSE(list_->Action("watchClipboard")->isChecked()) << "off by default";
}

TEST_F(ListWindowTest, ClipboardWatchingAddsACopiedPlayPageOnce) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(Utf8(ListSongHost::PlayPage(1)));
  QTest::qWait(50);
  // With watching off, copying a play page adds nothing in 50 ms.
  EXPECT_TRUE(Songs().empty()) << "off by default";

  // Ctrl+Shift+V switches clipboard watching on.
  Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(list_->Action("watchClipboard")->isChecked());
  for (const std::string& copied : {ListSongHost::PlayPage(2), std::string("http://www.example.com/x.htm"),
                                    "看这个 " + ListSongHost::PlayPage(2)}) {
    clipboard->setText(Utf8(copied));
    QApplication::processEvents();
  }
  ASSERT_TRUE(Reaches(2, SongState::Done));
  list_->Action("clearFinished")->trigger();
  clipboard->setText(Utf8(ListSongHost::PlayPage(2)));
  QTest::qWait(50);
  // After song 2 has been cleared, copying its address again still adds nothing: an address the
  // watcher has seen once is not added a second time.
  EXPECT_TRUE(Songs().empty()) << "a copied address is added once";

  Restart();
  // Restarting reads the settings again, so this shows that the setting was written out.
  EXPECT_TRUE(session_->Settings().watchClipboard) << "kept in the settings file";
}

TEST_F(ListWindowTest, TheSettingsDialogKeepsFolderAndSongsAtOnce) {
  const fs::path elsewhere = scratch_.Path() / "elsewhere";
  list_->Action("settings")->trigger();
  auto* dialog = list_->findChild<QDialog*>(QStringLiteral("listSettings"));
  ASSERT_NE(dialog, nullptr);
  auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("songsAtOnce"));
  // Songs at once starts at 3 and can be set from 1 to 8.
  EXPECT_EQ(spin->value(), 3);
  EXPECT_EQ(spin->maximum(), 8);
  EXPECT_EQ(spin->minimum(), 1);
  spin->setValue(5);
  dialog->findChild<QLineEdit*>(QStringLiteral("folder"))->setText(Utf8(PathUtf8(elsewhere)));
  dialog->accept();

  list_->AddText(Utf8(ListSongHost::PlayPage(1)));
  ASSERT_TRUE(Reaches(1, SongState::Done));
  // The new folder takes effect at once, without a restart, for the next song.
  EXPECT_EQ(ReadBytes(elsewhere / ListSongHost::FileName(1)), host_.Bytes());
  Restart();
  EXPECT_EQ(session_->Settings().songsAtOnce, 5);
  EXPECT_EQ(session_->Settings().folder, elsewhere);
}

TEST_F(ListWindowTest, TheSettingsDialogKeepsFormatAndEvenLoudness) {
  // The format and loudness controls are enabled only when finishing is available, and this test
  // needs them.
  ASSERT_TRUE(session_->CanFinish()) << "the finishing module lies beside the tests";
  list_->Action("settings")->trigger();
  auto* dialog = list_->findChild<QDialog*>(QStringLiteral("listSettings"));
  ASSERT_NE(dialog, nullptr);
  auto* format = dialog->findChild<QComboBox*>(QStringLiteral("format"));
  auto* even = dialog->findChild<QCheckBox*>(QStringLiteral("evenLoudness"));
  ASSERT_NE(format, nullptr);
  ASSERT_NE(even, nullptr);
  QStringList formats;
  for (int i = 0; i < format->count(); ++i) formats << format->itemText(i);
  // The choices are as-is, MP3 and M4A; as-is is the default, loudness evening is off, and no
  // "module missing" label is shown.
  EXPECT_EQ(formats.join(u'|'), QString::fromUtf8("原样|MP3|M4A"));
  EXPECT_EQ(format->currentIndex(), 0);
  EXPECT_FALSE(even->isChecked());
  EXPECT_TRUE(format->isEnabled());
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("finishingMissing")), nullptr);
  // Index 1 is MP3, which comes back as SongFormat::Mp3 after the restart.
  format->setCurrentIndex(1);
  even->setChecked(true);
  dialog->accept();

  Restart();
  EXPECT_EQ(session_->Settings().finish.format, SongFormat::Mp3);
  EXPECT_TRUE(session_->Settings().finish.evenLoudness);
}

// Without the module, the two are greyed out with the reason, and what the
// settings file holds stays.
TEST(ListSettingsDialogTest, WithoutTheFinishingModuleFormatAndLoudnessAreGreyedOut) {
  ListSettings given;
  given.finish = {SongFormat::M4a, true};
  // The false second argument makes the dialog act as if finishing is not available.
  ListSettingsDialog dialog(given, false, nullptr);
  auto* format = dialog.findChild<QComboBox*>(QStringLiteral("format"));
  ASSERT_NE(format, nullptr);
  EXPECT_FALSE(format->isEnabled());
  EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("evenLoudness"))->isEnabled());
  ASSERT_NE(dialog.findChild<QLabel*>(QStringLiteral("finishingMissing")), nullptr);
  // Changing the greyed-out combo from code still leaves the chosen settings as they were given,
  // M4A and loudness on, so saving the dialog never wipes what the file held.
  format->setCurrentIndex(0);
  EXPECT_EQ(dialog.Chosen().finish.format, SongFormat::M4a);
  EXPECT_TRUE(dialog.Chosen().finish.evenLoudness);
}

// The program ends while a song downloads; the next start goes on with it
// where it stopped, and the file is whole.
TEST_F(ListWindowTest, ARestartFinishesASongBegunBeforeByteForByte) {
  // Song 1 stalls after 65536 bytes while song 2 finishes, so the stop comes in the middle of song
  // 1.
  host_.Hold(1);
  list_->AddText(Utf8(ListSongHost::PlayPage(1) + " " + ListSongHost::PlayPage(2)));
  ASSERT_TRUE(Begun(1));
  ASSERT_TRUE(Reaches(2, SongState::Done));
  SelectSongs({2});
  Stop();
  const fs::path file = music_ / ListSongHost::FileName(1);
  // Stopping keeps the 65536 bytes in song 1's part file.
  ASSERT_EQ(ReadBytes(PartOf(file)).size(), ListSongHost::kFirstPiece);

  // After the release, a restart that fetched from byte 0 would still finish, so it is the Range
  // check below that shows the download resumed.
  host_.Release(1);
  // Counting the requests first proves the Range header below comes from a request made after the
  // new start.
  const std::size_t before = host_.Requests().size();
  Start();
  ASSERT_TRUE(Reaches(1, SongState::Done));
  EXPECT_EQ(ReadBytes(file), host_.Bytes());
  EXPECT_FALSE(fs::exists(PartOf(file)));
  EXPECT_EQ(SongOf(2)->state, SongState::Done) << "done songs stay listed";
  const auto requests = host_.Requests();
  ASSERT_GT(requests.size(), before);
  EXPECT_EQ(requests.back().Header("Range"), "bytes=" + std::to_string(ListSongHost::kFirstPiece) + "-");
}

TEST_F(ListWindowTest, ADamagedListIsMovedAsideWithOneNotice) {
  Stop();
  fs::create_directories(StateFolder());
  // The state file is cut off inside its songs array, so it cannot be read.
  std::ofstream(StateFolder() / kStateFileName) << "{\"version\": 1, \"songs\": [";
  Start();
  EXPECT_TRUE(Songs().empty());
  // Taking the notices empties them, so the second call gets none.
  EXPECT_EQ(session_->TakeStartNotices().size(), 1U);
  EXPECT_TRUE(session_->TakeStartNotices().empty()) << "said once";
  // The unreadable file is kept beside the new one, under its name with ".bad" added.
  EXPECT_TRUE(fs::exists(StateFolder() / (std::string(kStateFileName) + ".bad")));
}

}  // namespace
}  // namespace tunelark::testing
