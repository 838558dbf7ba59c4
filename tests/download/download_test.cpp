// A song's download against loopback media hosts that misbehave: error
// statuses, web pages for audio, cut transfers with and without Range
// support, short bodies and unfinished files to resume. Run against libcurl
// and, under wine, against WinINet.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "audio_server.h"
#include "loopback_server.h"
#include "download_fixture.h"
#include "platform/durable_file.h"
#include "routes.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::AudioAnswer;
using testing::AudioBytes;
using testing::Connection;
using testing::FileNames;
using testing::RangeStart;
using testing::ReadBytes;
using testing::LoopbackServer;
using testing::Routes;
using testing::SendAudio;
using testing::SendResponse;
using testing::DownloadTest;
using testing::WriteFile;
using testing::kPlayPage;

// With no part in the folder, one plain GET goes out. It uses HTTP/1.0 and carries the play page
// as Referer and the client's own user agent. The file is named from the title "song" plus the
// address's extension.
TEST_F(DownloadTest, SavesTheBodyUnderTheTitleWithTheRequestOfPageFetch) {
  const std::string audio = AudioBytes(300000);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {}); });
  const DownloadResult result = Download(Job(server.BaseUrl() + "/2026/12345.mp3"));
  ASSERT_EQ(result.outcome, DownloadOutcome::Saved) << result.reason;
  EXPECT_EQ(result.file, folder_ / "song.mp3");
  EXPECT_EQ(ReadBytes(result.file), audio);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"song.mp3"});
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].requestLine, "GET /2026/12345.mp3 HTTP/1.0");
  EXPECT_EQ(requests[0].Header("Referer"), kPlayPage);
  EXPECT_EQ(requests[0].Header("User-Agent"), kUserAgent);
  EXPECT_EQ(requests[0].HeaderCount("Range"), 0);
}

// 2 pieces + 7 bytes makes the body span more than two pieces with a remainder. Progress must end
// at exactly the total, name the final file and never go backwards. The check uses is_sorted, so
// repeated byte counts are allowed.
TEST_F(DownloadTest, ReportsProgressUpToTheTotal) {
  const std::string audio = AudioBytes(2 * kDownloadPiece + 7);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {}); });
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  std::vector<DownloadProgress> seen;
  job.progress = [&](const DownloadProgress& p) { seen.push_back(p); };
  ASSERT_EQ(Download(job).outcome, DownloadOutcome::Saved);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().bytes, audio.size());
  EXPECT_EQ(seen.back().total, audio.size());
  EXPECT_EQ(seen.back().fileName, "song.mp3");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.bytes < b.bytes; }));
}

struct RefusalCase {
  std::string name;
  testing::Handler handler;
  std::string reason;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class DownloadRefusal : public DownloadTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal must leave the folder empty and end after exactly one request.
TEST_P(DownloadRefusal, FailsAndLeavesNoFile) {
  LoopbackServer server(GetParam().handler);
  const DownloadResult result = Download(Job(server.BaseUrl() + "/a.mp3"));
  EXPECT_EQ(result.outcome, DownloadOutcome::Failed);
  EXPECT_EQ(result.reason, GetParam().reason);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{});
  EXPECT_EQ(server.RequestCount(), 1U) << "a refusal is not tried again";
}

// The page opens with a doctype, so sniffing the bytes catches it even though the answer claims
// audio/mpeg.
const std::string kPage = "<!DOCTYPE html><html><body>no hot-linking</body></html>";

// WebPageByType's body starts with "ID3", yet the text/html type alone refuses it. ShortWebPage
// shows that a six-byte "<html>" body is still recognised.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadRefusal,
    ::testing::Values(
        RefusalCase{"NotFound", [](Connection& c) { SendResponse(c, 404, "gone"); },
                    "the server answered with status 404"},
        RefusalCase{"Forbidden", [](Connection& c) { SendResponse(c, 403, ""); },
                    "the server answered with status 403"},
        RefusalCase{"ServerError", [](Connection& c) { SendResponse(c, 500, "oops"); },
                    "the server answered with status 500"},
        RefusalCase{"WebPageByType",
                    [](Connection& c) { SendResponse(c, 200, "ID3 but a page", {{"Content-Type", "text/html"}}); },
                    std::string(reasons::kWebPageNotAudio.english)},
        RefusalCase{"WebPageByBytes",
                    [](Connection& c) { SendResponse(c, 200, kPage, {{"Content-Type", "audio/mpeg"}}); },
                    std::string(reasons::kWebPageNotAudio.english)},
        RefusalCase{"ShortWebPage", [](Connection& c) { SendResponse(c, 200, "<html>"); },
                    std::string(reasons::kWebPageNotAudio.english)}));

