// Every site on loopback: a forward-proxy target that answers for every
// site's real hosts from the files under tests/fixtures/sites/<key>/<host>/.
// A test points http_proxy at it (ScopedFixtureProxy) and resolves the
// play-page addresses below exactly as it would against the real sites.
// A row's audio address answers with a generated song of its kind
// (fixture_song.h); any other address without a file answers 404.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "loopback_server.h"
#include "resolver/site_table.h"

namespace tunelark::testing {

// What one row of the site list resolves to against the fixture, as the
// site's tests/fixtures/sites/<key>/fixture.txt states it.
struct FixtureRow {
  std::string playPage;  // address of a song's play page on the site's own host
  // Title and Download as the row leaves them, bytes exactly as the site
  // writes them (GBK, or UTF-8 where `utf8Title`); empty for the retired row.
  std::string title;
  std::string download;
  bool utf8Title = false;
  bool resolves = true;  // false for the retired row: it only shows a notice
  std::vector<std::string> requests;  // addresses a run asks for, in order
  // The end of the last request that the recipe took from the play page;
  // empty when the recipe built that request from its constants alone.
  std::string pageValue;
  int pauses = 0;                     // pauses a run makes
};

class FixtureSite {
 public:
  static constexpr std::size_t kRowCount = kSiteCount;

  // The fixture of row `row` of the site list.
  static const FixtureRow& Row(int row);
  // The file that answers `address` ("http://host/path"), as the fixture
  // serves it unless told otherwise; nothing when there is none.
  static std::optional<std::string> File(std::string_view address);

  FixtureSite();
  FixtureSite(const FixtureSite&) = delete;
  FixtureSite& operator=(const FixtureSite&) = delete;

  // "http://127.0.0.1:PORT", the value for http_proxy.
  std::string ProxyUrl() const;

  // Answers `address` ("http://host/path") with `body` and status 200 from
  // now on, in place of its file.
  void Serve(std::string address, std::string body);
  // Answers `address` with 404 from now on, even when it has a file.
  void Remove(std::string address);
  // Answers `address` as a host that cannot send the whole song: status 200
  // whatever Range asks, the whole length declared, and the connection
  // closed after the first `bytes` of the body, every time, or only the
  // first `times` times when given.
  void CutShort(std::string address, std::size_t bytes, std::optional<int> times = std::nullopt);
  // Answers `address` a piece at a time (slow_song.h), as a distant host
  // sends a song, so that its download stays under way for a while.
  void Trickle(std::string address);
  // Holds the answer to `address` back for `delay` from now on; with no
  // address, every answer.
  void Delay(std::chrono::milliseconds delay, std::optional<std::string> address = std::nullopt);

  // Every request seen since the start or the last ClearRequests, as the
  // address it asked for ("http://host/path?query"), in order of arrival.
  std::vector<std::string> RequestedAddresses() const;
  // The same requests as received, with request line and headers.
  std::vector<ReceivedRequest> Requests() const;
  void ClearRequests();

 private:
  void Answer(Connection& connection);

  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> served_;
  std::set<std::string, std::less<>> removed_;
  struct Cut {
    std::size_t bytes;
    std::optional<int> times;  // answers still to cut; every one when none
  };
  std::map<std::string, Cut, std::less<>> cuts_;
  std::set<std::string, std::less<>> trickled_;
  std::map<std::string, std::chrono::milliseconds, std::less<>> delays_;
  std::chrono::milliseconds everyDelay_{0};
  std::size_t requestsBefore_ = 0;
  std::unique_ptr<LoopbackServer> server_;  // last: stops before the maps go
};

// Points http_proxy at the fixture for the object's life, and clears every
// other proxy variable so that none catches or bypasses the traffic.
class ScopedFixtureProxy {
 public:
  explicit ScopedFixtureProxy(const FixtureSite& site);
  ScopedFixtureProxy(const ScopedFixtureProxy&) = delete;
  ScopedFixtureProxy& operator=(const ScopedFixtureProxy&) = delete;

 private:
  std::vector<std::unique_ptr<ScopedEnv>> variables_;
};

}  // namespace tunelark::testing
