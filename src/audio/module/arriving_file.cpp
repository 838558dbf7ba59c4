/*
 * Reads a download's file while it grows: before each read, ReadOn asks the more_ callback how
 * many bytes lie past position_ and reads no further. ReadAt reuses that loop for one read
 * elsewhere. NewReader wraps it in an FFmpeg reading context that cannot seek, so FFmpeg takes the
 * file front to back.
 */
#include "audio/module/arriving_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace tunelark::audio {
namespace {

// What FFmpeg asks of the file at a time.
constexpr int kReaderBuffer = 64 * 1024;
// A file shorter than the caller says is one being emptied for a transfer
// that starts over; the caller's next answer tells so.
constexpr std::chrono::milliseconds kEmptiedPause{2};

}  // namespace

Failure ArrivingFile::Open(const char* path) {
  if (Failure failure = file_.Open(path)) return "cannot read it (" + *failure + ")";
  return std::nullopt;
}

int ArrivingFile::ReadOn(std::uint8_t* buffer, std::size_t size) {
  while (true) {
    const long long more = more_(context_, position_);
    if (more < 0) {
      // Recorded so that ReadPacket can tell a reading that was given up from a failed read.
      abandoned_ = true;
      return -1;
    }
    if (more == 0) return 0;
    const std::size_t wanted = std::min(size, static_cast<std::size_t>(more));
    const long long got = file_.ReadAt(buffer, wanted, position_);
    if (got < 0) return -1;
    if (got > 0) {
      position_ += got;
      return static_cast<int>(got);
    }
    std::this_thread::sleep_for(kEmptiedPause);
  }
}

std::string ArrivingFile::ReadAt(std::int64_t offset, std::size_t size) {
  const std::int64_t kept = position_;
  position_ = offset;
  std::string bytes(size, '\0');
  std::size_t filled = 0;
  while (filled < size) {
    const int got = ReadOn(reinterpret_cast<std::uint8_t*>(bytes.data()) + filled, size - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  // Restored so that the front-to-back reading resumes where it stood.
  position_ = kept;
  return bytes;
}

int ArrivingFile::ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
  auto* file = static_cast<ArrivingFile*>(opaque);
  const int got = file->ReadOn(buffer, static_cast<std::size_t>(size));
  // The end of the song becomes AVERROR_EOF; a reading given up becomes AVERROR_EXIT, and any
  // other failure an I/O error.
  if (got == 0) return AVERROR_EOF;
  if (got < 0) return file->abandoned_ ? AVERROR_EXIT : AVERROR(EIO);
  return got;
}

AVIOContext* ArrivingFile::NewReader() {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kReaderBuffer));
  if (buffer == nullptr) return nullptr;
  AVIOContext* reader = avio_alloc_context(buffer, kReaderBuffer, 0, this, &ReadPacket, nullptr, nullptr);
  if (reader == nullptr) {
    av_free(buffer);
    return nullptr;
  }
  // With no seek callback given, FFmpeg is told not to seek.
  reader->seekable = 0;
  return reader;
}

}  // namespace tunelark::audio
