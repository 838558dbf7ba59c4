// The generic finder on the command line: for an address of no known site,
// and, with --generic-fallback, for a known site's page whose recipe found
// no audio address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/console_view.h"

namespace tunelark {

// The page fetched when `page` is absent, then searched; what the finder
// found written into the view, each signal tried traced. With
// `keepViewUnlessFound`, a page without audio leaves the view as it was (a
// recipe's title stays). Returns the name of the signal that gave the audio
// address, or empty.
std::string ResolveWithFinder(ConsoleView& view, std::string_view address, std::optional<std::string> page,
                              bool keepViewUnlessFound);

}  // namespace tunelark
