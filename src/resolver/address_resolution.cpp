#include "resolver/address_resolution.h"

#include <exception>
#include <utility>

#include "net/fetch.h"
#include "net/fetch_run.h"
#include "resolver/found_audio_address.h"
#include "resolver/generic/audio_signal.h"
#include "resolver/generic/generic_finder.h"
#include "resolver/generic/page_fetch_finder.h"
#include "resolver/resolve_command.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

// The recipes' view: the address and the site go in; what the recipe writes,
// its notices and the trace of its steps stay in the resolution.
class RecordingResolverView final : public ResolverView {
 public:
  RecordingResolverView(const ResolveRequest& request, Resolution& resolution)
      : request_(request), resolution_(resolution) {}

  std::string ReadUrlText() override { return request_.address; }
  int ReadSiteSelection() override { return request_.site.Row(); }
  void WriteTitleText(std::string_view text) override { resolution_.title.assign(text); }
  void WriteDownloadText(std::string_view text) override { resolution_.audioAddress.assign(text); }
  void ShowNotice(std::string_view text, NoticeIcon icon, std::optional<std::string_view> title) override {
    ResolveNotice notice{std::string(text), icon, std::nullopt};
    if (title) notice.title.emplace(*title);
    resolution_.notices.push_back(std::move(notice));
    resolution_.notes.push_back({ResolveNote::Kind::Notice,
                                 request_.trace ? "notice: " + std::string(text) : std::string(),
                                 resolution_.notices.size() - 1});
  }
  // Returns at once: the pauses keep a window live, and nothing waits on
  // this run. A run cancelled meanwhile ends here.
  void PauseWithDispatch(int milliseconds) override {
    Trace(resolution_, request_, "pause " + std::to_string(milliseconds) + " ms (not waited)");
    if (request_.cancelled && request_.cancelled()) {
      resolution_.cancelled = true;
      throw ViewClosed();
    }
  }

  static void Trace(Resolution& resolution, const ResolveRequest& request, std::string line) {
    if (request.trace) resolution.notes.push_back({ResolveNote::Kind::Trace, std::move(line), 0});
  }

 private:
  const ResolveRequest& request_;
  Resolution& resolution_;
};

void Trace(Resolution& resolution, const ResolveRequest& request, std::string line) {
  RecordingResolverView::Trace(resolution, request, std::move(line));
}

void Message(Resolution& resolution, std::string line) {
  resolution.notes.push_back({ResolveNote::Kind::Message, std::move(line), 0});
}

// A fetch as the user reads of it: a trace line for every try, and a
// message that says why a fetch came to nothing, also without a trace.
void NoteFetch(Resolution& resolution, const ResolveRequest& request, const FetchReport& report) {
  const bool failed = report.failure && !report.willRetry;
  if (request.trace) {
    std::string line = "fetch " + std::string(report.address) + ": ";
    if (report.status != 0) line += std::to_string(report.status) + ", ";
    if (report.status != 0 || report.bytes != 0) line += std::to_string(report.bytes) + " bytes, ";
    if (report.failure) line += *report.failure + ", ";
    line += std::to_string(report.elapsed.count()) + " ms";
    if (report.willRetry) line += "; trying again in " + std::to_string(report.retryDelay.count()) + " ms";
    Trace(resolution, request, std::move(line));
  }
  if (failed) {
    resolution.fetchFailure = ReasonText(reasons::kCannotFetchPage, {report.address, *report.failure});
    Message(resolution, resolution.fetchFailure);
  }
}

// The page fetched when `page` is absent, then searched, each signal tried
// traced. With `keepUnlessFound`, a page without audio leaves the resolution
// as the recipe left it. Returns the name of the signal that gave the audio
// address, or empty.
std::string RunFinder(Resolution& resolution, const ResolveRequest& request, std::optional<std::string> page,
                      bool keepUnlessFound) {
  // A page a recipe fetched comes without its Content-Type: its first bytes
  // tell whether the address is audio itself. Fetched here, the page is
  // read as it arrives.
  GenericFind find =
      page ? FindAudioInPage(request.address, std::nullopt, *page) : FetchAndFindAudio(request.address);
  FollowPlaylist(find);
  for (const SignalTry& signal : find.trace) {
    Trace(resolution, request,
          "signal " + std::string(SignalName(signal.signal)) + ": " + (signal.matched ? "found " : "passed over, ") +
              signal.note);
  }
  if (find.audioAddress.empty() && keepUnlessFound) return {};
  // A live stream is why nothing was found, as a failed fetch would be.
  if (!find.failure.empty()) {
    resolution.fetchFailure = find.failure;
    Message(resolution, find.failure);
  }
  resolution.title = find.title;
  resolution.audioAddress = find.audioAddress;
  return find.signal ? std::string(SignalName(*find.signal)) : std::string();
}

void Run(const ResolveRequest& request, Resolution& resolution) {
  FetchRun run{.observer = [&](const FetchReport& report) { NoteFetch(resolution, request, report); },
               .steps = {},
               .network = {}};
  if (request.trace) run.steps = [&](std::string_view line) { Trace(resolution, request, std::string(line)); };
  // With the fallback, the play page the recipe fetches is kept for the
  // finder, so that it is not fetched again: the run's stand-in for the
  // network fetches for real, under a run of its own without the stand-in,
  // and keeps the first answer for the address.
  std::optional<std::string> page;
  if (request.genericFallback && !request.site.IsFinder()) {
    run.network = [&page, &request](std::string_view requested) {
      FetchRun real = CurrentFetchRun();
      real.network = {};
      const ScopedFetchRun direct(std::move(real));
      std::string body = FetchBytes(requested);
      if (!page && requested == request.address) page = body;
      return body;
    };
  }
  const ScopedFetchRun scoped(std::move(run));
  if (request.site.IsFinder()) {
    resolution.signal = RunFinder(resolution, request, std::nullopt, false);
    return;
  }
  RecordingResolverView view(request, resolution);
  OnceNoticePending = request.onceNoticeDue ? 1 : 0;
  ResolveCommand(view);
  if (request.onceNoticeDue && OnceNoticePending == 0 && !resolution.notices.empty()) {
    resolution.onceNotice = resolution.notices.size() - 1;
  }
  // Only a page the recipe fetched gets the second chance: the retired row
  // fetches nothing, and stays exactly as it is.
  if (request.genericFallback && page && !resolution.Found() && !resolution.cancelled) {
    Message(resolution, std::string(request.site.Key()) + " gave no audio address for " + request.address +
                            "; trying the generic finder");
    // A resolution the finder cannot better stays as the recipe left it.
    std::string found = RunFinder(resolution, request, std::move(page), true);
    if (!found.empty()) resolution.signal = std::move(found);
  }
}

}  // namespace

bool Resolution::Found() const { return FoundAudioAddress(audioAddress); }

std::string Resolution::Failure() const {
  return fetchFailure.empty() ? ReasonText(reasons::kNoAudioAddress, {address}) : fetchFailure;
}

Resolution ResolveAddress(const ResolveRequest& request) {
  Resolution resolution;
  resolution.address = request.address;
  resolution.site = request.site;
  try {
    Run(request, resolution);
  } catch (const std::exception& error) {
    // Out of memory, as a rule: this address fails, the others go on.
    resolution = Resolution();
    resolution.address = request.address;
    resolution.site = request.site;
    Message(resolution, error.what());
  }
  return resolution;
}

}  // namespace tunelark
