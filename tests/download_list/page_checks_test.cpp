// The window's checks for pages of many songs: their answer, and their end
// with the window while the site is slow, after which nothing of them runs.
#include "download_list/page_checks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "document_pages.h"
#include "fixture_site.h"
#include "resolver/site_of_address.h"

namespace tunelark {
namespace {

using namespace std::chrono_literals;

class PageChecksTest : public ::testing::Test {
 protected:
  PageSongsRequest Ranking(int count) {
    const std::string address = testing::ServeRankingPage(site_, count, "ID3 song");
    return {address, std::get<SongSite>(SiteForAddress(address)), 2};
  }

  testing::FixtureSite site_;
  testing::ScopedFixtureProxy proxy_{site_};
};

TEST_F(PageChecksTest, AnswerWithTheSongsOfARankingInItsOrder) {
  PageChecks checks;
  std::promise<std::optional<PageSongs>> answered;
  checks.Start(Ranking(3), [&](std::optional<PageSongs> many) { answered.set_value(std::move(many)); });
  std::future<std::optional<PageSongs>> answer = answered.get_future();
  ASSERT_EQ(answer.wait_for(20s), std::future_status::ready);
  const std::optional<PageSongs> many = answer.get();
  ASSERT_TRUE(many);
  ASSERT_EQ(many->songs.size(), 3U);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(many->songs[n].audioAddress, "http://mp3.ccc333.com/list/" + std::to_string(100000 + n) + ".mp3");
  }
}

// A window closed while a slow site's ranking is being read: its checks
// stop at the next link instead of reading the other forty, and no answer
// comes after they end (what it would write to is freed at once, which
// ASan would catch).
TEST_F(PageChecksTest, EndingStopsAtTheNextLinkAndAnswersNothingAfter) {
  const PageSongsRequest request = Ranking(40);
  site_.Delay(200ms);
  auto checks = std::make_unique<PageChecks>();
  auto answers = std::make_unique<int>(0);
  checks->Start(request, [&answers](std::optional<PageSongs>) { ++*answers; });
  const auto songPagesAsked = [&] {
    int asked = 0;
    for (const std::string& address : site_.RequestedAddresses()) asked += address.find("/dj/") != std::string::npos;
    return asked;
  };
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (songPagesAsked() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  ASSERT_GT(songPagesAsked(), 0);

  const auto ending = std::chrono::steady_clock::now();
  checks.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - ending, 2s);
  EXPECT_EQ(*answers, 0);
  answers.reset();
  EXPECT_LT(songPagesAsked(), 10);
}

}  // namespace
}  // namespace tunelark
