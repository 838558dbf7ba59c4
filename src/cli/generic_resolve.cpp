#include "cli/generic_resolve.h"

#include <utility>

#include "cli/output_format.h"
#include "resolver/generic/audio_signal.h"
#include "resolver/generic/generic_finder.h"
#include "resolver/generic/page_fetch_finder.h"

namespace tunelark {

std::string ResolveWithFinder(ConsoleView& view, std::string_view address, std::optional<std::string> page,
                              bool keepViewUnlessFound) {
  // A page a recipe fetched comes without its Content-Type: its first bytes
  // tell whether the address is audio itself. Fetched here, the page is
  // read as it arrives.
  const GenericFind find = page ? FindAudioInPage(address, std::nullopt, *page) : FetchAndFindAudio(address);
  for (const SignalTry& signal : find.trace) {
    // A note may quote the page: made one safe line like any page text.
    view.AddTraceLine("signal " + std::string(SignalName(signal.signal)) + ": " +
                      (signal.matched ? "found " : "passed over, ") + DisplayLine(signal.note));
  }
  if (find.audioAddress.empty() && keepViewUnlessFound) return {};
  view.WriteTitleText(find.title);
  view.WriteDownloadText(find.audioAddress);
  return find.signal ? std::string(SignalName(*find.signal)) : std::string();
}

}  // namespace tunelark