// Setting retries to 0 makes one short answer final. The reason gives the counts received and
// declared, and the part keeps exactly the first 40000 bytes for a later resume.
TEST_F(DownloadTest, AShortBodyKeepsThePartAndFails) {
  const std::string audio = AudioBytes(100000);
  LoopbackServer server([&](Connection& c) {
    SendAudio(c, audio, {.cut = [](std::uint64_t) { return std::optional<std::uint64_t>(40000); }});
  });
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  job.retries = 0;
  const DownloadResult result = Download(job);
  EXPECT_EQ(result.outcome, DownloadOutcome::Failed);
  EXPECT_NE(result.reason.find("40000 of 100000 bytes"), std::string::npos) << result.reason;
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"song.mp3.part"});
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3.part"), audio.substr(0, 40000));
}

// The 30000-byte part makes the very first request ask for "bytes=30000-". The finished file then
// replaces the part.
TEST_F(DownloadTest, APartIsContinuedWithARange) {
  const std::string audio = AudioBytes(100000);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {}); });
  fs::create_directories(folder_);
  WriteFile(folder_ / "song.mp3.part", audio.substr(0, 30000));
  const DownloadResult result = Download(Job(server.BaseUrl() + "/a.mp3"));
  ASSERT_EQ(result.outcome, DownloadOutcome::Saved) << result.reason;
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"song.mp3"});
  EXPECT_EQ(server.Requests().at(0).Header("Range"), "bytes=30000-");
}

// The first answer sends part of the song and then holds the connection
// open without a byte more, as a host gone quiet does; the user cancels.
TEST_F(DownloadTest, ACancelKeepsThePartThatTheNextDownloadResumes) {
  // After the first 120000 bytes the server sends nothing more for 60 seconds. Only a cancel ends
  // the first download quickly.
  const std::string audio = AudioBytes(300000);
  constexpr std::size_t kBeforeQuiet = 120000;
  LoopbackServer server([&](Connection& c) {
    // A ranged request comes from the second download and gets the normal answer from its range
    // start.
    if (RangeStart(c.Request()) > 0) return SendAudio(c, audio, {});
    // The header declares the full length but only 120000 bytes follow, so the download cannot
    // treat the body as complete.
    if (!c.Write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " +
                 std::to_string(audio.size()) + "\r\n\r\n" + audio.substr(0, kBeforeQuiet))) {
      return;
    }
    c.SleepFor(60s);
  });
  std::atomic<bool> cancel = false;
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  // The cancel flag stays set once progress has reported exactly the bytes sent before the pause.
  job.progress = [&](const DownloadProgress& p) { cancel = cancel || p.bytes == kBeforeQuiet; };
  job.cancelled = [&] { return cancel.load(); };
  const DownloadResult cancelled = Download(job);
  EXPECT_EQ(cancelled.outcome, DownloadOutcome::Cancelled) << cancelled.reason;
  EXPECT_EQ(server.RequestCount(), 1U);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"song.mp3.part"});
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3.part"), audio.substr(0, kBeforeQuiet));

  // Clearing both callbacks lets the second download run to the end. It must resume from byte
  // 120000, not start over.
  job.progress = nullptr;
  job.cancelled = nullptr;
  const DownloadResult resumed = Download(job);
  ASSERT_EQ(resumed.outcome, DownloadOutcome::Saved) << resumed.reason;
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
  EXPECT_EQ(server.Requests().at(1).Header("Range"), "bytes=" + std::to_string(kBeforeQuiet) + "-");
}

// Every connection is aborted, so the first try fails and the download waits firstRetryDelay (60
// seconds) before retrying. The user thread cancels after the first request arrives. The test
// finishes promptly only if the pause notices the cancel, and no second request is made.
TEST_F(DownloadTest, ACancelDuringThePauseBeforeANewTryEndsIt) {
  LoopbackServer server([](Connection& c) { c.Abort(); });
  std::atomic<bool> cancel = false;
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  job.firstRetryDelay = 60s;
  job.cancelled = [&] { return cancel.load(); };
  std::thread user([&] {
    server.WaitForRequests(1, 10s);
    cancel = true;
  });
  const DownloadResult result = Download(job);
  user.join();
  EXPECT_EQ(result.outcome, DownloadOutcome::Cancelled);
  EXPECT_EQ(server.RequestCount(), 1U);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{});
}

