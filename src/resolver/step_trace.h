// A trace of what a resolve does, step by step, for a front end that shows
// it (the command line's --verbose): each cut with where its markers were
// found, each check and each split. The steps report here only while a
// ScopedStepTrace lives on their thread; otherwise tracing costs nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tunelark {

// Receives one line a step, without a line end; marker bytes as the recipe
// gave them.
using StepTraceSink = std::function<void(std::string_view line)>;

class ScopedStepTrace {
 public:
  explicit ScopedStepTrace(StepTraceSink sink);
  ~ScopedStepTrace();
  ScopedStepTrace(const ScopedStepTrace&) = delete;
  ScopedStepTrace& operator=(const ScopedStepTrace&) = delete;

 private:
  StepTraceSink previous_;
};

// The calling thread's sink, or nullptr when nothing traces.
const StepTraceSink* CurrentStepTrace();

}  // namespace tunelark
