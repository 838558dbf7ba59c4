/*
 * Both entry points open the song with AudioSource and hand it to the shared MeasureSong and
 * EncodeSong steps. The encode path can read the song twice, first to measure and then to encode,
 * so it tells the source the number of passes before the first read. `notAudio` starts true and is
 * cleared only after the song has been read through, so an early return puts the fault on the
 * song. A failing encode passes on EncodeSong's own verdict instead.
 */
#include "audio/module/car_song.h"

#include "audio/module/audio_encoder.h"
#include "audio/module/audio_source.h"
#include "audio/module/loudness_meter.h"
#include "audio/module/output_kind.h"
#include "audio/module/song_measure.h"

namespace tunelark::audio {
namespace {

// Every car MP3 is resampled to this rate and channel count, whatever the source has; they are the
// last two fields of EncodeSettings below.
constexpr int kCarSampleRate = 44100;
constexpr int kCarChannels = 2;

}  // namespace

Failure MeasureCarLoudness(const char* path, CarLoudness& measured, bool& notAudio) {
  notAudio = true;
  AudioSource source;
  if (auto failure = source.Open(path)) return failure;
  LoudnessMeter meter;
  if (auto failure = MeasureSong(source, meter, true)) return failure;
  measured.loudness = meter.Loudness();
  measured.truePeak = meter.Peak();
  // Seconds are the decoded sample count over the decoder's rate, e.g. 13,230,000 samples at 44100
  // Hz give 300 s.
  measured.seconds = static_cast<double>(source.DecodedSamples()) / source.Decoder()->sample_rate;
  notAudio = false;
  return std::nullopt;
}

Failure EncodeCarSong(const CarSongRequest& request, AudioModuleReport& report, bool& notAudio) {
  notAudio = true;
  AudioSource source;
  if (auto failure = source.Open(request.source)) return failure;
  // Read once to measure when normalising, once to encode.
  source.TellProgress(request.progress, request.progressContext, request.normalize != 0 ? 2 : 1);
  EncodeSettings settings{KindNamed("mp3"), 0, request.bitRate, 0.0, kCarSampleRate, kCarChannels};
  if (request.normalize != 0) {
    LoudnessMeter before;
    if (auto failure = MeasureSong(source, before, true)) return failure;
    // A silent song has no loudness, so the gain stays at the settings' 0.0 and the report is not
    // marked as measured.
    if (const auto loudness = before.Loudness()) {
      settings.gainDb = NormalizingGainTo(request.loudnessTarget, *loudness, before.Peak());
      report.measured = 1;
      report.loudness = *loudness;
      report.gain = settings.gainDb;
    }
  }
  bool sourceFault = false;
  // EncodeSong reports through sourceFault whether its failure lay with the song or with the
  // output, and notAudio takes that verdict.
  if (auto failure = EncodeSong(source, request.output, settings, nullptr, report.duration, sourceFault)) {
    notAudio = sourceFault;
    return failure;
  }
  notAudio = false;
  report.target = kTreatEncode;
  // The extension goes byte by byte, with its terminator, into the report's fixed character
  // buffer.
  report.extension[0] = 'm';
  report.extension[1] = 'p';
  report.extension[2] = '3';
  report.extension[3] = '\0';
  return std::nullopt;
}

}  // namespace tunelark::audio
