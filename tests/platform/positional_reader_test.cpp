// Reads at any offset of a file that still grows: what lies there, 0 at
// the end of what is written so far, and the rest once it is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/part_file.h"
#include "platform/positional_reader.h"
#include "scratch_folder.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

using testing::ScratchFolder;

std::string Read(PositionalReader& reader, std::size_t size, std::int64_t offset) {
  std::string bytes(size, '\0');
  const long long got = reader.ReadAt(reinterpret_cast<std::uint8_t*>(bytes.data()), size, offset);
  if (got < 0) return "failed";
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

TEST(PositionalReaderTest, ReadsAtAnyOffsetWhileTheFileGrows) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch.Path());
  const std::filesystem::path file = scratch.Path() / "歌.part";
  PartFile writer;
  ASSERT_EQ(writer.Open(file, PartOpening::Emptied), std::nullopt);
  ASSERT_EQ(writer.Write("0123456789"), std::nullopt);

  PositionalReader reader;
  ASSERT_EQ(reader.Open(PathUtf8(file).c_str()), std::nullopt);
  EXPECT_EQ(Read(reader, 4, 6), "6789");
  EXPECT_EQ(Read(reader, 3, 0), "012");
  EXPECT_EQ(Read(reader, 4, 8), "89");
  EXPECT_EQ(Read(reader, 4, 10), "");
  EXPECT_EQ(Read(reader, 4, 20), "");

  ASSERT_EQ(writer.Write("abc"), std::nullopt);
  EXPECT_EQ(Read(reader, 8, 10), "abc");
}

TEST(PositionalReaderTest, AMissingFileGivesTheSystemsReason) {
  ScratchFolder scratch;
  PositionalReader reader;
  const std::optional<std::string> failure = reader.Open(PathUtf8(scratch.Path() / "missing").c_str());
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->empty());
}

}  // namespace
}  // namespace tunelark
