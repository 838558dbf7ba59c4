// Each toolkit operation beside a baseline doing the same byte search with
// memmem or std::string_view::find; scripts/run-benchmarks prints the ratios.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "synthetic_page.h"
#include "text/cut_text.h"
#include "text/find_text.h"
#include "text/replace_text.h"
#include "text/split_text.h"

namespace {

using namespace tunelark;

// Built on the first call and kept for the process, so every benchmark reads the same 4,194,304
// bytes.
const std::string& Page() {
  static const std::string page = bench::SyntheticPage(4 << 20);
  return page;
}

// The marker and end that ExtractBetween and its baseline cut between.
constexpr std::string_view kMarker = "var righturl=\"";
constexpr std::string_view kEnd = "\";</script>";

void BM_FindText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindText(Page(), kMarker));
  // Throughput is the whole page per iteration, whatever the search stops at.
  state.SetBytesProcessed(state.iterations() * Page().size());
}

void BM_FindText_Baseline_memmem(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        memmem(Page().data(), Page().size(), kMarker.data(), kMarker.size()));
  }
  state.SetBytesProcessed(state.iterations() * Page().size());
}

void BM_ExtractBetween(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ExtractBetween(Page(), kMarker, kEnd));
  state.SetBytesProcessed(state.iterations() * Page().size());
}

void BM_ExtractBetween_Baseline_find(benchmark::State& state) {
  for (auto _ : state) {
    const std::string_view page = Page();
    // The end is sought only after the marker. For `var righturl="x.mp3";</script>` the marker is
    // 14 bytes long, so a = 0 and b = 19, and the cut is the 5 bytes "x.mp3". The cut stays empty
    // when either of the two is missing.
    const std::size_t a = page.find(kMarker);
    std::string cut;
    if (a != std::string_view::npos) {
      const std::size_t b = page.find(kEnd, a + kMarker.size());
      if (b != std::string_view::npos) cut = page.substr(a + kMarker.size(), b - a - kMarker.size());
    }
    benchmark::DoNotOptimize(cut);
  }
  state.SetBytesProcessed(state.iterations() * Page().size());
}

// Replacing and splitting on a delimiter that occurs all over the page.
constexpr std::string_view kCommon = "</a>";

void BM_ReplaceText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceText(Page(), kCommon, "</b>"));
  state.SetBytesProcessed(state.iterations() * Page().size());
}

void BM_ReplaceText_Baseline_memmem(benchmark::State& state) {
  for (auto _ : state) {
    const std::string& page = Page();
    std::string out;
    std::size_t at = 0;
    while (true) {
      // Each search restarts just past the previous hit, so every occurrence is replaced once,
      // left to right.
      const void* hit = memmem(page.data() + at, page.size() - at, kCommon.data(), kCommon.size());
      if (hit == nullptr) break;
      const std::size_t found = static_cast<const char*>(hit) - page.data();
      out.append(page, at, found - at).append("</b>");
      at = found + kCommon.size();
    }
    // The bytes after the last hit, or the whole page when there is none.
    out.append(page, at);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * Page().size());
}

void BM_SplitText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SplitText(Page(), kCommon));
  state.SetBytesProcessed(state.iterations() * Page().size());
}

void BM_SplitText_Baseline_memmem(benchmark::State& state) {
  for (auto _ : state) {
    const std::string& page = Page();
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (true) {
      const void* hit = memmem(page.data() + at, page.size() - at, kCommon.data(), kCommon.size());
      if (hit == nullptr) break;
      const std::size_t found = static_cast<const char*>(hit) - page.data();
      pieces.emplace_back(page, at, found - at);
      at = found + kCommon.size();
    }
    // A page ending in the delimiter adds no empty last piece here.
    if (at < page.size()) pieces.emplace_back(page, at);
    benchmark::DoNotOptimize(pieces);
  }
  state.SetBytesProcessed(state.iterations() * Page().size());
}

// The worst case of a byte search: "aaaa...ab" sought in "aaaa...a", over
// growing sizes, so that the time per byte shows whether it stays linear.
void BM_FindText_WorstCase(benchmark::State& state) {
  // No position matches, and a search that compares byte by byte reaches the "b" at each start. At
  // 65,536 bytes the sought text is 32,769 bytes, which leaves 32,768 starts of 32,768 equal bytes
  // each.
  const std::string text(state.range(0), 'a');
  const std::string sought = std::string(state.range(0) / 2, 'a') + "b";
  for (auto _ : state) benchmark::DoNotOptimize(FindText(text, sought));
  state.SetBytesProcessed(state.iterations() * text.size());
  // With Complexity() on the registration, this lets the library fit the times against the size.
  state.SetComplexityN(state.range(0));
}

void BM_FindText_WorstCase_Baseline_memmem(benchmark::State& state) {
  const std::string text(state.range(0), 'a');
  const std::string sought = std::string(state.range(0) / 2, 'a') + "b";
  for (auto _ : state) {
    benchmark::DoNotOptimize(memmem(text.data(), text.size(), sought.data(), sought.size()));
  }
  state.SetBytesProcessed(state.iterations() * text.size());
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_FindText);
BENCHMARK(BM_FindText_Baseline_memmem);
BENCHMARK(BM_ExtractBetween);
BENCHMARK(BM_ExtractBetween_Baseline_find);
BENCHMARK(BM_ReplaceText);
BENCHMARK(BM_ReplaceText_Baseline_memmem);
BENCHMARK(BM_SplitText);
BENCHMARK(BM_SplitText_Baseline_memmem);
// The sizes are 65,536, 262,144, 1,048,576 and 4,194,304 bytes, each four times the last.
BENCHMARK(BM_FindText_WorstCase)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Complexity();
BENCHMARK(BM_FindText_WorstCase_Baseline_memmem)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Complexity();

}  // namespace

// Defines main, which runs every benchmark registered above.
BENCHMARK_MAIN();
