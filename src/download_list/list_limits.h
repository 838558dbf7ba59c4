// The download list's limits and pace.
#pragma once

#include <chrono>

namespace tunelark {

// Songs resolved or downloaded at once.
inline constexpr int kMinSongsAtOnce = 1;
inline constexpr int kMaxSongsAtOnce = 8;
inline constexpr int kDefaultSongsAtOnce = 3;

// The state file is written at most this often, however fast songs move.
inline constexpr std::chrono::milliseconds kStateSaveInterval{250};
// A window hears of progress at most this often.
inline constexpr std::chrono::milliseconds kProgressNoticeInterval{100};
// A song's speed is the bytes of about this long, divided by it.
inline constexpr std::chrono::milliseconds kSpeedWindow{1000};

}  // namespace tunelark
