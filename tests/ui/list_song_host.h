// The ccc333 site on loopback for the download list's window tests, reached
// through http_proxy: play pages "http://www.ccc333.com/dj/N.htm" titled
// "Song N", whose songs can be held after a first piece (as a host gone
// quiet) or refused, and which answer Range as a media host does.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "audio_server.h"
#include "fixture_song.h"
#include "loopback_server.h"

namespace tunelark::testing {

class ListSongHost {
 public:
  static constexpr std::size_t kSongBytes = 300 * 1024;
  static constexpr std::size_t kFirstPiece = 64 * 1024;

  static std::string PlayPage(int n) { return "http://www.ccc333.com/dj/" + std::to_string(n) + ".htm"; }
  static std::string Audio(int n) { return "http://mp3.ccc333.com/2026/" + std::to_string(n) + ".mp3"; }
  static std::string FileName(int n) { return "Song " + std::to_string(n) + ".mp3"; }
  // Every song's bytes: the same song, told apart by the name it is saved as.
  std::string Bytes() const {
    const std::lock_guard lock(mutex_);
    return song_;
  }
  // Every song is `bytes` from now on (real audio, say).
  void ServeBytes(std::string bytes) { Change([&] { song_ = std::move(bytes); }); }

  std::string ProxyUrl() const { return server_.BaseUrl(); }
  std::vector<ReceivedRequest> Requests() const { return server_.Requests(); }

  // A transfer of song n from the start sends the first piece and then
  // nothing, until Release(n); a transfer with Range sends the rest.
  void Hold(int n) { Change([&] { held_.insert(n); }); }
  void Release(int n) { Change([&] { held_.erase(n); }); }
  // Song n's audio answers 404 until Mend(n).
  void Break(int n) { Change([&] { broken_.insert(n); }); }
  void Mend(int n) { Change([&] { broken_.erase(n); }); }

 private:
  template <class F>
  void Change(F change) {
    const std::lock_guard lock(mutex_);
    change();
  }
  bool Has(const std::set<int>& set, int n) const {
    const std::lock_guard lock(mutex_);
    return set.contains(n);
  }

  void Answer(Connection& c) {
    const std::string address = "http://" + c.Request().Host() + c.Request().Path();
    for (int n = 0; n < 100; ++n) {
      if (address == PlayPage(n)) {
        SendResponse(c, 200, "<html><head><title>Song " + std::to_string(n) +
                                 "</title></head><body><a href=\"http://www.ccc333.com/\">ccc333</a>"
                                 "<script>var righturl=\"" + Audio(n) + "\";</script></body></html>");
        return;
      }
      if (address != Audio(n)) continue;
      if (Has(broken_, n)) {
        SendResponse(c, 404, "gone");
        return;
      }
      AudioAnswer answer;
      const std::string song = Bytes();
      if (Has(held_, n) && RangeStart(c.Request()) == 0) {
        answer.cut = [](std::uint64_t) { return std::optional<std::uint64_t>(kFirstPiece); };
        SendAudio(c, song, answer);
        while (Has(held_, n) && c.SleepFor(std::chrono::milliseconds(20))) {
        }
        return;
      }
      SendAudio(c, song, answer);
      return;
    }
    SendResponse(c, 404, "no such page");
  }

  std::string song_ = FixtureSong("mp3", kSongBytes);
  mutable std::mutex mutex_;
  std::set<int> held_;
  std::set<int> broken_;
  LoopbackServer server_{[this](Connection& c) { Answer(c); }};
};

}  // namespace tunelark::testing
