#include "ui/list_news.h"

namespace tunelark {
namespace {

// Progress comes at most every kProgressNoticeInterval per song; with many
// songs moving, one repaint serves all of them.
constexpr int kCoalesceMs = 60;

}  // namespace

ListNews::ListNews(QObject* parent) : QObject(parent) {
  coalesce_.setSingleShot(true);
  coalesce_.setInterval(kCoalesceMs);
  connect(&coalesce_, &QTimer::timeout, this, &ListNews::changed);
}

ListNewsPoster ListNews::Poster() {
  ListNewsPoster poster;
  poster.changed = [this] {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!coalesce_.isActive()) coalesce_.start();
        },
        Qt::QueuedConnection);
  };
  poster.allEnded = [this](std::size_t done, std::size_t failed) {
    QMetaObject::invokeMethod(this, [this, done, failed] { emit allEnded(done, failed); }, Qt::QueuedConnection);
  };
  return poster;
}

}  // namespace tunelark
