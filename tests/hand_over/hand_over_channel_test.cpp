// The channel and the listening on either platform: one owner at a time,
// the addresses and the answer across, a stranger's bytes refused and
// logged while the listening goes on, and starts as separate processes,
// the first killed outright.
#include <mutex>

#include <gtest/gtest.h>

#include "hand_over/hand_over.h"
#include "probe.h"
#include "scratch_folder.h"

namespace tunelark::hand_over {
namespace {

using namespace std::chrono_literals;

class HandOverChannel : public ::testing::Test {
 protected:
  HandOverChannel() { std::filesystem::create_directories(scratch_.Path()); }
  std::string Place() const { return TestPlace(scratch_.Path()); }

  testing::ScratchFolder scratch_;
};

// What a listener was handed and what it logged, read from the test's thread.
class Recorded {
 public:
  Receiver Receive() {
    return [this](const Request& request) {
      std::lock_guard lock(mutex_);
      for (const std::string& address : request.addresses) addresses_.push_back(address);
      return Answer{true, request.addresses.size(), 1, {}};
    };
  }
  Log Logger() {
    return [this](std::string_view line) {
      std::lock_guard lock(mutex_);
      log_.emplace_back(line);
    };
  }
  std::vector<std::string> Addresses() {
    std::lock_guard lock(mutex_);
    return addresses_;
  }
  std::vector<std::string> LogLines() {
    std::lock_guard lock(mutex_);
    return log_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> addresses_;
  std::vector<std::string> log_;
};

TEST_F(HandOverChannel, OneOwnerAtATimeAndTheAddressesGoAcross) {
  Claim first = ClaimChannel(Place());
  ASSERT_EQ(first.state, ClaimState::Owned) << first.failure;
  EXPECT_EQ(ClaimChannel(Place()).state, ClaimState::Taken);

  Recorded recorded;
  {
    const Listener listener(std::move(first.owner), recorded.Receive(), recorded.Logger());
    const Answer answer = HandOver(Place(), {"http://a.com/1", "ftp://b.com/2", "https://c.com/3"}, 1s);
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(answer.added, 2u);
    EXPECT_EQ(answer.skipped, 1u);  // the receiver's own; the ftp one was left out before sending
  }
  EXPECT_EQ(recorded.Addresses(), (std::vector<std::string>{"http://a.com/1", "https://c.com/3"}));
  // The listener gone with its claim, the next start owns the channel.
  EXPECT_EQ(ClaimChannel(Place()).state, ClaimState::Owned);
}

TEST_F(HandOverChannel, AStrangersBytesAreRefusedAndLoggedAndTheListeningGoesOn) {
  Claim claim = ClaimChannel(Place());
  ASSERT_EQ(claim.state, ClaimState::Owned) << claim.failure;
  Recorded recorded;
  const Listener listener(std::move(claim.owner), recorded.Receive(), recorded.Logger());
  const std::string sends[] = {
      Frame("GET / HTTP/1.1\r\n\r\n"),
      std::string("\x01\x00\x10\x00", 4),  // 1 MiB and one byte
      std::string("\xff\xff\xff\xff", 4),
      std::string("\x10\x00\x00\x00http", 8),  // shorter than its length
      std::string("\x01", 1),
  };
  for (const std::string& bytes : sends) {
    std::unique_ptr<Connection> peer = Connect(Place());
    ASSERT_TRUE(peer);
    ASSERT_TRUE(peer->WriteAll(bytes));
    if (bytes.size() < 4 || bytes.size() == 8) peer.reset();  // hang up mid-message
    else {
      unsigned char header[kFrameHeaderBytes];
      ASSERT_TRUE(peer->ReadExactly(reinterpret_cast<char*>(header), 4));
      std::string body(FrameLength(header), '\0');
      ASSERT_TRUE(peer->ReadExactly(body.data(), body.size()));
      EXPECT_FALSE(ParseAnswer(body).ok);
    }
  }
  const Answer answer = HandOver(Place(), {"http://a.com/after"}, 1s);
  EXPECT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(recorded.Addresses(), std::vector<std::string>{"http://a.com/after"});
  const std::vector<std::string> log = recorded.LogLines();
  ASSERT_EQ(log.size(), std::size(sends));
  EXPECT_NE(log[0].find("not a hand-over message"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("too large"), std::string::npos) << log[1];
}

TEST_F(HandOverChannel, NoOneListeningIsSaidNotWaitedOnForever) {
  const auto before = std::chrono::steady_clock::now();
  const Answer answer = HandOver(Place(), {"http://a.com/"}, 200ms);
  EXPECT_FALSE(answer.ok);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

TEST_F(HandOverChannel, ALaterStartHandsOverAndOneAfterAKillTakesOver) {
  Probe first(Place(), {"http://a.com/first"});
  ASSERT_EQ(first.Line(), "running");
  EXPECT_EQ(first.Line(), "http://a.com/first");

  Probe second(Place(), {"http://a.com/second", "https://a.com/third"});
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(first.Line(), "http://a.com/second");
  EXPECT_EQ(first.Line(), "https://a.com/third");
  Probe bare(Place(), {});
  EXPECT_EQ(bare.Wait(), 0);
  EXPECT_EQ(first.Line(), "front");

  first.Kill();  // no chance to tidy the socket, the lock or the pipe away
  Probe third(Place(), {"http://a.com/after-kill"});
  ASSERT_EQ(third.Line(), "running");
  EXPECT_EQ(third.Line(), "http://a.com/after-kill");
  Probe fourth(Place(), {"http://a.com/fourth"});
  EXPECT_EQ(fourth.Wait(), 0);
  EXPECT_EQ(third.Line(), "http://a.com/fourth");
}

}  // namespace
}  // namespace tunelark::hand_over
