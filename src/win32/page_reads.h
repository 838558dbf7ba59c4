// Added addresses that may be pages of many songs, each read by the list's
// page checks while the window goes on; the window is told by a posted
// message when one is read, and takes it. The checks end, at the latest
// when this goes, so none outlives the window it posts to.
#pragma once

#include <windows.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "download_list/page_checks.h"
#include "resolver/page_songs.h"

namespace tunelark::win32 {

// Posted to the window when a page has been read (no parameters).
inline constexpr UINT kPageReadMessage = WM_APP + 4;

struct PageRead {
  std::string text;  // what was added, to add as it is when no page of many songs
  PageSongsRequest request;
  std::optional<PageSongs> many;  // the songs when it is a page of many songs
};

class PageReads {
 public:
  explicit PageReads(HWND window) : window_(window) {}
  PageReads(const PageReads&) = delete;
  PageReads& operator=(const PageReads&) = delete;

  void Start(std::string text, PageSongsRequest request);
  // The pages read since the last call, in the order they ended.
  std::vector<PageRead> TakeRead();

 private:
  HWND window_;
  std::mutex mutex_;
  std::vector<PageRead> read_;
  // Last, so that the checks end before what they answer to.
  PageChecks checks_;
};

}  // namespace tunelark::win32
