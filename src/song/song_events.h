// What a song's path tells while it runs, on the thread that runs it: the
// list turns it into the song's state and bar, the command line into its
// progress line. Every call comes from that one thread.
#pragma once

#include <filesystem>

#include "download/download.h"
#include "resolver/address_resolution.h"

namespace tunelark {

class SongEvents {
 public:
  virtual ~SongEvents() = default;
  virtual void Resolving() {}
  virtual void Resolved(const Resolution& /*resolution*/) {}
  // Bytes of the song arrived; the first call names its file.
  virtual void Downloading(const DownloadProgress& /*progress*/) {}
  // The download has ended, under the name it reached.
  virtual void DownloadEnded(const std::filesystem::path& /*file*/) {}
  // The complete download is under `file`, its name taken, and is to be
  // converted: should the run end before the converted file is there, the
  // next one goes on from it (SongRequest::downloaded).
  virtual void Downloaded(const std::filesystem::path& /*file*/) {}
  // The song is being finished (converted, measured, tagged): the share
  // done, 0 to 1.
  virtual void Finishing(double /*share*/) {}
  // Asked often, from the same thread; true stops the song where it is.
  virtual bool Cancelled() { return false; }
};

}  // namespace tunelark
