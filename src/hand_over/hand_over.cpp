// The start's choice and the listening, the same on every platform over the
// channel's platform half. Whatever connects is read as a stranger's bytes:
// a length past the limit is refused before its body is read.
#include "hand_over/hand_over.h"

#include <cstdio>

namespace tunelark::hand_over {
namespace {

// An answer is a few words; anything longer is no answer of ours.
constexpr std::size_t kMaxAnswerBytes = 4096;
constexpr auto kRetryPause = std::chrono::milliseconds(50);
// A program that holds the claim may still be building its windows.
constexpr auto kStartPatience = std::chrono::seconds(10);

// A frame's body, or nothing (with why) when the frame is cut short or
// longer than `limit`.
std::optional<std::string> ReadFrame(Connection& peer, std::size_t limit, std::string& why) {
  unsigned char header[kFrameHeaderBytes];
  if (!peer.ReadExactly(reinterpret_cast<char*>(header), sizeof header)) {
    why = "no length";
    return std::nullopt;
  }
  const std::uint32_t length = FrameLength(header);
  if (length > limit) {
    why = "message too large (" + std::to_string(length) + " bytes)";
    return std::nullopt;
  }
  std::string body(length, '\0');
  if (length > 0 && !peer.ReadExactly(body.data(), length)) {
    why = "message shorter than its length";
    return std::nullopt;
  }
  return body;
}

Answer Refusal(std::string error) {
  Answer answer;
  answer.error = std::move(error);
  return answer;
}

}  // namespace

void LogToStandardError(std::string_view line) {
  std::fprintf(stderr, "tunelark: %.*s\n", static_cast<int>(line.size()), line.data());
}

namespace {

Answer Exchange(Connection& peer, const std::vector<std::string>& addresses) {
  if (!peer.WriteAll(Frame(RequestBody(addresses)))) return Refusal("the running program did not take the addresses");
  std::string why;
  const std::optional<std::string> body = ReadFrame(peer, kMaxAnswerBytes, why);
  if (!body) return Refusal("the running program's answer: " + why);
  return ParseAnswer(*body);
}

}  // namespace

std::optional<Answer> TryHandOver(const std::string& place, const std::vector<std::string>& addresses) {
  const std::unique_ptr<Connection> peer = Connect(place);
  if (!peer) return std::nullopt;
  return Exchange(*peer, addresses);
}

Answer HandOver(const std::string& place, const std::vector<std::string>& addresses,
                std::chrono::milliseconds patience) {
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  std::unique_ptr<Connection> peer = Connect(place);
  while (!peer && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(kRetryPause);
    peer = Connect(place);
  }
  if (!peer) return Refusal("the running program does not answer");
  return Exchange(*peer, addresses);
}

Start ClaimOrHandOver(const std::string& place, const std::vector<std::string>& addresses) {
  Claim claim = ClaimChannel(place);
  Start start;
  switch (claim.state) {
    case ClaimState::Owned:
      start.owner = std::move(claim.owner);
      break;
    case ClaimState::Failed:
      start.note = "runs without hand-over: " + claim.failure;
      break;
    case ClaimState::Taken: {
      start.run = false;
      const Answer answer = HandOver(place, addresses, kStartPatience);
      start.exitCode = answer.ok ? 0 : 1;
      if (!answer.ok) start.note = answer.error;
      break;
    }
  }
  return start;
}

Listener::Listener(std::unique_ptr<ChannelOwner> owner, Receiver receive, Log log)
    : owner_(std::move(owner)), receive_(std::move(receive)), log_(std::move(log)) {
  if (owner_) thread_ = std::thread([this] { Run(); });
}

Listener::~Listener() {
  if (!owner_) return;
  owner_->Stop();
  thread_.join();
}

void Listener::Run() {
  while (std::unique_ptr<Connection> peer = owner_->Accept()) Serve(*peer);
}

void Listener::Serve(Connection& peer) {
  std::string why;
  const std::optional<std::string> body = ReadFrame(peer, kMaxBodyBytes, why);
  if (!body) {
    log_("hand-over refused: " + why);
    // A peer that sent more than we read gets no answer it could wait on;
    // one that sent a wrong length is told.
    peer.WriteAll(Frame(AnswerBody(Refusal(why))));
    return;
  }
  const std::optional<Request> request = ParseRequest(*body, why);
  if (!request) {
    log_("hand-over refused: " + why);
    peer.WriteAll(Frame(AnswerBody(Refusal(why))));
    return;
  }
  Answer answer = receive_(*request);
  if (answer.ok) answer.skipped += request->refused;
  peer.WriteAll(Frame(AnswerBody(answer)));
}

}  // namespace tunelark::hand_over
