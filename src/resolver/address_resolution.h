// The resolver with a data face, for the command line and the download
// list: an address and its site in, the title, the audio address, the
// notices, the finder's signal and what the run has to tell out. The recipes
// run through a view of their own here; the windows keep calling
// ResolveCommand with themselves as the view.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resolver/resolver_view.h"
#include "resolver/song_site.h"

namespace tunelark {

struct ResolveRequest {
  std::string address;
  SongSite site = SongSite::Finder();
  // When a recipe fetched the page but found no audio address, the finder
  // reads the same page (it is not fetched again).
  bool genericFallback = false;
  // Every fetch, cut, check, pause, notice and signal tried noted in order.
  bool trace = false;
  // Whether the MixDJ row's one-time notice may still be shown.
  bool onceNoticeDue = true;
  // Asked at each of a recipe's pauses; true ends the run there.
  std::function<bool()> cancelled;
};

struct ResolveNotice {
  std::string text;                  // program bytes, as the recipe gave them
  NoticeIcon icon = NoIcon;
  std::optional<std::string> title;  // absent when the recipe gave none
};

// One thing a run has to tell, in the order it happened: a notice (its
// index among the notices, with its trace line when tracing), a trace line,
// or a message a user reads even without a trace. Lines carry page and
// program bytes as they came and no line end.
struct ResolveNote {
  enum class Kind { Notice, Trace, Message };
  Kind kind = Kind::Message;
  std::string line;
  std::size_t notice = 0;
};

struct Resolution {
  std::string address;  // as given
  SongSite site = SongSite::Finder();
  std::string title;         // program bytes as the recipe wrote them; UTF-8 from the finder
  std::string audioAddress;  // as written; see Found()
  std::vector<ResolveNotice> notices;
  std::vector<ResolveNote> notes;
  // The one-time notice, when this run showed it: the last of `notices`.
  std::optional<std::size_t> onceNotice;
  // Set where the finder ran: the name of the signal that gave the audio
  // address, or empty when none did.
  std::optional<std::string> signal;
  // Why nothing was found when a fetch came to nothing ("cannot fetch the
  // page ADDRESS: host not found") or brought no song (a live stream);
  // empty otherwise.
  std::string fetchFailure;
  bool cancelled = false;

  // Whether the audio address is one at all (see FoundAudioAddress).
  bool Found() const;
  // Why no audio address came of the run, for a user: the failed fetch, or
  // "no audio address found in ADDRESS".
  std::string Failure() const;
};

// Runs to its end; an exception (out of memory, as a rule) becomes a message
// of the resolution, which then has no audio address.
Resolution ResolveAddress(const ResolveRequest& request);

}  // namespace tunelark
