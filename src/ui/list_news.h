// The download list's news on the GUI thread: what the list's threads post
// arrives here as signals, several changes in a short time as one.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>

#include "download_list/list_session.h"

namespace tunelark {

class ListNews : public QObject {
  Q_OBJECT

 public:
  explicit ListNews(QObject* parent = nullptr);

  // For the list session: posts to this object's thread. The session goes
  // before this object does; what it posted last is dropped with it.
  ListNewsPoster Poster();

 signals:
  // The list changed; the window calls the session's ChangeSeen() before
  // it reads the list.
  void changed();
  void allEnded(std::size_t done, std::size_t failed);

 private:
  QTimer coalesce_;
};

}  // namespace tunelark
