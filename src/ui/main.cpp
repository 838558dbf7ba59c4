// The program: the main window and the download list's window; closing the
// main window ends the program with exit code 0, the list kept for the next
// start.
#include <QApplication>
#include <QDBusConnection>
#include <QTimer>
#include <QTranslator>

#include "ui/desktop_identity.h"
#include "ui/desktop_notifier.h"
#include "download_list/list_session.h"
#include "ui/list_news.h"
#include "ui/list_window.h"
#include "ui/main_window.h"
#include "ui/program_start.h"
#include "ui/qt_chinese.h"
#include "ui/run_until_closed.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tunelark::ApplyDesktopIdentity(app);
  // A start while the program runs hands its addresses over and ends.
  tunelark::ProgramStart start(QApplication::arguments());
  if (start.HandedOver()) return start.ExitCode();
  // Without Qt's translations its dialogs' buttons stay English; the
  // program works the same.
  QTranslator qtChinese;
  tunelark::InstallQtChinese(qtChinese);
  // Declared first, so they go last: the windows never outlive the list
  // they show, and its songs stop only once the loop has ended; its news
  // outlives it.
  tunelark::ListNews news;
  tunelark::ListSession session(tunelark::UserListPlaces(), news.Poster());
  tunelark::DesktopNotifier notifier(QDBusConnection::sessionBus(), tunelark::OpenWithDesktop);
  tunelark::ListWindow list(session, news, &notifier);
  // The window lives on the stack until the loop has ended, so a resolve
  // that was paused when the window closed unwinds over a live object.
  tunelark::MainWindow window;
  window.AttachList(&list);
  const auto handOver = start.Listen(list, window);
  // A damaged list or settings file is said once, over the started window.
  QTimer::singleShot(0, &window, [&] {
    for (const std::string& notice : session.TakeStartNotices()) {
      tunelark::ShowNoticeBox({QString::fromStdString(notice), list.windowTitle(), QMessageBox::Warning});
    }
  });
  return tunelark::RunUntilClosed(window);
}
