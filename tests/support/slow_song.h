// A media host for the screenshots of a song being saved: it answers every
// request with the song a piece at a time, so that the progress window shows
// a transfer under way.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "loopback_server.h"

namespace tunelark::testing {

// Large enough that the transfer is under way for a minute.
inline constexpr std::size_t kSlowSongBytes = std::size_t{6} << 20;

inline void SendSongSlowly(Connection& c, std::string_view song) {
  constexpr std::size_t kPiece = std::size_t{48} << 10;
  if (!c.Write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " + std::to_string(song.size()) +
               "\r\n\r\n")) {
    return;
  }
  for (std::size_t at = 0; at < song.size() && c.Write(song.substr(at, kPiece)); at += kPiece) {
    if (!c.SleepFor(std::chrono::milliseconds(100))) return;
  }
}

}  // namespace tunelark::testing
