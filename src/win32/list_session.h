// The download list as the Windows program keeps it: the settings from
// %APPDATA%\Tunelark, the list and its history from %LOCALAPPDATA%\Tunelark,
// songs resolved and downloaded over the network, and the list's news
// posted to a window so that its threads never wait for the window's.
#pragma once

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "song/download_archive.h"
#include "download_list/download_list.h"
#include "download_list/list_settings.h"
#include "download_list/network_song_runner.h"

namespace tunelark::win32 {

// Posted to the window: the list changed (no parameters), and every started
// song has ended (wParam saved, lParam failed).
inline constexpr UINT kListChangedMessage = WM_APP + 1;
inline constexpr UINT kListEndedMessage = WM_APP + 2;

class ListSession {
 public:
  // Reads the settings, the archive and the state file, and goes on with
  // the songs that were under way.
  explicit ListSession(HWND window);
  ListSession(const ListSession&) = delete;
  ListSession& operator=(const ListSession&) = delete;

  DownloadList& List() { return *list_; }
  const ListSettings& Settings() const { return settings_; }
  // Applied to the list and written to the settings file; the reason when
  // the file could not be written.
  Failure ChangeSettings(const ListSettings& settings);

  // Called by the window before it reads the list, so that the next change
  // posts again.
  void ChangeSeen() { changePosted_ = false; }

  // What the start found wrong with the files it read (UTF-8), once.
  std::optional<std::string> TakeStartNotice();

 private:
  HWND window_;
  std::atomic<bool> changePosted_{false};
  std::filesystem::path settingsFile_;
  ListSettings settings_;
  std::optional<std::string> startNotice_;
  DownloadArchive archive_;
  NetworkSongRunner runner_;
  // Last: its threads use the members above until it is gone.
  std::unique_ptr<DownloadList> list_;
};

}  // namespace tunelark::win32
