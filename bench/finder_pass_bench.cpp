// The generic finder's pass over the generated 20 MB page, fed as a
// transfer hands it over, beside a baseline that only finds each "<" of the
// same pieces with memchr: the least any walk over the markup must do.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "finder_page.h"
#include "resolver/generic/generic_finder.h"

namespace {

using namespace tunelark;

constexpr std::size_t kPageBytes = 20 * 1000 * 1000;
// As libcurl hands a body over.
constexpr std::size_t kPieceBytes = 16 * 1024;

const std::string& Page() {
  static const std::string page = bench::FinderPage(kPageBytes);
  return page;
}

void BM_FinderPass(benchmark::State& state) {
  const std::string_view page = Page();
  for (auto _ : state) {
    PageFinder finder;
    for (std::size_t at = 0; at < page.size(); at += kPieceBytes) finder.Feed(page.substr(at, kPieceBytes));
    GenericFind found = finder.Finish("http://www.example.com/dj/song.html", "text/html");
    if (found.audioAddress.empty()) state.SkipWithError("the finder found nothing");
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}

void BM_FinderPass_Baseline_memchr(benchmark::State& state) {
  const std::string_view page = Page();
  for (auto _ : state) {
    std::size_t openings = 0;
    for (std::size_t at = 0; at < page.size(); at += kPieceBytes) {
      const std::string_view piece = page.substr(at, kPieceBytes);
      const char* const end = piece.data() + piece.size();
      for (const char* p = piece.data(); (p = static_cast<const char*>(std::memchr(p, '<', end - p))); ++p) {
        ++openings;
      }
    }
    benchmark::DoNotOptimize(openings);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}

}  // namespace

BENCHMARK(BM_FinderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderPass_Baseline_memchr)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
