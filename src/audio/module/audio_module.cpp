// The audio module's entry points: what finishing a song would make of
// it, doing it (on a complete song or one still arriving), and the title
// tag. Nothing may unwind into the program that loaded the module, so
// every failure comes back as a reason or an answer.
#include "audio/module/audio_module_interface.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "audio/module/arriving_file.h"
#include "audio/module/asf_header.h"
#include "audio/module/audio_encoder.h"
#include "audio/module/audio_source.h"
#include "audio/module/car_song.h"
#include "audio/module/file_tags.h"
#include "audio/module/loudness_meter.h"
#include "audio/module/mp4_layout.h"
#include "audio/module/output_kind.h"
#include "audio/module/song_measure.h"
#include "audio/module/stream_copy.h"

// Only the entry points leave the module: a DLL names them in its export
// table (else mingw's linker would export every symbol of FFmpeg and
// TagLib), a shared object keeps them visible while all else is hidden.
#ifdef _WIN32
#define TUNELARK_MODULE_EXPORT __declspec(dllexport)
#else
#define TUNELARK_MODULE_EXPORT __attribute__((visibility("default")))
#endif

namespace tunelark::audio {
namespace {

struct Plan {
  AudioTreatment target = kTreatInPlace;
  const OutputKind* kind = nullptr;  // the kind written, unless in place
  std::string extension;
};

// Audio already in the asked codec is never encoded again: in a file of
// its own kind it stays as it is, in another container it is copied over.
// Only the normalising gain, which changes the samples, needs an encode.
Plan PlanOf(const AudioSource& source, const AudioModuleRequest& request) {
  const std::string_view format = request.format;
  const std::string_view extension = request.extension;
  if (format.empty()) return {kTreatInPlace, nullptr, std::string(extension)};
  const OutputKind* kind = format == "best" ? KindOfCodec(source.CodecId()) : KindNamed(format);
  // A codec with no kind of its own (WMA) keeps its file, unless the gain
  // must go into the samples: then it becomes MP3, the default format.
  if (kind == nullptr && request.normalize != 0) kind = KindNamed("mp3");
  if (kind == nullptr) return {kTreatInPlace, nullptr, std::string(extension)};
  if (request.normalize != 0 || kind->codec != source.CodecId()) {
    return {kTreatEncode, kind, std::string(kind->extension)};
  }
  const bool ownKind = extension == kind->extension && source.ReadsAs(kind->demuxer);
  return {ownKind ? kTreatInPlace : kTreatRemux, kind, std::string(kind->extension)};
}

void CopyText(std::string_view text, char* into, std::size_t size) {
  std::size_t length = std::min(text.size(), size - 1);
  // Never cut a UTF-8 character in two.
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  std::memcpy(into, text.data(), length);
  into[length] = '\0';
}

int Fail(AudioModuleReport& report, int answer, std::string_view reason) {
  CopyText(reason, report.reason, sizeof report.reason);
  return answer;
}

void Note(AudioModuleReport& report, const Plan& plan) {
  report.target = plan.target;
  CopyText(plan.extension, report.extension, sizeof report.extension);
}

// The loudness and ReplayGain figures of a meter that heard the song.
void NoteLoudness(AudioModuleReport& report, const LoudnessMeter& meter) {
  if (const auto loudness = meter.Loudness()) {
    report.measured = 1;
    report.loudness = *loudness;
    report.gain = ReplayGainOf(*loudness);
  }
}

int Tag(const AudioModuleRequest& request, AudioModuleReport& report, const char* path, const std::string& extension,
        const LoudnessMeter& meter) {
  if (request.replayGain == 0) return kAnswerDone;
  const auto loudness = meter.Loudness();
  if (auto failure = WriteReplayGain(path, extension, loudness ? ReplayGainOf(*loudness) : 0.0, meter.Peak())) {
    return Fail(report, kAnswerFailed, *failure);
  }
  return kAnswerDone;
}

int InPlace(AudioSource& source, const AudioModuleRequest& request, AudioModuleReport& report, const Plan& plan) {
  LoudnessMeter meter;
  // The song is decoded even when nothing is measured: a file that does not
  // play must not pass for a finished song.
  const Failure failure = request.replayGain != 0 ? MeasureSong(source, meter, false)
                                                  : source.Decode([](const AVFrame&) { return Failure(); });
  if (failure) return Fail(report, kAnswerNotAudio, *failure);
  report.duration = static_cast<double>(source.DecodedSamples()) / source.Decoder()->sample_rate;
  if (request.replayGain == 0) return kAnswerDone;
  NoteLoudness(report, meter);
  return Tag(request, report, request.source, plan.extension, meter);
}

int Remux(AudioSource& source, const AudioModuleRequest& request, AudioModuleReport& report, const Plan& plan) {
  bool sourceFault = false;
  if (auto failure = CopyStream(source, request.output, *plan.kind, report.duration, sourceFault)) {
    return Fail(report, sourceFault ? kAnswerNotAudio : kAnswerFailed, *failure);
  }
  if (request.replayGain == 0) return kAnswerDone;
  LoudnessMeter meter;
  if (auto failure = MeasureSong(source, meter, false)) return Fail(report, kAnswerNotAudio, *failure);
  NoteLoudness(report, meter);
  return Tag(request, report, request.output, plan.extension, meter);
}

int Encode(AudioSource& source, const AudioModuleRequest& request, AudioModuleReport& report, const Plan& plan) {
  EncodeSettings settings{plan.kind, request.vbrLevel, request.bitRate, 0.0};
  if (request.normalize != 0) {
    LoudnessMeter before;
    if (auto failure = MeasureSong(source, before, true)) return Fail(report, kAnswerNotAudio, *failure);
    // Silence has no loudness to even out.
    if (const auto loudness = before.Loudness()) {
      settings.gainDb = NormalizingGainOf(*loudness, before.Peak());
      report.measured = 1;
      report.loudness = *loudness;
      report.gain = settings.gainDb;
    }
  }
  LoudnessMeter after;
  bool sourceFault = false;
  if (auto failure = EncodeSong(source, request.output, settings, request.replayGain != 0 ? &after : nullptr,
                                report.duration, sourceFault)) {
    return Fail(report, sourceFault ? kAnswerNotAudio : kAnswerFailed, *failure);
  }
  if (request.replayGain == 0) return kAnswerDone;
  if (request.normalize == 0) NoteLoudness(report, after);
  return Tag(request, report, request.output, plan.extension, after);
}

// How often finishing reads the song through: a second time to measure what
// was copied, a first time to measure the level the encode applies.
int ReadThroughs(const AudioModuleRequest& request, const Plan& plan) {
  if (plan.target == kTreatRemux) return request.replayGain != 0 ? 2 : 1;
  if (plan.target == kTreatEncode) return request.normalize != 0 ? 2 : 1;
  return 1;
}

// Converts a song while it arrives, when its kind and the request allow a
// single pass from front to back; otherwise asks for the whole file.
int RunArriving(const AudioModuleRequest& request, AudioModuleReport& report) {
  ArrivingFile file(request.moreBytes, request.moreBytesContext);
  if (auto failure = file.Open(request.source)) return Fail(report, kAnswerFailed, *failure);
  // MP4 with its index (the movie box) after the audio is unreadable until
  // the index has come; WMA reads front to back, its header first.
  const auto readAt = [&file](std::int64_t offset, std::size_t size) { return file.ReadAt(offset, size); };
  if (Mp4LayoutOf(readAt) == Mp4Layout::IndexAfterAudio) {
    return Fail(report, kAnswerWholeFile, "the song's kind is read only when complete");
  }
  AudioSource source;
  if (auto failure = source.OpenArriving(file)) return Fail(report, kAnswerNotAudio, *failure);
  const Plan plan = PlanOf(source, request);
  Note(report, plan);
  // Measuring before the encode, or after the copy, reads the song twice.
  const bool onePass = (plan.target == kTreatEncode && request.normalize == 0) ||
                       (plan.target == kTreatRemux && request.replayGain == 0);
  if (!onePass) return Fail(report, kAnswerWholeFile, "this finishing reads the song twice");
  return plan.target == kTreatRemux ? Remux(source, request, report, plan) : Encode(source, request, report, plan);
}

int Run(const AudioModuleRequest& request, AudioModuleReport& report, bool finish) {
  report = AudioModuleReport{};
  // FFmpeg's own messages would garble the program's output; every
  // failure comes back as a reason instead.
  static std::once_flag quieted;
  std::call_once(quieted, [] { av_log_set_level(AV_LOG_QUIET); });
  if (finish && request.moreBytes != nullptr) return RunArriving(request, report);
  // Opened for a copy first, which keeps the least of an MP4's index; a
  // song to decode is opened again with its edit list applied.
  auto source = std::make_unique<AudioSource>();
  if (auto failure = source->Open(request.source, true)) return Fail(report, kAnswerNotAudio, *failure);
  const Plan plan = PlanOf(*source, request);
  Note(report, plan);
  if (!finish) return kAnswerDone;
  if (plan.target != kTreatRemux || request.replayGain != 0) {
    source.reset();
    source = std::make_unique<AudioSource>();
    if (auto failure = source->Open(request.source)) return Fail(report, kAnswerNotAudio, *failure);
  }
  source->TellProgress(request.progress, request.progressContext, ReadThroughs(request, plan));
  switch (plan.target) {
    case kTreatInPlace: return InPlace(*source, request, report, plan);
    case kTreatRemux: return Remux(*source, request, report, plan);
    default: return Encode(*source, request, report, plan);
  }
}

int Guarded(const AudioModuleRequest* request, AudioModuleReport* report, bool finish) {
  try {
    return Run(*request, *report, finish);
  } catch (const std::exception& error) {
    return Fail(*report, kAnswerFailed, error.what());
  } catch (...) {
    return Fail(*report, kAnswerFailed, "the audio module failed");
  }
}

// A tag writer's outcome as the interface answers it; nothing TagLib
// throws crosses the module's edge.
template <typename Write>
int TagAnswer(const Write& write) noexcept {
  try {
    switch (write()) {
      case TagsWritten::Written:
      case TagsWritten::NoTags: return kTitleTagWritten;
      case TagsWritten::Unreadable: return kTitleTagUnreadable;
      case TagsWritten::Unwritable: break;
    }
  } catch (...) {
  }
  return kTitleTagUnwritable;
}

int CarGuarded(const std::function<int()>& work, char* reason, std::size_t size) {
  static std::once_flag quieted;
  std::call_once(quieted, [] { av_log_set_level(AV_LOG_QUIET); });
  try {
    return work();
  } catch (const std::exception& error) {
    CopyText(error.what(), reason, size);
  } catch (...) {
    CopyText("the audio module failed", reason, size);
  }
  return kAnswerFailed;
}

}  // namespace
}  // namespace tunelark::audio

