#include "net/content_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tunelark {
namespace {

// The two readings of one value differ on purpose: the piece size takes the
// leading number as the Windows client does, the declared length only a
// value that is a length and nothing else.
struct LengthCase {
  std::optional<std::string> value;  // nothing: the response has no header
  std::optional<std::uint64_t> declared;
  std::size_t piece;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  // Escaped, so that a case's CR or tab never reaches a test's name raw.
  *os << (c.value ? ::testing::PrintToString(*c.value) : std::string("no header"));
}

class ContentLengthReading : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ContentLengthReading, GivesTheDeclaredLengthAndThePieceSize) {
  const LengthCase& c = GetParam();
  std::optional<std::string_view> value;
  if (c.value) value = *c.value;
  ContentLength length = ReadContentLength(value);
  EXPECT_EQ(length.declared, c.declared);
  EXPECT_EQ(length.pieceSize, c.piece);
}

constexpr std::nullopt_t kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Table, ContentLengthReading,
    ::testing::Values(
        LengthCase{kNone, kNone, 10240}, LengthCase{"", kNone, 10240}, LengthCase{" ", kNone, 10240},
        LengthCase{"0", 0, 10240}, LengthCase{"1", 1, 2}, LengthCase{"500", 500, 501},
        LengthCase{"102398", 102398, 102399}, LengthCase{"102399", 102399, 102400},
        LengthCase{"102400", 102400, 102400}, LengthCase{"5000000", 5000000, 102400},
        LengthCase{" 123 \r\n", 123, 124}, LengthCase{"  \t500", 500, 501},
        LengthCase{"-5", kNone, 10240}, LengthCase{"-0", kNone, 10240}, LengthCase{"-1", kNone, 10240},
        LengthCase{"+500", kNone, 501}, LengthCase{"+1", kNone, 2}, LengthCase{"500abc", kNone, 501},
        LengthCase{"12a", kNone, 13}, LengthCase{"12 34", kNone, 13}, LengthCase{"1 2", kNone, 2},
        LengthCase{"abc", kNone, 10240}, LengthCase{"0x10", kNone, 10240}, LengthCase{"+-5", kNone, 10240},
        LengthCase{" - 5", kNone, 10240},
        LengthCase{"18446744073709551615", 18446744073709551615u, 102400},
        LengthCase{"18446744073709551616", kNone, 102400},
        LengthCase{"99999999999999999999", kNone, 102400},
        // 31 bytes fit the field with its terminator, 32 do not.
        LengthCase{std::string(28, ' ') + "500", 500, 501},
        LengthCase{std::string(29, ' ') + "500", 500, 10240},
        LengthCase{std::string(31, '9'), kNone, 102400}, LengthCase{std::string(32, '9'), kNone, 10240}));

}  // namespace
}  // namespace tunelark
