// The resolver's view on a terminal: one address, one site row, and what the
// run leaves for the output (title, download, notices, and the lines for
// standard error in the order they happened). Nothing is printed here: a
// record is printed whole, in the order of the addresses, whichever thread
// resolved it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resolver/resolver_view.h"

namespace tunelark {

struct ShownNotice {
  std::string text;                  // program bytes, as the recipe gave them
  NoticeIcon icon = NoIcon;
  std::optional<std::string> title;  // absent when the recipe gave none
};

// One entry of what a run has to say on standard error: a line of its own,
// such as a failed download or a trace line, complete with its line end; or
// a notice (its index in Notices()), then printed after its trace line, if
// `line` holds one.
struct ErrorStreamEntry {
  std::optional<std::size_t> notice;
  std::string line;
};

class ConsoleView final : public ResolverView {
 public:
  // With `trace`, pauses and notices also leave a trace line each.
  ConsoleView(std::string address, int siteRow, bool trace);

  std::string ReadUrlText() override;
  int ReadSiteSelection() override;
  void WriteTitleText(std::string_view text) override;
  void WriteDownloadText(std::string_view text) override;
  void ShowNotice(std::string_view text, NoticeIcon icon, std::optional<std::string_view> title) override;
  // Returns at once: the pauses keep a window live, and a terminal has no
  // events to dispatch. The steps around a pause keep their order.
  void PauseWithDispatch(int milliseconds) override;

  // A line for standard error, in its place among the notices.
  void AddLine(std::string line);
  // "KEY: " and `what`, as a trace line, when tracing.
  void AddTraceLine(std::string_view what);
  bool Tracing() const { return trace_; }

  const std::string& Title() const { return title_; }
  const std::string& Download() const { return download_; }
  const std::vector<ShownNotice>& Notices() const { return shown_; }
  const std::vector<ErrorStreamEntry>& ErrorStream() const { return errorStream_; }

 private:
  std::string TraceLine(std::string_view what) const;

  std::string address_;
  int siteRow_;
  bool trace_;
  std::string title_;
  std::string download_;
  std::vector<ShownNotice> shown_;
  std::vector<ErrorStreamEntry> errorStream_;
};

}  // namespace tunelark
