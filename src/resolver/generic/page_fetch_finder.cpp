#include "resolver/generic/page_fetch_finder.h"

#include <utility>

#include "net/fetch.h"
#include "resolver/generic/playlist.h"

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

bool IsOldPlayer(AudioSignal signal) {
  return signal == AudioSignal::Object || signal == AudioSignal::Embed || signal == AudioSignal::Flashvars;
}

}  // namespace

GenericFind FetchAndFindAudio(std::string_view address) {
  FinderSink sink;
  const FetchedPage fetched = FetchPage(address, kAudioProbeBytes, sink);
  return sink.Finder().Finish(address, fetched.contentType);
}

void FollowPlaylist(GenericFind& find) {
  if (find.audioAddress.empty() || !find.signal || *find.signal == AudioSignal::ContentType) return;
  const bool mayBePlaylist = HasPlaylistExtension(find.audioAddress) ||
                             (IsOldPlayer(*find.signal) && !HasAudioExtension(find.audioAddress));
  if (!mayBePlaylist) return;
  const GenericFind playlist = FetchAndFindAudio(find.audioAddress);
  SignalTry& found = find.trace.back();
  if (!playlist.failure.empty()) {
    found.matched = false;
    found.note = playlist.failure;
    find.failure = playlist.failure;
    find.audioAddress.clear();
    find.signal.reset();
    return;
  }
  // Only the playlist's own first song counts: a page that answers in its
  // place is no song.
  if (playlist.signal != AudioSignal::ContentType || playlist.audioAddress == find.audioAddress) return;
  found.note = find.audioAddress + ", a playlist whose first song is " + playlist.audioAddress;
  find.audioAddress = playlist.audioAddress;
}

}  // namespace tunelark
