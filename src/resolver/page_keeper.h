// The play page as a recipe fetched it, for a front end that has more use
// for it after the recipe: the command line gives it to the generic finder
// when the recipe found no audio address, rather than fetching it again.
// PageStep hands each page here only while a ScopedPageKeeper lives on its
// thread; otherwise keeping costs nothing.
#pragma once

#include <functional>
#include <string_view>

namespace tunelark {

// Receives the address fetched and the whole body, zero bytes included.
using PageKeeper = std::function<void(std::string_view address, std::string_view bytes)>;

class ScopedPageKeeper {
 public:
  explicit ScopedPageKeeper(PageKeeper keeper);
  ~ScopedPageKeeper();
  ScopedPageKeeper(const ScopedPageKeeper&) = delete;
  ScopedPageKeeper& operator=(const ScopedPageKeeper&) = delete;

 private:
  PageKeeper previous_;
};

// Hands a fetched play page to the calling thread's keeper, if there is one.
void KeepPage(std::string_view address, std::string_view bytes);

}  // namespace tunelark
