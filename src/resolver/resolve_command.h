// The one thing the program does: read the address and the chosen site from
// the view, run that site's recipe, and leave title and audio address in the
// view.
#pragma once

#include "resolver/resolver_view.h"

namespace tunelark {

// 1 while the one-time notice of the MixDJ row is still to be shown: 0 at
// program start, 0 again after the notice. It is written in three places
// and read in two:
// - a main window sets it to 1 in its created event (ui/main_window.cpp,
//   win32/main_window.cpp);
// - the data face arms it before each run from ResolveRequest::onceNoticeDue
//   and reads it after, to tell whether the run showed the notice
//   (address_resolution.cpp); the command line and the download list decide
//   there whether the notice is still due;
// - the MixDJ recipe reads it and sets it to 0 once the notice is shown
//   (sites/mixdj.cpp).
// Each thread has its own: a window resolves on its one thread, and the
// command line and the list resolve on several.
extern thread_local int OnceNoticePending;

// Runs to its end before returning; never throws.
void ResolveCommand(ResolverView& view) noexcept;

}  // namespace tunelark
