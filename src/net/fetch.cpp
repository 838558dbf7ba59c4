#include "net/fetch.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <optional>
#include <thread>

#include "net/address.h"
#include "net/body_collector.h"
#include "net/fetch_context.h"
#include "net/fetch_run.h"
#include "net/fetch_settings.h"
#include "net/playlist_types.h"
#include "net/redirect_policy.h"
#include "net/transfer.h"
#include "text/ascii.h"
#include "text/cut_text.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// The body of each response into the collector, or to the sink when there
// is one; a new request starts it afresh. Running out of memory ends the
// hop, since an exception must not unwind through the HTTP client's C
// frames.
class PageReceiver final : public ResponseReceiver {
 public:
  PageReceiver(std::optional<std::size_t> probe, PageSink* sink) : probe_(probe), sink_(sink) {}

  void HopStarts() override {
    Restart();
    contentType_.reset();
    probed_ = false;
  }

  bool Head(const ResponseHead& head) override {
    Restart();
    contentType_ = head.contentType;
    limit_ = std::nullopt;
    if (probe_ && contentType_) {
      // A playlist is read as far as a playlist goes: some are named
      // audio/*, and an ASF file may come under a playlist's type.
      if (IsPlaylistMediaType(*contentType_)) {
        limit_ = std::max(*probe_, kPlaylistBytes);
      } else if (IsNoPageType(*contentType_)) {
        limit_ = probe_;
      }
    }
    body_.DeclareLength(limit_ ? std::optional<std::uint64_t>(*limit_) : head.contentLength.declared);
    return true;
  }

  bool Body(std::string_view bytes) override {
    if (limit_) {
      bytes = bytes.substr(0, *limit_ - std::min(*limit_, Size()));
      probed_ = Size() + bytes.size() >= *limit_;
    }
    try {
      if (Keep(bytes) < bytes.size()) return false;
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      return false;
    }
    return !probed_;
  }

  // Whatever a response past the redirect limit brought counts as nothing.
  void Void() { Restart(); }

  std::size_t Size() const { return sink_ != nullptr ? streamed_ : body_.Size(); }

  // Why the page stopped the transfer; nothing when it had read as much of
  // a response that is no page as it wanted.
  Failure Refusal() const {
    if (probed_) return std::nullopt;
    return std::string(outOfMemory_ ? reasons::kOutOfMemory.english : reasons::kBodyOverTheLimit.english);
  }

  std::string Take() { return body_.Take(); }
  std::optional<std::string> ContentType() const { return contentType_; }

 private:
  // Audio, or bytes of no declared kind: their start tells what they are.
  static bool IsNoPageType(std::string_view type) {
    return StartsWithLowerAscii(type, "audio/") || StartsWithLowerAscii(type, "application/octet-stream");
  }

  void Restart() {
    body_.Take();
    streamed_ = 0;
    if (sink_ != nullptr) sink_->Restart();
  }

  // As much of `bytes` as the cap on a body allows; how much that was.
  std::size_t Keep(std::string_view bytes) {
    if (sink_ == nullptr) return body_.Append(bytes);
    const std::size_t kept = std::min(bytes.size(), kMaxBodyBytes - std::min(kMaxBodyBytes, streamed_));
    sink_->Take(bytes.substr(0, kept));
    streamed_ += kept;
    return kept;
  }

  const std::optional<std::size_t> probe_;
  PageSink* const sink_;
  std::optional<std::size_t> limit_;
  BodyCollector body_;
  std::size_t streamed_ = 0;
  std::optional<std::string> contentType_;
  bool probed_ = false;
  bool outOfMemory_ = false;
};

struct PageOutcome {
  std::string body;
  std::size_t bytes = 0;  // in the body, or given to the sink
  std::optional<std::string> contentType;
  long status = 0;
  Failure failure;

  // Nothing at all came back: no response, not even an error status. Only
  // such a fetch is tried again.
  bool ReceivedNothing() const { return status == 0 && bytes == 0; }
};

PageOutcome GetPage(HttpClientRoot& root, const AddressParts& address, std::optional<std::size_t> probe,
                    PageSink* sink) {
  PageReceiver page(probe, sink);
  const TransferEnd end = Transfer(root,
                                   {.address = address,
                                    .referer = {},
                                    .rangeFrom = 0,
                                    .piece = kLargestPiece,
                                    .piecesByLength = true,
                                    .redirectsToReceiver = true},
                                   page);
  if (end.lasting) page.Void();
  const std::size_t bytes = page.Size();
  PageOutcome outcome{page.Take(), bytes, page.ContentType(), end.status, end.failure};
  if (end.stopped) outcome.failure = page.Refusal();
  // Past the redirect limit the fetch gives nothing, not the last redirect.
  if (end.lasting) outcome.body.clear();
  return outcome;
}

void ReportFetch(const FetchReport& report) {
  if (const FetchObserver& observer = CurrentFetchRun().observer) observer(report);
}

// An address that never goes on the wire still gets its report, so that a
// front end can say why nothing came.
FetchedPage Unfetched(std::string_view address, std::string failure) {
  ReportFetch({.address = address, .failure = std::move(failure)});
  return {};
}

}  // namespace

namespace {

FetchedPage Fetch(std::string_view address, std::optional<std::size_t> probe, PageSink* sink) {
  if (address.empty()) return {};
  std::string canonical = CanonicalizeAddress(CutFragment(address));
  if (canonical.empty()) return Unfetched(address, "not a usable address");
  std::optional<AddressParts> parts = SplitAddress(canonical);
  if (!parts) return Unfetched(address, "not a usable address");
  if (!IsFetchedScheme(parts->scheme)) return Unfetched(address, std::string(reasons::kNotWebAddress.english));

  if (CurrentFetchRun().network) {
    // A copy, so that the stand-in may set a run of its own while it runs.
    FetchFunction network = CurrentFetchRun().network;
    std::string body = network(address);
    if (sink == nullptr) return {std::move(body), std::nullopt};
    sink->Restart();
    sink->Take(body);
    return {};
  }
  FetchContext& context = TheFetchContext();
  const FetchSettings& settings = CurrentFetchSettings();
  for (int attempt = 1;; ++attempt) {
    const Clock::time_point start = Clock::now();
    HttpClientRoot* root = context.Root();
    PageOutcome outcome;
    if (root == nullptr) {
      outcome.failure = std::string(reasons::kClientNotSetUp.english);
    } else {
      outcome = GetPage(*root, *parts, probe, sink);
    }
    FetchReport report{.address = address,
                       .status = outcome.status,
                       .bytes = outcome.bytes,
                       .elapsed = Since(start),
                       .failure = std::move(outcome.failure),
                       .attempt = attempt};
    report.willRetry = outcome.ReceivedNothing() && attempt <= settings.retries;
    if (report.willRetry) report.retryDelay = RetryDelay(attempt);
    ReportFetch(report);
    if (!report.willRetry) return {std::move(outcome.body), std::move(outcome.contentType)};
    std::this_thread::sleep_for(report.retryDelay);
  }
}

}  // namespace

std::string FetchBytes(std::string_view address) { return Fetch(address, std::nullopt, nullptr).body; }

FetchedPage FetchPage(std::string_view address, std::size_t probeBytes) { return Fetch(address, probeBytes, nullptr); }

FetchedPage FetchPage(std::string_view address, std::size_t probeBytes, PageSink& sink) {
  return Fetch(address, probeBytes, &sink);
}

std::string FetchText(std::string_view address) { return BytesToText(FetchBytes(address)); }

}  // namespace tunelark
