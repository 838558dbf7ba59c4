#include "net/fetch.h"

#include <chrono>
#include <thread>

#include "net/address.h"
#include "net/fetch_context.h"
#include "net/fetch_report.h"
#include "net/fetch_settings.h"
#include "net/http_client.h"
#include "net/redirect_policy.h"
#include "text/text_toolkit.h"

namespace tunelark {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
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

  FetchContext& context = TheFetchContext();
  if (context.fetchOverride) {
    // A copy, so that an override may replace itself while it runs.
    FetchFunction fetch = context.fetchOverride;
    return fetch(address);
  }
  const FetchSettings& settings = CurrentFetchSettings();
  for (int attempt = 1;; ++attempt) {
    const Clock::time_point start = Clock::now();
    HttpClientRoot* root = context.Root();
    HttpOutcome outcome;
    if (root == nullptr) {
      outcome.failure = "the HTTP client could not be set up";
    } else {
      outcome = HttpGet(*root, *parts, settings);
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
