// The MPEG audio frames of an MP3 file read from its bytes: where the audio
// lies between the tags, whether it is the constant bit rate, 44.1 kHz
// stereo a car stereo plays, and its level changed without decoding by the
// global gain of every granule, in MP3's steps of 1.5 dB.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

// One frame's header.
struct Mp3FrameHeader {
  int mpegVersion = 1;  // 1, 2, or 25 for MPEG 2.5
  int layer = 3;
  long bitRate = 0;     // bits a second
  int sampleRate = 0;
  bool mono = false;
  bool crc = false;     // two bytes of check follow the header
  std::size_t length = 0;  // of the whole frame, header included
};

// The header at the start of `bytes`, when it is one of a frame that can
// stand (no free format, no reserved values).
std::optional<Mp3FrameHeader> ReadMp3FrameHeader(std::string_view bytes);

// The audio of an MP3 file: the run of frames after any ID3v2 tag, ended
// by the file's end, an ID3v1 or APE tag, or anything not a frame.
struct Mp3Audio {
  std::size_t begin = 0;  // of the first frame
  std::size_t end = 0;    // past the last whole frame
  std::size_t frames = 0;
  bool constantBitRate = false;  // every frame at `bitRate`; a LAME "Info" frame is allowed, a "Xing" one is not
  long bitRate = 0;              // of the first audio frame
  int sampleRate = 0;
  bool stereo = false;
  bool layer3 = false;
};

// Nothing when no frames are found.
std::optional<Mp3Audio> ScanMp3(std::string_view file);

// Whether a car stereo plays the audio as it is: MPEG-1 Layer III, 44.1 kHz,
// two channels, constant bit rate no higher than `bitRate`.
bool FitsCarStereo(const Mp3Audio& audio, long bitRate);

// The loudness steps of MP3's global gain field, in dB.
inline constexpr double kGlobalGainStep = 1.5;

// Adds `steps` to the global gain of every granule of every channel of the
// frames in `frames` (from Mp3Audio::begin to end), held at 0 to 255. The
// frames keep their number and length; only those bits change.
void ApplyGlobalGain(std::string& frames, int steps);

}  // namespace tunelark