extern "C" TUNELARK_MODULE_EXPORT int TunelarkInspectSong(const AudioModuleRequest* request,
                                                                        AudioModuleReport* report) {
  return tunelark::audio::Guarded(request, report, false);
}

extern "C" TUNELARK_MODULE_EXPORT int TunelarkFinishSong(const AudioModuleRequest* request,
                                                                       AudioModuleReport* report) {
  return tunelark::audio::Guarded(request, report, true);
}

extern "C" TUNELARK_MODULE_EXPORT int TunelarkWriteTitleTag(const char* path, const char* extension,
                                                                          const char* utf8Title) {
  return tunelark::audio::TagAnswer(
      [&] { return tunelark::audio::WriteSongTags(path, extension, {std::string(utf8Title), std::nullopt}); });
}

extern "C" TUNELARK_MODULE_EXPORT int TunelarkMeasureLoudness(const char* source,
                                                                            LoudnessReport* report) {
  *report = LoudnessReport{};
  return tunelark::audio::CarGuarded(
      [&]() -> int {
        tunelark::audio::CarLoudness measured;
        bool notAudio = false;
        if (auto failure = tunelark::audio::MeasureCarLoudness(source, measured, notAudio)) {
          tunelark::audio::CopyText(*failure, report->reason, sizeof report->reason);
          return notAudio ? kAnswerNotAudio : kAnswerFailed;
        }
        report->measured = measured.loudness ? 1 : 0;
        report->loudness = measured.loudness.value_or(0);
        report->truePeak = measured.truePeak;
        report->duration = measured.seconds;
        return kAnswerDone;
      },
      report->reason, sizeof report->reason);
}

extern "C" TUNELARK_MODULE_EXPORT int TunelarkEncodeCarSong(const CarSongRequest* request,
                                                                          AudioModuleReport* report) {
  *report = AudioModuleReport{};
  return tunelark::audio::CarGuarded(
      [&]() -> int {
        bool notAudio = false;
        if (auto failure = tunelark::audio::EncodeCarSong(*request, *report, notAudio)) {
          return tunelark::audio::Fail(*report, notAudio ? kAnswerNotAudio : kAnswerFailed, *failure);
        }
        return kAnswerDone;
      },
      report->reason, sizeof report->reason);
}
