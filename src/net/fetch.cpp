#include "net/fetch.h"

#include <chrono>
#include <new>
#include <thread>

#include "net/address.h"
#include "net/body_collector.h"
#include "net/fetch_context.h"
#include "net/fetch_run.h"
#include "net/fetch_settings.h"
#include "net/redirect_policy.h"
#include "net/transfer.h"
#include "text/cut_text.h"

namespace tunelark {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// The body of each response into the collector; a new request starts it
// afresh. Running out of memory ends the hop, since an exception must not
// unwind through the HTTP client's C frames.
class PageReceiver final : public ResponseReceiver {
 public:
  void HopStarts() override { body_.Take(); }

  bool Head(const ResponseHead& head) override {
    body_.Take();
    body_.DeclareLength(head.contentLength.declared);
    return true;
  }

  bool Body(std::string_view bytes) override {
    try {
      return body_.Append(bytes) == bytes.size();
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      return false;
    }
  }

  // Why the page stopped the transfer.
  std::string Refusal() const { return outOfMemory_ ? "out of memory" : "body over the limit"; }

  std::string Take() { return body_.Take(); }

 private:
  BodyCollector body_;
  bool outOfMemory_ = false;
};

struct PageOutcome {
  std::string body;
  long status = 0;
  Failure failure;

  // Nothing at all came back: no response, not even an error status. Only
  // such a fetch is tried again.
  bool ReceivedNothing() const { return status == 0 && body.empty(); }
};

PageOutcome GetPage(HttpClientRoot& root, const AddressParts& address) {
  PageReceiver page;
  const TransferEnd end = Transfer(root,
                                   {.address = address,
                                    .referer = {},
                                    .rangeFrom = 0,
                                    .piece = kLargestPiece,
                                    .piecesByLength = true,
                                    .redirectsToReceiver = true},
                                   page);
  PageOutcome outcome{page.Take(), end.status, end.failure};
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
std::string Unfetched(std::string_view address, std::string failure) {
  ReportFetch({.address = address, .failure = std::move(failure)});
  return {};
}

}  // namespace

std::string FetchBytes(std::string_view address) {
  if (address.empty()) return {};
  std::string canonical = CanonicalizeAddress(CutFragment(address));
  if (canonical.empty()) return Unfetched(address, "not a usable address");
  std::optional<AddressParts> parts = SplitAddress(canonical);
  if (!parts) return Unfetched(address, "not a usable address");
  if (!IsFetchedScheme(parts->scheme)) return Unfetched(address, "not an http or https address");

  if (CurrentFetchRun().network) {
    // A copy, so that the stand-in may set a run of its own while it runs.
    FetchFunction network = CurrentFetchRun().network;
    return network(address);
  }
  FetchContext& context = TheFetchContext();
  const FetchSettings& settings = CurrentFetchSettings();
  for (int attempt = 1;; ++attempt) {
    const Clock::time_point start = Clock::now();
    HttpClientRoot* root = context.Root();
    PageOutcome outcome;
    if (root == nullptr) {
      outcome.failure = "the HTTP client could not be set up";
    } else {
      outcome = GetPage(*root, *parts);
    }
    FetchReport report{.address = address,
                       .status = outcome.status,
                       .bytes = outcome.body.size(),
                       .elapsed = Since(start),
                       .failure = std::move(outcome.failure),
                       .attempt = attempt};
    report.willRetry = outcome.ReceivedNothing() && attempt <= settings.retries;
    if (report.willRetry) report.retryDelay = RetryDelay(attempt);
    ReportFetch(report);
    if (!report.willRetry) return std::move(outcome.body);
    std::this_thread::sleep_for(report.retryDelay);
  }
}

std::string FetchText(std::string_view address) { return BytesToText(FetchBytes(address)); }

}  // namespace tunelark
