/*
 * Holds one keeper per thread; each ScopedPageKeeper swaps its keeper in and restores the one it
 * replaced, so nested scopes unwind in order.
 */
#include "resolver/page_keeper.h"

#include <utility>

namespace tunelark {
namespace {

thread_local PageKeeper current;

}  // namespace

ScopedPageKeeper::ScopedPageKeeper(PageKeeper keeper) : previous_(std::exchange(current, std::move(keeper))) {}

ScopedPageKeeper::~ScopedPageKeeper() { current = std::move(previous_); }

void KeepPage(std::string_view address, std::string_view bytes) {
  if (current) current(address, bytes);
}

}  // namespace tunelark
