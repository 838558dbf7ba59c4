#include "made_audio.h"

#include <chrono>
#include <cstdlib>

#include "child_process.h"

namespace tunelark::testing {
namespace {

constexpr auto kLimit = std::chrono::seconds(120);

ChildResult Run(const std::string& program, const std::vector<std::string>& arguments) {
  return RunChild(program, arguments, EnvironmentWithoutProxies(), {}, kLimit);
}

// The number after `label` in the last line of `text` that holds it.
std::optional<double> FigureAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.rfind(label);
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

}  // namespace

bool HaveFfmpeg() {
  return Run("/usr/bin/ffmpeg", {"-version"}).exitStatus == 0 && Run("/usr/bin/ffprobe", {"-version"}).exitStatus == 0;
}

std::optional<std::string> RunFfmpeg(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const ChildResult result = Run("/usr/bin/ffmpeg", all);
  if (result.exitStatus == 0) return std::nullopt;
  return "ffmpeg failed: " + result.err;
}

nlohmann::json Probe(const std::filesystem::path& file) {
  const ChildResult result =
      Run("/usr/bin/ffprobe", {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", file.string()});
  if (result.exitStatus != 0) return nlohmann::json::object();
  return nlohmann::json::parse(result.out, nullptr, false);
}

std::optional<MeasuredLoudness> MeasureWithFfmpeg(const std::filesystem::path& file) {
  const ChildResult result = Run("/usr/bin/ffmpeg", {"-hide_banner", "-nostats", "-nostdin", "-i", file.string(), "-af",
                                                     "ebur128=peak=true", "-f", "null", "-"});
  const auto integrated = FigureAfter(result.err, "I:");
  const auto peak = FigureAfter(result.err, "Peak:");
  if (result.exitStatus != 0 || !integrated || !peak) return std::nullopt;
  return MeasuredLoudness{*integrated, *peak};
}

double DecodedSeconds(const std::filesystem::path& file) {
  // Mono 16-bit samples at a rate that every song's rate divides into evenly enough.
  constexpr int kRate = 8000;
  const ChildResult result = Run("/usr/bin/ffmpeg", {"-hide_banner", "-loglevel", "error", "-nostdin", "-i", file.string(),
                                                     "-map", "0:a", "-ac", "1", "-ar", std::to_string(kRate), "-f",
                                                     "s16le", "-"});
  return result.exitStatus == 0 ? static_cast<double>(result.out.size()) / 2 / kRate : -1;
}

std::string DecodedDigest(const std::filesystem::path& file) {
  const ChildResult result = Run("/usr/bin/ffmpeg", {"-hide_banner", "-loglevel", "error", "-nostdin", "-i",
                                                     file.string(), "-map", "0:a", "-f", "md5", "-"});
  return result.exitStatus == 0 ? result.out : "ffmpeg failed: " + result.err;
}

}  // namespace tunelark::testing
