#include "net/transfer.h"

#include <utility>

#include "net/redirect_policy.h"
#include "net/wire_address.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

// Stands between one hop and the caller's receiver: counts the body, so a
// response that ends short of its declared length is known as cut short
// whichever client carried it, and holds back the head and body of a
// redirect from a receiver that wants only the final response.
class HopWatch final : public ResponseReceiver {
 public:
  HopWatch(ResponseReceiver& receiver, bool redirectsToReceiver)
      : receiver_(receiver), redirectsToReceiver_(redirectsToReceiver) {}

  void HopStarts() override { receiver_.HopStarts(); }

  bool Head(const ResponseHead& head) override {
    head_ = head;
    headSeen_ = true;
    held_ = !redirectsToReceiver_ && IsFollowedRedirectStatus(head.status) && head.hasLocation;
    if (held_) return true;
    return Pass(receiver_.Head(head));
  }

  bool Body(std::string_view bytes) override {
    received_ += bytes.size();
    if (held_) return true;
    return Pass(receiver_.Body(bytes));
  }

  bool KeepGoing() override { return Pass(receiver_.KeepGoing()); }

  // A held-back redirect that is not followed after all is the final
  // response; its body was passed over.
  bool Release() { return Pass(receiver_.Head(head_)); }

  bool Held() const { return held_; }
  bool StoppedByReceiver() const { return stopped_; }

  // The body ended before the length the response declared, as a server
  // that closes early leaves it.
  bool CutShort() const {
    const bool bodiless = head_.status < 200 || head_.status == 204 || head_.status == 304;
    return headSeen_ && !bodiless && head_.contentLength.declared && received_ < *head_.contentLength.declared;
  }

 private:
  bool Pass(bool keepGoing) {
    if (!keepGoing) stopped_ = true;
    return keepGoing;
  }

  ResponseReceiver& receiver_;
  const bool redirectsToReceiver_;
  ResponseHead head_;
  bool headSeen_ = false;
  bool held_ = false;
  bool stopped_ = false;
  std::uint64_t received_ = 0;
};

// Where a redirect response leads, when it is one that is followed.
std::optional<AddressParts> FollowedTarget(const HopEnd& end) {
  if (!IsFollowedRedirectStatus(end.status) || !end.location) return std::nullopt;
  std::optional<AddressParts> next = SplitAddress(CanonicalizeAddress(CutFragment(*end.location)));
  if (!next || !IsFetchedScheme(next->scheme)) return std::nullopt;
  return next;
}

std::optional<Credentials> CredentialsFor(const AddressParts& hop, const AddressParts& origin) {
  if (!SameOrigin(hop, origin) || (origin.userName.empty() && origin.password.empty())) return std::nullopt;
  return Credentials{origin.userName, origin.password};
}

}  // namespace

TransferEnd Transfer(HttpClientRoot& root, const TransferRequest& request, ResponseReceiver& receiver) {
  HopRequest hop{.address = request.address,
                 .credentials = CredentialsFor(request.address, request.address),
                 .referer = request.referer,
                 .rangeFrom = request.rangeFrom,
                 .piece = request.piece,
                 .piecesByLength = request.piecesByLength};
  for (int redirects = 0;; ++redirects) {
    HopWatch watch(receiver, request.redirectsToReceiver);
    const HopEnd end = MakeHop(root, hop, watch);
    if (watch.StoppedByReceiver()) return {end.status, std::nullopt, true, false};
    std::optional<AddressParts> next = FollowedTarget(end);
    if (!next) {
      if (end.failure) return {end.status, end.failure, false, end.lasting};
      if (watch.Held() && !watch.Release()) return {end.status, std::nullopt, true, false};
      if (watch.CutShort()) return {end.status, std::string(reasons::kTransferCutShort.english), false, false};
      return {end.status, std::nullopt, false, false};
    }
    if (redirects == kMaxRedirects) return {end.status, std::string(reasons::kTooManyRedirects.english), false, true};
    hop.credentials = CredentialsFor(*next, request.address);
    hop.address = std::move(*next);
  }
}

}  // namespace tunelark
