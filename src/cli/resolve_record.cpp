/*
 * Builds a ResolveRecord from what a ConsoleView holds after a run, and can strip the one-time
 * notice from it later. Error-stream entries point at notices by index, so removing a notice must
 * renumber them.
 */
#include "cli/resolve_record.h"

#include <utility>


namespace tunelark {

ResolveRecord RecordOf(std::string address, int siteRow, const ConsoleView& view, bool spentOnceNotice) {
  ResolveRecord record;
  record.address = std::move(address);
  record.siteRow = siteRow;
  record.title = view.Title();
  record.download = view.Download();
  record.notices = view.Notices();
  record.errorStream = view.ErrorStream();
  // The one-time notice is the last one shown; with three notices it is index 2.
  if (spentOnceNotice && !record.notices.empty()) record.onceNotice = record.notices.size() - 1;
  record.ok = FoundAudioAddress(record.download);
  return record;
}

void DropOnceNotice(ResolveRecord& record) {
  if (!record.onceNotice) return;
  const std::size_t dropped = *record.onceNotice;
  record.notices.erase(record.notices.begin() + static_cast<std::ptrdiff_t>(dropped));
  // First the entries for the dropped notice go. Then higher indexes shift down, so with 1
  // dropped, entries naming 2 and 3 become 1 and 2.
  std::erase_if(record.errorStream, [&](const ErrorStreamEntry& entry) { return entry.notice == dropped; });
  for (ErrorStreamEntry& entry : record.errorStream) {
    if (entry.notice && *entry.notice > dropped) --*entry.notice;
  }
  record.onceNotice.reset();
}

}  // namespace tunelark
