// What the download tests share: a job into a scratch folder of the test's
// own, with the title's safe name and retries that wait a millisecond, and
// audio bytes that no cut can leave looking whole.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "download/download.h"
#include "download/safe_file_name.h"
#include "scratch_folder.h"

namespace tunelark::testing {

inline constexpr const char* kPlayPage = "http://www.ccc333.com/dj/12345.htm";

// Bytes that no cut can leave looking whole: every position differs from
// its neighbours, and the start is an ID3 header.
inline std::string AudioBytes(std::size_t size) {
  std::string bytes = "ID3\x04";
  std::mt19937 random(static_cast<unsigned>(size));
  while (bytes.size() < size) bytes += static_cast<char>(random() & 0xFF);
  bytes.resize(size);
  return bytes;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DownloadTest : public ::testing::Test {
 protected:
  DownloadJob Job(const std::string& address, std::string title = "song") const {
    DownloadJob job;
    job.address = address;
    job.referer = kPlayPage;
    job.folder = folder_;
    job.fileName = [title, address](std::string_view extension) {
      return SafeFileName(SongFileTitle(title, address) + "." + std::string(extension));
    };
    job.firstRetryDelay = std::chrono::milliseconds(1);
    return job;
  }

  testing::ScratchFolder scratch_;
  const std::filesystem::path folder_ = scratch_.Path();
};

}  // namespace tunelark::testing
