/*
 * Keeps one sink per thread; each ScopedStepTrace swaps its sink in and puts the previous one back
 * when it dies, so nested scopes restore correctly.
 */
#include "resolver/step_trace.h"

#include <utility>

namespace tunelark {
namespace {

thread_local StepTraceSink current;

}  // namespace

ScopedStepTrace::ScopedStepTrace(StepTraceSink sink) : previous_(std::exchange(current, std::move(sink))) {}

ScopedStepTrace::~ScopedStepTrace() { current = std::move(previous_); }

const StepTraceSink* CurrentStepTrace() { return current ? &current : nullptr; }

}  // namespace tunelark
