// What the program and its audio module agree on: the module's file, the
// C functions found in it by name once it is loaded, and the plain
// structures they fill. The module holds FFmpeg, libebur128 and TagLib, so
// that only a run that touches a song's audio or tags loads them.
#pragma once

inline constexpr char kAudioModuleName[] = "tunelark-audio.so";
inline constexpr char kInspectSongName[] = "TunelarkInspectSong";
inline constexpr char kFinishSongName[] = "TunelarkFinishSong";
inline constexpr char kWriteTitleTagName[] = "TunelarkWriteTitleTag";
inline constexpr char kMeasureLoudnessName[] = "TunelarkMeasureLoudness";
inline constexpr char kEncodeCarSongName[] = "TunelarkEncodeCarSong";

// The loudness ReplayGain 2.0 brings every song to, in LUFS.
inline constexpr double kReplayGainReference = -18.0;
// The highest true peak a normalised song may reach, in dBTP.
inline constexpr double kNormalizedPeakCeiling = -1.0;

enum AudioTreatment : int {
  kTreatInPlace = 0,  // the file keeps its audio; only measured and tagged
  kTreatRemux = 1,    // the audio packets copied into another container
  kTreatEncode = 2,   // decoded and encoded anew
};

// What the program asks of a song.
struct AudioModuleRequest {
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
struct AudioModuleReport {
  int target;              // a AudioTreatment
  char extension[16];      // the finished file's kind, without the dot
  double duration;         // seconds of audio in the finished file
  int measured;            // loudness and gain below hold figures
  double loudness;         // the song's integrated loudness as downloaded, LUFS
  double gain;             // dB: applied with normalize, else the ReplayGain track gain
  char reason[512];        // why it failed, when the function answers nonzero
};

// Both answer 0 when done, else a AudioModuleAnswer with the reason in the report.
enum AudioModuleAnswer : int {
  kAnswerDone = 0,
  kAnswerNotAudio = 1,  // the source is not playable audio
  kAnswerFailed = 2,    // the output could not be made or tagged
  kAnswerWholeFile = 3,  // an arriving source is finished only once complete
};

// A song converted while it arrives goes through TunelarkFinishSong too,
// with `moreBytes` set.

// int TunelarkInspectSong(const AudioModuleRequest*, AudioModuleReport*): what
// finishing the source would do, and the extension of the result.
using InspectSongFunction = int (*)(const AudioModuleRequest*, AudioModuleReport*);
// int TunelarkFinishSong(const AudioModuleRequest*, AudioModuleReport*): does it. In
// place, the source itself is measured and tagged; otherwise the result is
// written to `output`, which the caller renames once it is complete.
using FinishSongFunction = int (*)(const AudioModuleRequest*, AudioModuleReport*);

enum TitleTagAnswer : int {
  kTitleTagWritten = 0,     // or the kind has no title tag: the file is left as it is
  kTitleTagUnreadable = 1,  // not a file of the kind the extension names
  kTitleTagUnwritable = 2,
};

// int TunelarkWriteTitleTag(const char* path, const char* extension, const
// char* utf8Title): a TitleTagAnswer.
using WriteTitleTagFunction = int (*)(const char* path, const char* extension, const char* utf8Title);

// The car stick's export: a song for a car stereo is a constant bit rate
// MP3 at 44.1 kHz in stereo, brought to a loudness, with ID3v2.3 tags.

// What the song's loudness is, before anything is changed.
struct LoudnessReport {
  int measured;      // loudness holds a figure (silence has none)
  double loudness;   // integrated, LUFS
  double truePeak;   // a linear factor of full scale
  double duration;   // seconds
  char reason[512];  // why it failed, when the function answers nonzero
};

// int TunelarkMeasureLoudness(const char* source, LoudnessReport*): an
// AudioModuleAnswer.
using MeasureLoudnessFunction = int (*)(const char* source, LoudnessReport*);

struct CarSongRequest {
  const char* source;
  const char* output;      // written whole; the caller renames it once complete
  long bitRate;            // bits a second
  int normalize;           // bring the song to `loudnessTarget`, true peak at most the ceiling
  double loudnessTarget;   // LUFS
  int (*progress)(void* context, double share);  // as in AudioModuleRequest; may be null
  void* progressContext;
};

// int TunelarkEncodeCarSong(const CarSongRequest*, AudioModuleReport*): an
// AudioModuleAnswer; the report's loudness and gain hold what was measured
// and applied.
using EncodeCarSongFunction = int (*)(const CarSongRequest*, AudioModuleReport*);
