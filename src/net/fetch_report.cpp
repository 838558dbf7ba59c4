/*
 * Keeps a per-thread fetch observer, installed by a scoped guard that restores the previous one;
 * each report goes to it when set.
 */
#include "net/fetch_report.h"

#include <utility>

namespace tunelark {
namespace {

thread_local FetchObserver current;

}  // namespace

ScopedFetchObserver::ScopedFetchObserver(FetchObserver observer) : previous_(std::exchange(current, std::move(observer))) {}

ScopedFetchObserver::~ScopedFetchObserver() { current = std::move(previous_); }

void ReportFetch(const FetchReport& report) {
  if (current) current(report);
}

}  // namespace tunelark