// With resume off, the stale part is neither asked for by Range nor kept. The saved file holds
// only the new body.
TEST_F(DownloadTest, APartIsStartedOverWithoutContinue) {
  const std::string audio = AudioBytes(50000);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {}); });
  fs::create_directories(folder_);
  WriteFile(folder_ / "song.mp3.part", "stale bytes of another song");
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  job.resume = false;
  ASSERT_EQ(Download(job).outcome, DownloadOutcome::Saved);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
  EXPECT_EQ(server.Requests().at(0).HeaderCount("Range"), 0);
}

// With ranges off, the server answers the Range with the whole body. The download must write from
// byte 0 rather than append to the 20000-byte part.
TEST_F(DownloadTest, AWholeAnswerToARangeStartsOver) {
  const std::string audio = AudioBytes(50000);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {.ranges = false}); });
  fs::create_directories(folder_);
  WriteFile(folder_ / "song.mp3.part", audio.substr(0, 20000));
  ASSERT_EQ(Download(Job(server.BaseUrl() + "/a.mp3")).outcome, DownloadOutcome::Saved);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
}

// The part already holds the full length, so the Range past its end draws a 416 whose total
// matches the part's size. The part becomes the file without a second request.
TEST_F(DownloadTest, A416OnACompletePartFinishesIt) {
  const std::string audio = AudioBytes(50000);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {}); });
  fs::create_directories(folder_);
  WriteFile(folder_ / "song.mp3.part", audio);
  ASSERT_EQ(Download(Job(server.BaseUrl() + "/a.mp3")).outcome, DownloadOutcome::Saved);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
  EXPECT_EQ(server.RequestCount(), 1U);
}

// The part is five bytes longer than the 416's total. The download discards it and fetches the
// song again, for 2 requests in all.
TEST_F(DownloadTest, A416OnAnOversizedPartStartsOver) {
  const std::string audio = AudioBytes(50000);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {}); });
  fs::create_directories(folder_);
  WriteFile(folder_ / "song.mp3.part", audio + "extra");
  ASSERT_EQ(Download(Job(server.BaseUrl() + "/a.mp3")).outcome, DownloadOutcome::Saved);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
  EXPECT_EQ(server.RequestCount(), 2U);
}

// Each transfer stops at a random point after where it started (the end
// included), by a close or, every other time, a reset.
TEST_F(DownloadTest, TransfersCutAtRandomEndByteIdentical) {
  // Each answer sends between 1 byte and everything left from its range start, so every try gains
  // at least one byte. The lock guards the shared generator and counter across answers.
  const std::string audio = AudioBytes(200000);
  std::mutex mutex;
  std::mt19937 random(20261212);
  int answered = 0;
  LoopbackServer server([&](Connection& c) {
    std::uint64_t length = 0;
    bool reset = false;
    {
      const std::lock_guard lock(mutex);
      const std::uint64_t left = audio.size() - testing::RangeStart(c.Request());
      length = std::uniform_int_distribution<std::uint64_t>(1, left)(random);
      // Every second answer ends in a reset instead of a close.
      reset = ++answered % 2 == 0;
    }
    SendAudio(c, audio, {.cut = [&](std::uint64_t) { return std::optional(length); }, .reset = reset});
  });
  // Twenty downloads with distinct titles, so none finds another's part.
  for (int i = 0; i < 20; ++i) {
    const DownloadResult result = Download(Job(server.BaseUrl() + "/a.mp3", "song " + std::to_string(i)));
    ASSERT_EQ(result.outcome, DownloadOutcome::Saved) << i << ": " << result.reason;
    EXPECT_EQ(ReadBytes(result.file), audio) << i;
  }
  // More than 40 requests, over two per download on average, shows the transfers were really cut.
  EXPECT_GT(server.RequestCount(), 40U) << "the transfers were hardly cut";
}

