// What tunelark-cli and its finishing module agree on: the module's file,
// the C functions found in it by name once it is loaded, and the plain
// structures they fill. The module holds FFmpeg, libebur128 and TagLib, so
// that only a run that finishes songs loads them.
#pragma once

inline constexpr char kFinishModuleName[] = "tunelark-finish.so";
inline constexpr char kInspectFunction[] = "TunelarkInspectSong";
inline constexpr char kFinishFunction[] = "TunelarkFinishSong";

// The loudness ReplayGain 2.0 brings every song to, in LUFS.
inline constexpr double kReplayGainReference = -18.0;
// The highest true peak a normalised song may reach, in dBTP.
inline constexpr double kNormalizedPeakCeiling = -1.0;

enum FinishTarget : int {
  kFinishInPlace = 0,  // the file keeps its audio; only measured and tagged
  kFinishRemux = 1,    // the audio packets copied into another container
  kFinishEncode = 2,   // decoded and encoded anew
};

// What the program asks of a song.
struct FinishRequest {
  const char* source;     // the downloaded file
  const char* extension;  // the kind its name gives it, without the dot
  const char* format;     // "mp3", "m4a", "opus", "flac", "wav", "best", or "" (no conversion)
  int vbrLevel;           // 0 (best) to 10, used when bitRate is 0
  long bitRate;           // bits a second, or 0
  int replayGain;         // write the ReplayGain tags
  int normalize;          // apply the gain to the audio (forces an encode)
  const char* output;     // where the converted song goes; used only by TunelarkFinishSong
  // Called now and then by TunelarkFinishSong with the share of the work
  // done, 0 to 1; answering nonzero stops it, which then fails. May be null.
  int (*progress)(void* context, double share);
  void* progressContext;
  // A source still arriving, read as it grows: asked before each read with
  // the reader's position, it waits for bytes beyond it and answers how
  // many there are, 0 once the whole song is there and read, or -1 to give
  // up (the transfer starts over or fails). Null for a complete file.
  long long (*moreBytes)(void* context, long long position);
  void* moreBytesContext;
};

// What the module found or made. Texts are NUL-terminated UTF-8.
struct FinishReport {
  int target;              // a FinishTarget
  char extension[16];      // the finished file's kind, without the dot
  double duration;         // seconds of audio in the finished file
  int measured;            // loudness and gain below hold figures
  double loudness;         // the song's integrated loudness as downloaded, LUFS
  double gain;             // dB: applied with normalize, else the ReplayGain track gain
  char reason[512];        // why it failed, when the function answers nonzero
};

// Both answer 0 when done, else a FinishAnswer with the reason in the report.
enum FinishAnswer : int {
  kFinishDone = 0,
  kFinishNotAudio = 1,  // the source is not playable audio
  kFinishFailed = 2,    // the output could not be made or tagged
  kFinishWholeFile = 3,  // an arriving source is finished only once complete
};

// int TunelarkInspectSong(const FinishRequest*, FinishReport*): what
// finishing the source would do, and the extension of the result.
using InspectSongFunction = int (*)(const FinishRequest*, FinishReport*);
// int TunelarkFinishSong(const FinishRequest*, FinishReport*): does it. In
// place, the source itself is measured and tagged; otherwise the result is
// written to `output`, which the caller renames once it is complete.
using FinishSongFunction = int (*)(const FinishRequest*, FinishReport*);
