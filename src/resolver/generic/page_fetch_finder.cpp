#include "resolver/generic/page_fetch_finder.h"

#include <utility>

#include "net/fetch.h"

namespace tunelark {
namespace {

// Each response of the fetch fed to a finder of its own: a redirect or a
// retry starts the page over.
class FinderSink final : public PageSink {
 public:
  void Restart() override { finder_ = PageFinder(); }
  void Take(std::string_view bytes) override { finder_.Feed(bytes); }
  PageFinder& Finder() { return finder_; }

 private:
  PageFinder finder_;
};

}  // namespace

GenericFind FetchAndFindAudio(std::string_view address) {
  FinderSink sink;
  const FetchedPage fetched = FetchPage(address, kAudioProbeBytes, sink);
  return sink.Finder().Finish(address, fetched.contentType);
}

}  // namespace tunelark
