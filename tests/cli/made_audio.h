// Real audio for the finishing tests, made at test time by Debian's ffmpeg,
// and looked at afterwards with ffprobe and ffmpeg's own loudness meter.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tunelark::testing {

// Whether the ffmpeg and ffprobe programs run at all.
bool HaveFfmpeg();

// Runs ffmpeg with `arguments` after its quiet options; the error text when
// it fails.
std::optional<std::string> RunFfmpeg(const std::vector<std::string>& arguments);

// ffprobe's JSON for the file: "format" and "streams".
nlohmann::json Probe(const std::filesystem::path& file);

struct MeasuredLoudness {
  double integrated = 0;  // LUFS
  double truePeak = 0;    // dBTP
};
// The loudness ffmpeg's ebur128 filter reports for the file.
std::optional<MeasuredLoudness> MeasureWithFfmpeg(const std::filesystem::path& file);

// The seconds of audio the file decodes to, as a player hears it: an
// encoder's delay and padding that the file declares are left out.
double DecodedSeconds(const std::filesystem::path& file);

// The MD5 of the audio as it decodes: the same for a copy in another
// container, different after an encode.
std::string DecodedDigest(const std::filesystem::path& file);

}  // namespace tunelark::testing
