// Added addresses that may be pages of many songs, each read on a thread of
// its own while the list window goes on; the window is told by a posted
// message when one is read, and takes it. The threads are joined, at the
// latest when this goes, so none outlives the window it posts to.
#pragma once

#include <windows.h>

#include <atomic>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
  ~PageReads();
  PageReads(const PageReads&) = delete;
  PageReads& operator=(const PageReads&) = delete;

  void Start(std::string text, PageSongsRequest request);
  // The pages read since the last call, in the order they ended.
  std::vector<PageRead> TakeRead();

 private:
  struct Reading {
    PageRead read;
    std::atomic<bool> done = false;
    std::thread worker;
  };

  HWND window_;
  std::list<std::unique_ptr<Reading>> readings_;
};

}  // namespace tunelark::win32
