/*
 * Implements the terminal view the resolver reads from and writes to. The address and site row
 * given at construction are handed back whenever asked, while the title, the download address and
 * the notices are stored rather than printed. Each notice also enters the error stream by its
 * index, with a trace line when tracing, so that standard error can later be replayed in the order
 * things happened.
 */
#include "cli/console_view.h"

#include <utility>

#include "cli/output_format.h"
#include "cli/site_detection.h"

namespace tunelark {

ConsoleView::ConsoleView(std::string address, int siteRow, bool trace)
    : address_(std::move(address)), siteRow_(siteRow), trace_(trace) {}

std::string ConsoleView::ReadUrlText() { return address_; }

int ConsoleView::ReadSiteSelection() { return siteRow_; }

void ConsoleView::WriteTitleText(std::string_view text) { title_.assign(text); }

void ConsoleView::WriteDownloadText(std::string_view text) { download_.assign(text); }

void ConsoleView::ShowNotice(std::string_view text, NoticeIcon icon, std::optional<std::string_view> title) {
  ShownNotice notice{std::string(text), icon, std::nullopt};
  if (title) notice.title.emplace(*title);
  shown_.push_back(std::move(notice));
  errorStream_.push_back({shown_.size() - 1, trace_ ? TraceLine("notice: " + DisplayLine(text)) : std::string()});
}

void ConsoleView::PauseWithDispatch(int milliseconds) {
  if (trace_) AddTraceLine("pause " + std::to_string(milliseconds) + " ms (not waited)");
}

void ConsoleView::AddLine(std::string line) { errorStream_.push_back({std::nullopt, std::move(line)}); }

void ConsoleView::AddTraceLine(std::string_view what) {
  if (trace_) AddLine(TraceLine(what));
}

// Prefixes the key of the site row, or "?" when SiteKeyOf knows none, and ends the line with a
// newline.
std::string ConsoleView::TraceLine(std::string_view what) const {
  const std::string_view known = SiteKeyOf(siteRow_);
  const std::string_view key = known.empty() ? "?" : known;
  return std::string(key) + ": " + std::string(what) + '\n';
}

}  // namespace tunelark