// The first two answers stop at 30000 bytes and ranges are off, so each retry starts from byte 0.
// The third answer is whole, for 3 requests in all.
TEST_F(DownloadTest, CutTransfersWithoutRangeSupportStartOver) {
  const std::string audio = AudioBytes(80000);
  int answered = 0;
  LoopbackServer server([&](Connection& c) {
    const bool cut = ++answered <= 2;
    SendAudio(c, audio, {.ranges = false, .cut = [cut](std::uint64_t) {
                           return cut ? std::optional<std::uint64_t>(30000) : std::nullopt;
                         }});
  });
  ASSERT_EQ(Download(Job(server.BaseUrl() + "/a.mp3")).outcome, DownloadOutcome::Saved);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
  EXPECT_EQ(server.RequestCount(), 3U);
}

// Who converts the song as it arrives follows the unfinished file: how far
// it holds the song from its start, and each transfer that writes it anew.
TEST_F(DownloadTest, TellsHowTheUnfinishedFileGrowsAndWhenATransferBeginsItAnew) {
  // beganAnew counts transfers that wrote the part from its start.
  struct Case {
    const char* name;
    bool ranges;        // the server continues a cut transfer where it broke off
    int beganAnew;      // the first transfer counts
  };
  // With ranges, one transfer begins the part and the rest continue it. Without ranges, each of
  // the three answers rewrites it.
  for (const Case& c : {Case{"continued", true, 1}, Case{"started over twice", false, 3}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    const std::string audio = AudioBytes(80000);
    int answered = 0;
    LoopbackServer server([&](Connection& connection) {
      const bool cut = ++answered <= 2;
      SendAudio(connection, audio, {.ranges = c.ranges, .cut = [cut](std::uint64_t) {
                                      return cut ? std::optional<std::uint64_t>(30000) : std::nullopt;
                                    }});
    });
    DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
    int anew = 0;
    std::uint64_t last = 0;
    bool beyondTheFile = false;
    // The written callback reports the part, the extension and the bytes held from the start, and
    // whether this transfer began the part anew.
    job.written = [&](const fs::path& part, std::string_view extension, std::uint64_t bytes, bool begun) {
      EXPECT_EQ(part, folder_ / "song.mp3.part");
      EXPECT_EQ(extension, "mp3");
      anew += begun ? 1 : 0;
      last = bytes;
      // A report must never exceed what the part already holds on disk. value_or(0) covers a part
      // that cannot be measured.
      beyondTheFile = beyondTheFile || FileSize(part).value_or(0) < bytes;
    };
    ASSERT_EQ(Download(job).outcome, DownloadOutcome::Saved);
    EXPECT_EQ(anew, c.beganAnew);
    EXPECT_EQ(last, audio.size());
    EXPECT_FALSE(beyondTheFile) << "told of bytes not yet in the file";
  }
}

// A server that ignores Range, declares the whole length and stops early
// every time: a start over that again brings no more than the file already
// holds gains nothing, so the download gives up after its retries with the
// longest start that arrived, instead of asking for ever.
struct FruitlessCase {
  // cuts[i] is how many bytes answer i sends, and the last entry repeats.
  const char* name;
  int retries;
  std::vector<std::uint64_t> cuts;  // the bytes each answer sends; the last repeats
  std::size_t requests;
  std::uint64_t kept;  // bytes in the unfinished file at the end
};

void PrintTo(const FruitlessCase& c, std::ostream* out) { *out << c.name; }

class FruitlessRestarts : public DownloadTest, public ::testing::WithParamInterface<FruitlessCase> {};

TEST_P(FruitlessRestarts, GiveUpKeepingTheLongestStart) {
  const FruitlessCase& c = GetParam();
  const std::string audio = AudioBytes(300000);
  std::atomic<std::size_t> answered{0};
  LoopbackServer server([&](Connection& connection) {
    // answered++ yields the old count, and min clamps it to the last cut, so later answers repeat
    // that cut.
    const std::size_t n = std::min(answered++, c.cuts.size() - 1);
    const std::uint64_t cut = c.cuts[n];
    SendAudio(connection, audio, {.ranges = false, .cut = [cut](std::uint64_t) { return std::optional(cut); }});
  });
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  job.retries = c.retries;
  const DownloadResult result = Download(job);
  EXPECT_EQ(result.outcome, DownloadOutcome::Failed);
  EXPECT_NE(result.reason.find("transfer cut short"), std::string::npos) << result.reason;
  EXPECT_EQ(server.RequestCount(), c.requests);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3.part"), audio.substr(0, c.kept));
}

// SameCutOneRetry: the same 98304 bytes twice gains nothing, so 2 requests.
// ShorterCutKeepsTheLonger: 50000 bytes after 98304 does not shrink the part. LongerCutGains:
// 50000 then 98304 is progress, so only the third answer, a repeat, counts against the one retry.
// SameCutThreeRetries: 4 requests.
INSTANTIATE_TEST_SUITE_P(
    Table, FruitlessRestarts,
    ::testing::Values(FruitlessCase{"SameCutOneRetry", 1, {98304}, 2, 98304},
                      FruitlessCase{"ShorterCutKeepsTheLonger", 1, {98304, 50000}, 2, 98304},
                      FruitlessCase{"LongerCutGains", 1, {50000, 98304, 98304}, 3, 98304},
                      FruitlessCase{"SameCutThreeRetries", 3, {98304}, 4, 98304}),
    [](const ::testing::TestParamInfo<FruitlessCase>& info) { return std::string(info.param.name); });

// Every connection is aborted, so no try gains a byte. With 2 retries that makes 3 requests, and
// no part remains since nothing was written.
TEST_F(DownloadTest, GivesUpAfterTheRetriesInARowThatGainNothing) {
  LoopbackServer server([](Connection& c) { c.Abort(); });
  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  job.retries = 2;
  const DownloadResult result = Download(job);
  EXPECT_EQ(result.outcome, DownloadOutcome::Failed);
  EXPECT_EQ(server.RequestCount(), 3U);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{});
}

