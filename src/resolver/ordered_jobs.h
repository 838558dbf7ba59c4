// Work on several threads, results in order: up to `threads` items are
// worked on at once, and each result is handed over on the calling thread,
// in item order, as soon as it and every result before it are done.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tunelark {

template <typename Result>
void RunInOrder(std::size_t count, std::size_t threads, const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&&)>& deliver) {
  const std::size_t helpers = std::min(std::max<std::size_t>(threads, 1), count);
  if (helpers <= 1) {
    // One at a time needs no thread: a lone address costs no more than it
    // did before there were several.
    for (std::size_t item = 0; item < count; ++item) deliver(item, work(item));
    return;
  }
  std::vector<std::optional<Result>> results(count);
  std::mutex mutex;
  std::condition_variable done;
  std::size_t next = 0;

  const auto worker = [&] {
    for (;;) {
      std::size_t item = 0;
      {
        const std::lock_guard lock(mutex);
        if (next == count) return;
        item = next++;
      }
      Result result = work(item);
      {
        const std::lock_guard lock(mutex);
        results[item] = std::move(result);
      }
      done.notify_all();
    }
  };

  std::vector<std::jthread> pool;
  for (std::size_t i = 0; i < helpers; ++i) pool.emplace_back(worker);
  for (std::size_t item = 0; item < count; ++item) {
    std::optional<Result> result;
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return results[item].has_value(); });
      result = std::move(results[item]);
      results[item].reset();
    }
    deliver(item, std::move(*result));
  }
}

}  // namespace tunelark
