// The generic finder on any page bytes, with any Content-Type and page
// address: no fault, no hang, and what it gives holds together: an audio
// address is absolute http or https and names its signal, which closes a
// trace in the finder's order; the title is valid UTF-8 without a zero byte.
// Fed in pieces of any size, as a page arrives, it gives the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "resolver/generic/candidate_cleaning.h"
#include "resolver/generic/generic_finder.h"
#include "resolver/generic/playlist.h"
#include "text/code_page.h"

namespace {

using namespace tunelark;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool withType = input.ConsumeBool();
  const std::string contentType = input.ConsumeRandomLengthString(64);
  const bool ownAddress = input.ConsumeBool();
  const std::string pageAddress =
      ownAddress ? input.ConsumeRandomLengthString(128) : std::string("http://music.example.com/play/7.html");
  const std::size_t piece = input.ConsumeIntegralInRange<std::size_t>(1, 300);
  const std::string page = input.ConsumeRemainingBytesAsString();

  const GenericFind find =
      FindAudioInPage(pageAddress, withType ? std::optional<std::string_view>(contentType) : std::nullopt, page);

  Check(!find.trace.empty() && find.trace.size() <= kAudioSignals.size());
  for (std::size_t i = 0; i < find.trace.size(); ++i) {
    Check(find.trace[i].signal == kAudioSignals[i]);
    Check(find.trace[i].matched == (i + 1 == find.trace.size() && find.signal.has_value()));
  }
  Check(find.signal.has_value() == !find.audioAddress.empty());
  if (find.signal) Check(IsWebAddress(find.audioAddress));
  // The address's own audio, or the first song of the playlist it is.
  if (find.signal == AudioSignal::ContentType) {
    Check(find.audioAddress == pageAddress ||
          PlaylistKindOf(std::string_view(page).substr(0, kPlaylistBytes), true).has_value());
  }
  if (find.signal == AudioSignal::Script || find.signal == AudioSignal::Link) {
    Check(HasAudioExtension(find.audioAddress));
  }
  Check(IsValidUtf8(find.title));
  Check(find.title.find('\0') == std::string::npos);

  PageFinder pieces;
  for (std::size_t at = 0; at < page.size(); at += piece) pieces.Feed(std::string_view(page).substr(at, piece));
  const GenericFind cut =
      pieces.Finish(pageAddress, withType ? std::optional<std::string_view>(contentType) : std::nullopt);
  Check(cut.audioAddress == find.audioAddress && cut.title == find.title && cut.signal == find.signal);
  Check(cut.trace.size() == find.trace.size());
  for (std::size_t i = 0; i < cut.trace.size(); ++i) Check(cut.trace[i].note == find.trace[i].note);
  return 0;
}
