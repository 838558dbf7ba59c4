// A WMA converted while it downloads: the file grows piece by piece and
// the conversion reads it front to back, header first, asking for each
// piece only once it has read everything before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "audio/arriving_conversion.h"
#include "audio/song_audio.h"
#include "made_audio.h"
#include "scratch_folder.h"

namespace tunelark {
namespace {

constexpr double kSongSeconds = 6;
constexpr std::size_t kPiece = 16 * 1024;

// The download as the reader sees it: the song's bytes, and how many of
// them have reached the unfinished file.
struct Arrival {
  std::string song;
  std::filesystem::path part;
  std::size_t written = 0;

  // Appends the next piece to the unfinished file.
  void Next() {
    const std::size_t piece = std::min(kPiece, song.size() - written);
    std::ofstream(part, std::ios::binary | std::ios::app).write(song.data() + written, static_cast<long>(piece));
    written += piece;
  }
  bool Whole() const { return written == song.size(); }
};

class ArrivingWma : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing";
    if (!FinishingAvailable()) GTEST_SKIP() << "the audio module is missing";
    std::filesystem::create_directories(folder_.Path());
    const auto made = folder_.Path() / "made.wma";
    if (auto failure = testing::RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=330:duration=6", "-c:a", "wmav2",
                                           "-b:a", "128k", made.string()})) {
      GTEST_SKIP() << "ffmpeg cannot make WMA: " << *failure;
    }
    arrival_.song = testing::ReadBytes(made);
    arrival_.part = folder_.Path() / "song.wma.part";
    std::ofstream(arrival_.part, std::ios::binary).flush();
    request_.extract = true;
    request_.format = "mp3";
  }

  testing::ScratchFolder folder_;
  Arrival arrival_;
  AudioRequest request_;
};

struct Reading {
  Arrival* arrival;
  int piecesAsked = 0;
  bool askedBeyondWhatArrived = false;
};

// A piece arrives only when the reader has read all that came before, so a
// read that needed the song's end first (a seek to an index) would find
// only what had come.
long long MoreOnRequest(void* context, long long position) {
  auto& reading = *static_cast<Reading*>(context);
  Arrival& arrival = *reading.arrival;
  const auto at = static_cast<std::size_t>(position);
  if (at > arrival.written) reading.askedBeyondWhatArrived = true;
  if (at < arrival.written) return static_cast<long long>(arrival.written - at);
  if (arrival.Whole()) return 0;
  arrival.Next();
  ++reading.piecesAsked;
  return static_cast<long long>(arrival.written - at);
}

TEST_F(ArrivingWma, IsReadFrontToBackAsItsPiecesArrive) {
  Reading reading{&arrival_};
  const auto output = folder_.Path() / "song.mp3.converting";
  const AudioOutcome outcome = FinishArrivingSong(arrival_.part, "wma", request_, output, &MoreOnRequest, &reading);
  ASSERT_EQ(outcome.outcome, AudioOutcome::Status::Done) << outcome.reason;
  EXPECT_EQ(outcome.extension, "mp3");
  EXPECT_TRUE(arrival_.Whole());
  EXPECT_FALSE(reading.askedBeyondWhatArrived);
  EXPECT_GE(reading.piecesAsked, static_cast<int>(arrival_.song.size() / kPiece));
  EXPECT_NEAR(testing::DecodedSeconds(output), kSongSeconds, 0.1);
}

TEST_F(ArrivingWma, TheConversionEndsSoonAfterTheDownload) {
  ArrivingConversion conversion(request_);
  // Pieces at a steady pace from the downloading thread, as a transfer
  // writes them.
  while (!arrival_.Whole()) {
    arrival_.Next();
    conversion.Written(arrival_.part, "wma", arrival_.written, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto converted = conversion.Complete(arrival_.written);
  ASSERT_TRUE(converted.has_value()) << "the conversion left the song to be converted once complete";
  EXPECT_EQ(converted->step.outcome, AudioOutcome::Status::Done);
  EXPECT_NEAR(testing::DecodedSeconds(converted->file), kSongSeconds, 0.1);
}

TEST_F(ArrivingWma, ATransferThatStartsOverStartsTheConversionOver) {
  ArrivingConversion conversion(request_);
  for (int piece = 0; piece < 8; ++piece) {
    arrival_.Next();
    conversion.Written(arrival_.part, "wma", arrival_.written, false);
  }
  // The file emptied and written again from its first byte.
  std::ofstream(arrival_.part, std::ios::binary | std::ios::trunc).flush();
  arrival_.written = 0;
  bool anew = true;
  while (!arrival_.Whole()) {
    arrival_.Next();
    conversion.Written(arrival_.part, "wma", arrival_.written, anew);
    anew = false;
  }
  const auto converted = conversion.Complete(arrival_.written);
  ASSERT_TRUE(converted.has_value());
  EXPECT_NEAR(testing::DecodedSeconds(converted->file), kSongSeconds, 0.1);
}

}  // namespace
}  // namespace tunelark