// The final false has the body go out without a length, so the download takes everything up to the
// server's close.
TEST_F(DownloadTest, ABodyWithoutLengthEndsWhereTheServerCloses) {
  const std::string audio = AudioBytes(70000);
  LoopbackServer server([&](Connection& c) { SendResponse(c, 200, audio, {}, false); });
  ASSERT_EQ(Download(Job(server.BaseUrl() + "/a.mp3")).outcome, DownloadOutcome::Saved);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
}

// The second request goes to the redirect's target and still carries the play page as Referer.
TEST_F(DownloadTest, RedirectsAreFollowedWithTheRefererKept) {
  const std::string audio = AudioBytes(1000);
  LoopbackServer server(Routes()
                            .Redirect("/a.mp3", "/real/a.mp3")
                            .On("/real/a.mp3", [&](Connection& c) { SendAudio(c, audio, {}); })
                            .AsHandler());
  ASSERT_EQ(Download(Job(server.BaseUrl() + "/a.mp3")).outcome, DownloadOutcome::Saved);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
  EXPECT_EQ(server.Requests().at(1).Header("Referer"), kPlayPage);
}

// As page fetch has it: the address's credentials only in answer to a 401
// challenge, and the challenge's own page is not taken for the answer.
TEST_F(DownloadTest, CredentialsGoOnlyInAnswerToAChallenge) {
  const std::string audio = AudioBytes(3000);
  // A request with Authorization gets the audio; one without gets a 401 challenge carrying an HTML
  // page.
  LoopbackServer server([&](Connection& c) {
    if (c.Request().Header("Authorization")) {
      SendAudio(c, audio, {});
    } else {
      SendResponse(c, 401, "<html>log in</html>", {{"WWW-Authenticate", "Basic realm=\"songs\""}});
    }
  });
  // The credentials are put into the address right after the scheme.
  const std::string address = "http://user:secret@" + server.BaseUrl().substr(std::string("http://").size()) + "/a.mp3";
  const DownloadResult result = Download(Job(address));
  ASSERT_EQ(result.outcome, DownloadOutcome::Saved) << result.reason;
  EXPECT_EQ(ReadBytes(result.file), audio);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2U);
  // The first request carries no credentials, and the second carries the Basic form of the
  // address's own. With only two requests, the 401's page was not saved.
  EXPECT_EQ(requests[0].HeaderCount("Authorization"), 0);
  EXPECT_EQ(requests[1].Header("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
}

// The route redirects to itself. The download makes the first request plus kMaxRedirects followed
// redirects, then fails with the fixed reason.
TEST_F(DownloadTest, ARedirectLoopFailsAtOnce) {
  LoopbackServer server(Routes().Redirect("/a.mp3", "/a.mp3").AsHandler());
  const DownloadResult result = Download(Job(server.BaseUrl() + "/a.mp3"));
  EXPECT_EQ(result.outcome, DownloadOutcome::Failed);
  EXPECT_EQ(result.reason, "too many redirects");
  EXPECT_EQ(server.RequestCount(), static_cast<std::size_t>(kMaxRedirects) + 1);
}

struct KindCase {
  std::string name;
  std::string path;
  std::string contentType;
  std::string firstBytes;
  std::string fileName;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class DownloadKind : public DownloadTest, public ::testing::WithParamInterface<KindCase> {};

// firstBytes lead the body, so sniffing the content sees them.
TEST_P(DownloadKind, NamesTheExtension) {
  const std::string body = GetParam().firstBytes + AudioBytes(5000);
  LoopbackServer server([&](Connection& c) { SendAudio(c, body, {.contentType = GetParam().contentType}); });
  const DownloadResult result = Download(Job(server.BaseUrl() + GetParam().path));
  ASSERT_EQ(result.outcome, DownloadOutcome::Saved) << result.reason;
  EXPECT_EQ(result.file.filename(), GetParam().fileName);
  EXPECT_EQ(ReadBytes(result.file), body);
}

// The address's extension wins over the Content-Type, the type wins over the first bytes, and with
// none of them known the file is mp3. The ftyp row's string is built with length 12 because it
// holds NUL bytes.
INSTANTIATE_TEST_SUITE_P(
    Sources, DownloadKind,
    ::testing::Values(KindCase{"AddressFirst", "/a.wma", "audio/mp4", "", "song.wma"},
                      KindCase{"ThenContentType", "/play.php?id=1", "audio/x-m4a", "", "song.m4a"},
                      KindCase{"ThenFirstBytes", "/play.php?id=1", "application/octet-stream",
                               std::string("\0\0\0\x18" "ftypmp42", 12), "song.m4a"},
                      KindCase{"ElseMp3", "/stream", "application/octet-stream", "RIFF", "song.mp3"}));

// With overwrite off, an existing file of the name is reported as Skipped before any request goes
// out. With overwrite on, the new body replaces it.
TEST_F(DownloadTest, AnExistingFileIsKeptUnlessOverwritten) {
  const std::string audio = AudioBytes(4000);
  LoopbackServer server([&](Connection& c) { SendAudio(c, audio, {}); });
  fs::create_directories(folder_);
  WriteFile(folder_ / "song.mp3", "the user's own file");

  const DownloadResult skipped = Download(Job(server.BaseUrl() + "/a.mp3"));
  EXPECT_EQ(skipped.outcome, DownloadOutcome::Skipped);
  EXPECT_EQ(skipped.file, folder_ / "song.mp3");
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), "the user's own file");
  EXPECT_EQ(server.RequestCount(), 0U);

  DownloadJob job = Job(server.BaseUrl() + "/a.mp3");
  job.overwrite = true;
  ASSERT_EQ(Download(job).outcome, DownloadOutcome::Saved);
  EXPECT_EQ(ReadBytes(folder_ / "song.mp3"), audio);
}

// Here the wma name is known only from the answer's Content-Type. The existing file is still kept,
// and no part is left beside it.
TEST_F(DownloadTest, ANameLearntFromTheAnswerIsKeptToo) {
  LoopbackServer server([&](Connection& c) { SendAudio(c, AudioBytes(4000), {.contentType = "audio/x-ms-wma"}); });
  fs::create_directories(folder_);
  WriteFile(folder_ / "song.wma", "kept");
  EXPECT_EQ(Download(Job(server.BaseUrl() + "/play?id=1")).outcome, DownloadOutcome::Skipped);
  EXPECT_EQ(ReadBytes(folder_ / "song.wma"), "kept");
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"song.wma"});
}

// The separators in the title become '_', so the file lands directly in the folder.
TEST_F(DownloadTest, AHostileTitleStaysInTheFolder) {
  LoopbackServer server([&](Connection& c) { SendAudio(c, AudioBytes(100), {}); });
  const DownloadResult result = Download(Job(server.BaseUrl() + "/a.mp3", "../../escaped"));
  ASSERT_EQ(result.outcome, DownloadOutcome::Saved);
  EXPECT_EQ(result.file.parent_path(), folder_);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"_.._escaped.mp3"});
}

}  // namespace
}  // namespace tunelark
