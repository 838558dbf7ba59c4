/*
 * Holds each thread's FetchRun; ScopedFetchRun swaps one in and restores the replaced one when
 * destroyed, so scopes nest.
 */
#include "net/fetch_run.h"

#include <utility>

namespace tunelark {
namespace {

thread_local FetchRun current;

}  // namespace

ScopedFetchRun::ScopedFetchRun(FetchRun run) : previous_(std::exchange(current, std::move(run))) {}

ScopedFetchRun::~ScopedFetchRun() { current = std::move(previous_); }

const FetchRun& CurrentFetchRun() { return current; }

}  // namespace tunelark
