// The resolver's view for a song of the download list: the song's address
// and site go in, title and audio address come out, and the recipe's
// notices stay on the song instead of opening message boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download_list/song.h"
#include "download_list/song_runner.h"
#include "resolver/resolver_view.h"

namespace tunelark {

class SongResolverView final : public ResolverView {
 public:
  SongResolverView(std::string playPage, int siteRow, const CancelFlag& cancel);

  std::string ReadUrlText() override;
  int ReadSiteSelection() override;
  void WriteTitleText(std::string_view text) override;
  void WriteDownloadText(std::string_view text) override;
  void ShowNotice(std::string_view text, NoticeIcon icon, std::optional<std::string_view> title) override;
  // Returns at once, as nothing waits on a song in the background; ends the
  // run (ViewClosed) when the song has been stopped.
  void PauseWithDispatch(int milliseconds) override;

  // The title and notices in UTF-8, the audio address as the recipe wrote
  // it; cancelled when the run was stopped.
  ResolveResult Result() const;

 private:
  std::string playPage_;
  int siteRow_;
  const CancelFlag& cancel_;
  std::string title_;
  std::string download_;
  std::vector<SongNotice> notices_;
};

}  // namespace tunelark
