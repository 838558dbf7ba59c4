// One song finished through the audio module, as -x or --replaygain
// finish a download: prints what came of it, the wall time of the finishing
// alone and the process's peak resident memory.
// Usage: bench_finish SOURCE FORMAT OUTPUT [replaygain]
//   FORMAT "" measures and tags SOURCE in place (--replaygain without -x).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "audio/song_audio.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s SOURCE FORMAT OUTPUT [replaygain]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path source = argv[1];
  tunelark::AudioRequest settings;
  settings.extract = argv[2][0] != '\0';
  if (settings.extract) settings.format = argv[2];
  settings.replayGain = argc == 5;
  const std::string extension = source.extension().string().substr(1);
  const auto start = std::chrono::steady_clock::now();
  tunelark::AudioOutcome step = tunelark::InspectSong(source, extension, settings);
  if (step.outcome == tunelark::AudioOutcome::Status::Done) step = tunelark::FinishSong(source, extension, settings, argv[3]);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (step.outcome != tunelark::AudioOutcome::Status::Done) {
    std::fprintf(stderr, "finishing failed: %s\n", step.reason.c_str());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("format=%s duration=%.3f loudness=%.2f seconds=%.3f maxrss_kib=%ld\n", step.facts.format.c_str(),
              step.facts.duration, step.facts.loudness.value_or(0), elapsed.count(), usage.ru_maxrss);
  return 0;
}
