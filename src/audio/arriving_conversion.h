// A song converted on a thread of its own while its download is still
// arriving, so that the converted file is ready soon after the last byte.
// A transfer that starts the file over starts the conversion over; a
// download that fails or is cancelled leaves nothing of it behind.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "audio/audio_request.h"
#include "audio/song_audio.h"

namespace tunelark {

class ArrivingConversion {
 public:
  explicit ArrivingConversion(const AudioRequest& settings) : settings_(settings) {}
  // Stops the conversion and removes what it wrote, unless the song took
  // it under its own name meanwhile.
  ~ArrivingConversion();
  ArrivingConversion(const ArrivingConversion&) = delete;
  ArrivingConversion& operator=(const ArrivingConversion&) = delete;

  // Whether converting while the bytes arrive can help with `settings`:
  // the normalising gain needs the whole song measured first.
  static bool Worthwhile(const AudioRequest& settings);

  // From the downloading thread: the unfinished file at `part` holds
  // `bytes` in a row from its start; `anew` when a transfer began writing
  // it again from its first byte.
  void Written(const std::filesystem::path& part, std::string_view extension, std::uint64_t bytes, bool anew);

  // The download is complete at `bytes`: waits for the conversion. The
  // converted file and what finishing made of it when it succeeded on this
  // very file; nothing leaves the conversion to be done now.
  struct Converted {
    std::filesystem::path file;
    AudioOutcome step;
  };
  std::optional<Converted> Complete(std::uint64_t bytes);

 private:
  void Run();
  void Stop();
  static long long More(void* context, long long position);

  const AudioRequest& settings_;
  std::filesystem::path part_;
  std::string extension_;
  std::filesystem::path output_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t bytes_ = 0;
  std::uint64_t generation_ = 0;  // counts the transfers that began the file anew
  std::uint64_t running_ = 0;     // the generation the conversion under way reads
  bool complete_ = false;
  bool abandoned_ = false;
  std::optional<AudioOutcome> result_;
  std::uint64_t resultGeneration_ = 0;
};

}  // namespace tunelark
