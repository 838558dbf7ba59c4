/*
 * Lets a recipe resolve a song with no window. The play page and site row are handed back when the
 * recipe reads its inputs. The title, download text and notices are collected as they are written,
 * and Result gathers them once the recipe ends.
 */
#include "download_list/song_resolver_view.h"

#include <utility>

#include "download_list/found_audio_address.h"
#include "text/code_page.h"

namespace tunelark {

SongResolverView::SongResolverView(std::string playPage, int siteRow, const CancelFlag& cancel)
    : playPage_(std::move(playPage)), siteRow_(siteRow), cancel_(cancel) {}

std::string SongResolverView::ReadUrlText() { return playPage_; }

int SongResolverView::ReadSiteSelection() { return siteRow_; }

void SongResolverView::WriteTitleText(std::string_view text) { title_.assign(text); }

void SongResolverView::WriteDownloadText(std::string_view text) { download_.assign(text); }

void SongResolverView::ShowNotice(std::string_view text, NoticeIcon, std::optional<std::string_view> title) {
  notices_.push_back({DisplayUtf8(text), title ? DisplayUtf8(*title) : std::string()});
}

void SongResolverView::PauseWithDispatch(int) {
  // The flag is read at every pause, so a stopped song ends at the recipe's next pause.
  if (cancel_) throw ViewClosed();
}

ResolveResult SongResolverView::Result() const {
  ResolveResult result;
  result.title = DisplayUtf8(title_);
  // Only download text that FoundAudioAddress accepts becomes the audio address; any other text
  // leaves the address empty.
  if (FoundAudioAddress(download_)) result.audioAddress = download_;
  result.notices = notices_;
  result.cancelled = cancel_.load();
  return result;
}

}  // namespace tunelark
