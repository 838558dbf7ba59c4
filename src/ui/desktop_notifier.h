// The notice that every started song has ended, through the desktop's
// notification service (org.freedesktop.Notifications on the session bus),
// with an action that opens the songs' folder.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>
#include <map>

#include "ui/link_opener.h"

namespace tunelark {

class DesktopNotifier : public QObject {
  Q_OBJECT

 public:
  DesktopNotifier(QDBusConnection bus, LinkOpener openFolder, QObject* parent = nullptr);

  // Shows `text`; its action opens `folder`. Without a notification
  // service nothing is shown and nothing fails.
  void Notify(const QString& text, const QString& folder);

 private slots:
  void ActionInvoked(uint id, const QString& action);
  void Closed(uint id, uint reason);

 private:
  QDBusConnection bus_;
  LinkOpener openFolder_;
  std::map<uint, QString> folders_;  // by notification id, while shown
};

}  // namespace tunelark
