#include "cli/generic_resolve.h"

#include "cli/output_format.h"
#include "net/fetch.h"
#include "resolver/generic/generic_finder.h"

namespace tunelark {

std::string ResolveWithFinder(ConsoleView& view, std::string_view address, std::optional<std::string> page,
                              bool keepViewUnlessFound) {
  if (!page) page = FetchBytes(address);
  // The response's Content-Type is not known here: the first bytes tell
  // whether the address is audio itself.
  const GenericFind find = FindAudioInPage(address, std::nullopt, *page);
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
