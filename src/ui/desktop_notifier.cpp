/*
 * Shows desktop notifications over D-Bus and opens a folder when one is clicked. Notify sends the
 * call asynchronously; when the reply brings the notification id, the folder is stored under that
 * id. The service's ActionInvoked signal looks the id up and opens its folder, and
 * NotificationClosed erases the entry.
 */
#include "ui/desktop_notifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "download_list/list_window_texts.h"
#include "ui/edge_text.h"

namespace tunelark {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notice itself runs, and the one of its button.
const QString kDefaultAction = QStringLiteral("default");
const QString kOpenFolderAction = QStringLiteral("open-folder");


}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, LinkOpener openFolder, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), openFolder_(std::move(openFolder)) {
  bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(ActionInvoked(uint, QString)));
  bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(Closed(uint, uint)));
}

void DesktopNotifier::Notify(const QString& text, const QString& folder) {
  if (!bus_.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // Actions come as key and caption pairs, and both keys carry the open-folder caption.
  const QStringList actions{kDefaultAction, FromUtf8Text(list_window::kOpenFolder), kOpenFolderAction,
                            FromUtf8Text(list_window::kOpenFolder)};
  // The Notify arguments in the specification's order: app name, replaces id 0 for a new notice,
  // icon, summary, body, actions, hints, and a timeout of -1 for the server's default.
  call << QCoreApplication::applicationName() << uint{0} << QStringLiteral("folder-download") << text << folder
       << actions << QVariantMap{} << int{-1};
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, folder] {
    const QDBusPendingReply<uint> reply = *watcher;
    // A failed call stores nothing, so no action can be run for it later.
    if (reply.isValid()) folders_[reply.value()] = folder;
    watcher->deleteLater();
  });
}

void DesktopNotifier::ActionInvoked(uint id, const QString& action) {
  const auto found = folders_.find(id);
  // Ids this object never stored, such as other programs' notices on the same bus, are ignored.
  if (found == folders_.end()) return;
  if (action == kDefaultAction || action == kOpenFolderAction) openFolder_(QUrl::fromLocalFile(found->second));
}

void DesktopNotifier::Closed(uint id, uint) { folders_.erase(id); }

}  // namespace tunelark
