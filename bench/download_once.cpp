// One song's download of the given address into FOLDER: prints the bytes
// saved, the wall time and the process's peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "download/download.h"
#include "platform/durable_file.h"

// The job's only address serves as both the page and its referer, and overwrite lets repeated runs
// reuse the same FOLDER.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ADDRESS FOLDER\n", argv[0]);
    return 2;
  }
  tunelark::DownloadJob job;
  job.address = argv[1];
  job.referer = argv[1];
  job.folder = argv[2];
  // Whatever extension the download settles on, the saved file is named "download" with it.
  job.fileName = [](std::string_view extension) { return "download." + std::string(extension); };
  job.overwrite = true;
  const auto start = std::chrono::steady_clock::now();
  const tunelark::DownloadResult result = tunelark::Download(job);
  // The time covers Download alone, not the argument handling before it.
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (result.outcome != tunelark::DownloadOutcome::Saved) {
    std::fprintf(stderr, "download failed: %s\n", result.reason.c_str());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The byte count is read back from the saved file, 0 when its size cannot be had; ru_maxrss is
  // reported in kibibytes on Linux.
  std::printf("bytes=%llu seconds=%.3f maxrss_kib=%ld\n",
              static_cast<unsigned long long>(tunelark::FileSize(result.file).value_or(0)), elapsed.count(),
              usage.ru_maxrss);
  return 0;
}
