// What one run of a front end asks of page fetch beside the network, set
// once for the run on the thread that resolves: who hears of each fetch,
// who hears each step of a resolve, and, for tests and fuzzers, what stands
// in for the network. Without a run, page fetch goes to the network and
// tells no one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "net/fetch_report.h"

namespace tunelark {

// Receives one line a step of a resolve, without a line end; marker bytes
// as the recipe gave them.
using StepTraceSink = std::function<void(std::string_view line)>;

// Takes the address exactly as page fetch's caller gave it, and returns the
// body in place of the network. Only addresses that would have gone on the
// wire reach it: empty and unusable addresses, and schemes other than http
// and https, still yield nothing without a call.
using FetchFunction = std::function<std::string(std::string_view address)>;

struct FetchRun {
  FetchObserver observer;  // each try of each fetch
  StepTraceSink steps;     // each step of a resolve; tracing costs nothing without it
  FetchFunction network;   // in place of the network
};

// The run for the calling thread while it lives; the one it replaced comes
// back when it ends.
class ScopedFetchRun {
 public:
  explicit ScopedFetchRun(FetchRun run);
  ~ScopedFetchRun();
  ScopedFetchRun(const ScopedFetchRun&) = delete;
  ScopedFetchRun& operator=(const ScopedFetchRun&) = delete;

 private:
  FetchRun previous_;
};

// The calling thread's run; every part empty when none is set.
const FetchRun& CurrentFetchRun();

}  // namespace tunelark
