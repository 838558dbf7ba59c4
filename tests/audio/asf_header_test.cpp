// The ASF header's facts that FFmpeg does not pass on, read from header
// bytes built here: the play length less the preroll, and protection.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "audio/module/asf_header.h"

namespace tunelark::audio {
namespace {

const std::string kHeaderGuid{"\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};
const std::string kFilePropertiesGuid{"\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16};
const std::string kEncryptionGuid{"\xFB\xB3\x11\x22\x23\xBD\xD2\x11\xB4\xB7\x00\xA0\xC9\x55\xFC\x6E", 16};

std::string Little(std::uint64_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xFF);
  return text;
}

std::string Object(const std::string& guid, std::string body) {
  return guid + Little(24 + body.size(), 8) + body;
}

// The file properties object: play duration in 100 ns, preroll in ms.
std::string FileProperties(double playSeconds, std::uint64_t prerollMs) {
  std::string body(80, '\0');
  body.replace(64 - 24, 8, Little(static_cast<std::uint64_t>(playSeconds * 1e7), 8));
  body.replace(80 - 24, 8, Little(prerollMs, 8));
  return Object(kFilePropertiesGuid, body);
}

std::string Header(const std::string& objects) {
  return kHeaderGuid + Little(30 + objects.size(), 8) + Little(2, 4) + std::string("\x01\x02", 2) + objects;
}

TEST(AsfHeader, ReadsThePlayLengthLessThePreroll) {
  const std::string header = Header(FileProperties(183.5, 3100));
  const auto facts = ReadAsfHeader(header + "packets follow");
  ASSERT_TRUE(facts.has_value());
  EXPECT_FALSE(facts->isProtected);
  ASSERT_TRUE(facts->playSeconds.has_value());
  EXPECT_NEAR(*facts->playSeconds, 180.4, 1e-6);
  EXPECT_EQ(AsfHeaderSize(header), header.size());
}

TEST(AsfHeader, TellsAProtectedSong) {
  const auto facts = ReadAsfHeader(Header(Object(kEncryptionGuid, "licence") + FileProperties(60, 0)));
  ASSERT_TRUE(facts.has_value());
  EXPECT_TRUE(facts->isProtected);
}

TEST(AsfHeader, OtherBytesAndCutHeaders) {
  EXPECT_FALSE(ReadAsfHeader("ID3\x03 an MP3 file opens so").has_value());
  EXPECT_EQ(AsfHeaderSize("ID3\x03 an MP3 file opens so, and on"), 0u);
  const std::string whole = Header(FileProperties(60, 0));
  // Cut inside the file properties: an ASF file whose length is not known.
  const auto cut = ReadAsfHeader(whole.substr(0, 60));
  ASSERT_TRUE(cut.has_value());
  EXPECT_FALSE(cut->playSeconds.has_value());
  // The size comes from the first bytes alone.
  EXPECT_EQ(AsfHeaderSize(whole.substr(0, kAsfHeadBytes)), whole.size());
}

}  // namespace
}  // namespace tunelark::audio
