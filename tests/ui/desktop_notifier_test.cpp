// The notice when every started song has ended, against a notification
// service of the test's own on a private session bus.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QVariantMap>

#include "list_fixture.h"
#include "ui/desktop_notifier.h"

namespace tunelark::testing {
namespace {

namespace fs = std::filesystem;

// A session bus of the test's own, gone with it.
class PrivateBus {
 public:
  // With --print-address the daemon writes its bus address as its first line of output. With
  // --nofork it stays this QProcess's own child, so the destructor can kill it.
  PrivateBus() {
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    // If the daemon does not start, address_ stays empty and Running() reports false, which the
    // tests check before going on.
    if (!daemon_.waitForStarted(5000)) return;
    // Waits until a whole line is buffered, since the address can arrive over several reads. It
    // gives up after a 5 s wait that brings no data.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  // A connection of its own to the bus, named `name` within the process.
  QDBusConnection Connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }
  // The bus counts as running only once an address line was read.
  bool Running() const { return !address_.isEmpty(); }

 private:
  QProcess daemon_;
  QString address_;
};

// org.freedesktop.Notifications as a desktop has it, recording each notice.
class NotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Shown {
    QString summary;
    QString body;
    QStringList actions;
  };
  std::vector<Shown> shown;

 public slots:
  // The parameters follow the Notify method of the notification interface. Only summary, body and
  // actions are recorded. ExportAllSlots makes this slot callable over the bus.
  uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
              const QStringList& actions, const QVariantMap&, int) {
    shown.push_back({summary, body, actions});
    // Ids start at 41 for the first notice, which is the id that Invoke uses in the tests; 99
    // matches no notice.
    return static_cast<uint>(shown.size()) + 40;
  }
};

class NotifierTest : public ::testing::Test, public ListFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Running()) << "dbus-daemon did not start";
    ASSERT_TRUE(service_.isConnected());
    ASSERT_TRUE(service_.registerService(QStringLiteral("org.freedesktop.Notifications")));
    ASSERT_TRUE(service_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications_,
                                        QDBusConnection::ExportAllSlots));
    // The notifier gets its own connection, named client, so its calls travel through the daemon
    // to the service connection as another program's would. Opened folders are recorded instead of
    // opened.
    notifier_ = std::make_unique<DesktopNotifier>(bus_.Connect(QStringLiteral("client")),
                                                  [this](const QUrl& url) { folders_.push_back(url); });
    // Restarts the list so that its window gets this notifier.
    Restart(notifier_.get());
  }
  void TearDown() override {
    // The list ends before the notifier it was given is destroyed. Both named connections are then
    // dropped, so the next test connects afresh to its own daemon.
    Stop();
    notifier_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
  }

  // Sends ActionInvoked from the service connection, as a desktop does when an action of notice
  // `id` is clicked.
  void Invoke(uint id, const QString& action) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    signal << id << action;
    service_.send(signal);
  }

  // Declared first, so the daemon is running when service_ connects, and destroyed last, after the
  // connections.
  PrivateBus bus_;
  QDBusConnection service_ = bus_.Connect(QStringLiteral("service"));
  NotificationService notifications_;
  std::unique_ptr<DesktopNotifier> notifier_;
  std::vector<QUrl> folders_;
};

TEST_F(NotifierTest, AllEndedIsOneNoticeWhoseActionOpensTheFolder) {
  // Song 2 fails, so the one notice counts 2 finished and 1 failed.
  host_.Break(2);
  list_->AddText(QString::fromStdString(ListSongHost::PlayPage(1) + " " + ListSongHost::PlayPage(2) + " " +
                                        ListSongHost::PlayPage(3)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications_.shown.empty(); }, 10000));
  // The extra wait lets a second notice arrive if one were sent, so the size check can catch it.
  QTest::qWait(100);
  ASSERT_EQ(notifications_.shown.size(), 1U);
  EXPECT_EQ(notifications_.shown[0].summary, QString::fromUtf8("完成 2 首，失败 1 首"));
  EXPECT_TRUE(notifications_.shown[0].actions.contains(QString::fromUtf8("打开所在文件夹")));

  // Id 99 was never returned by Notify, so the notifier must ignore it; only id 41 opens a folder.
  Invoke(99, QStringLiteral("open-folder"));  // another program's notice
  Invoke(41, QStringLiteral("open-folder"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !folders_.empty(); }, 5000));
  QTest::qWait(50);
  ASSERT_EQ(folders_.size(), 1U);
  // The folder opened is the music folder that the fixture wrote into user-dirs.dirs.
  EXPECT_EQ(fs::path(folders_[0].toLocalFile().toStdString()), music_);
}

TEST_F(NotifierTest, NoneWhileTheListWindowIsActive) {
  list_->ShowList();
  ASSERT_TRUE(QTest::qWaitForWindowActive(list_.get(), 5000));
  list_->AddText(QString::fromStdString(ListSongHost::PlayPage(1)));
  ASSERT_TRUE(Reaches(1, SongState::Done));
  // Waits after the song is done, so that a late notice would still be seen.
  QTest::qWait(300);
  EXPECT_TRUE(notifications_.shown.empty());
}

// No service owns the notifications name on this bus, so the notifier's call gets no answer.
// Notify must still return, and nothing is opened.
TEST(DesktopNotifierTest, WithoutANotificationServiceNothingFails) {
  PrivateBus bus;
  ASSERT_TRUE(bus.Running());
  std::vector<QUrl> opened;
  {
    DesktopNotifier notifier(bus.Connect(QStringLiteral("lonely")), [&](const QUrl& url) { opened.push_back(url); });
    notifier.Notify(QStringLiteral("x"), QStringLiteral("/tmp"));
    QTest::qWait(100);
  }
  // Runs only after the notifier's scope has ended, so no object still uses the connection.
  QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace tunelark::testing

#include "desktop_notifier_test.moc"
