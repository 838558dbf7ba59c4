// The hand-over's bodies: which addresses a request keeps, and that a body
// of another kind is refused with its reason.
#include <gtest/gtest.h>

#include "hand_over/hand_over_message.h"

namespace tunelark::hand_over {
namespace {

// Only http and https count, with the scheme in any case, and something must follow "//". A space
// or control byte anywhere rejects the address, and so does an empty string.
TEST(HandOverMessage, KeepsOnlyWebAddresses) {
  struct Case {
    const char* address;
    bool web;
  } const cases[] = {
      {"http://www.92cc.com/dance/1.html", true},
      {"HTTPS://Example.com/", true},
      {"http://", false},
      {"ftp://example.com/a.mp3", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"http://a.com/x y", false},
      {"http://a.com/\x01", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

// RequestBody already drops the mailto address before anything is sent.
TEST(HandOverMessage, RequestRoundTripLeavesOutWhatIsNoWebAddress) {
  std::string why;
  const auto request = ParseRequest(RequestBody({"http://a.com/1", "mailto:x@y", "https://b.com/2"}), why);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->addresses, (std::vector<std::string>{"http://a.com/1", "https://b.com/2"}));
  // A stranger's body that names other lines counts them as refused.
  const auto written = ParseRequest("tunelark hand-over 1\nhttp://a.com/\r\nfile:///x\n\nnot an address", why);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->addresses, std::vector<std::string>{"http://a.com/"});
  EXPECT_EQ(written->refused, 2u);
}

// Four bodies are refused: an empty one, an HTTP request, a version 2 header, and a body one
// header line longer than kMaxBodyBytes. Each must also set a non-empty reason.
TEST(HandOverMessage, RefusesBodiesOfAnotherKind) {
  const std::string tooLarge = "tunelark hand-over 1\n" + std::string(kMaxBodyBytes, 'a');
  for (const std::string& body : {std::string(), std::string("GET / HTTP/1.1\r\n"),
                                  std::string("tunelark hand-over 2\nhttp://a.com/"), tooLarge}) {
    std::string why;
    EXPECT_FALSE(ParseRequest(body, why)) << body.substr(0, 40);
    EXPECT_FALSE(why.empty());
  }
}

TEST(HandOverMessage, AnswersRoundTripAndGarbleIsNotOk) {
  const Answer ok = ParseAnswer(AnswerBody({true, 3, 2, {}}));
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.added, 3u);
  EXPECT_EQ(ok.skipped, 2u);
  const Answer refused = ParseAnswer(AnswerBody({false, 0, 0, "message too large"}));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "message too large");
  // Each garbled answer is missing its counts, has a count that is not a number, has too many
  // counts, or has the wrong first word, and none may read as ok.
  for (const char* garble : {"", "ok", "ok 1", "ok x 2", "ok 1 2 3", "yes"}) {
    EXPECT_FALSE(ParseAnswer(garble).ok) << garble;
  }
}

// A body of 0x010203 bytes (66051) puts its lowest byte, 0x03, first in the header, which shows
// the length is little-endian; FrameLength must read the same four bytes back as 0x010203.
TEST(HandOverMessage, FrameLengthIsLittleEndian) {
  const std::string frame = Frame(std::string(0x010203, 'x'));
  unsigned char header[kFrameHeaderBytes];
  std::copy(frame.begin(), frame.begin() + 4, header);
  EXPECT_EQ(header[0], 0x03);
  EXPECT_EQ(FrameLength(header), 0x010203u);
}

}  // namespace
}  // namespace tunelark::hand_over
