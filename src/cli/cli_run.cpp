#include "cli/cli_run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_input.h"
#include "cli/cli_options.h"
#include "cli/console_view.h"
#include "cli/generic_resolve.h"
#include "cli/aria2_input.h"
#include "cli/ordered_jobs.h"
#include "cli/output_format.h"
#include "cli/resolve_record.h"
#include "cli/site_detection.h"
#include "cli/song_download.h"
#include "net/address.h"
#include "net/fetch.h"
#include "net/fetch_run.h"
#include "net/fetch_settings.h"
#include "net/http_client.h"
#include "text/utf8_path.h"
#include "resolver/resolve_command.h"
#include "resolver/site_table.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

int UsageError(std::ostream& err, std::string_view reason) {
  err << "tunelark-cli: " << DisplayLine(reason) << " (try --help)\n" << std::flush;
  return kExitUsageError;
}

// The batch addresses, or the reason they could not be read.
struct BatchRead {
  std::vector<std::string> addresses;
  std::optional<std::string> failure;
};

// Output lost on its way (a full disk, a closed pipe with SIGPIPE ignored)
// must not pass for success.
int Finish(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (out) return status;
  err << "tunelark-cli: cannot write to standard output\n" << std::flush;
  return kExitSomeUnresolved;
}

BatchRead ReadBatch(const std::string& name, std::istream& standardInput) {
  BatchRead read;
  if (name == "-") {
    read.addresses = ReadBatchAddresses(standardInput);
    if (standardInput.bad()) read.failure = "cannot read the batch list from standard input";
    return read;
  }
  errno = 0;
  std::ifstream file(name, std::ios::binary);
  if (file.is_open()) {
    read.addresses = ReadBatchAddresses(file);
    if (!file.bad()) return read;
  }
  const int error = errno;
  read.failure = "cannot read batch file '" + name + "'" + (error != 0 ? std::string(": ") + std::strerror(error) : "");
  return read;
}

// The row of each address: the one of --site, the one its host names, or
// the generic finder for a web address whose host names none. The reason
// when an address is no web address or names several rows.
std::optional<std::string> AssignSites(const std::vector<std::string>& addresses, int siteRow,
                                       std::vector<int>& rows) {
  rows.clear();
  for (const std::string& address : addresses) {
    if (siteRow >= 0) {
      rows.push_back(siteRow);
      continue;
    }
    const std::vector<int> named = SitesNamedByHost(address);
    if (named.size() == 1) {
      rows.push_back(named.front());
    } else if (named.empty()) {
      const auto parts = SplitAddress(CanonicalizeAddress(address));
      if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
        return "cannot tell the site of '" + address + "': it is no http or https address, and names none of the keys " +
               SiteKeyList() + "; choose one with --site";
      }
      rows.push_back(kGenericSite);
    } else {
      return "cannot tell the site of '" + address + "': its host names more than one key (" + SiteKeys(named) +
             "); choose one with --site";
    }
  }
  return std::nullopt;
}

struct RunSettings {
  bool trace = false;
  bool genericFallback = false;
};

// A fetch as the user reads of it: a trace line for every try, and a line
// that says why a fetch came to nothing, also without --verbose.
void NoteFetch(ConsoleView& view, const FetchReport& report) {
  const bool failed = report.failure && !report.willRetry;
  if (!view.Tracing() && !failed) return;
  const std::string address = DisplayLine(report.address);
  if (view.Tracing()) {
    std::string line = "fetch " + address + ": ";
    if (report.status != 0) line += std::to_string(report.status) + ", ";
    if (report.status != 0 || report.bytes != 0) line += std::to_string(report.bytes) + " bytes, ";
    if (report.failure) line += *report.failure + ", ";
    line += std::to_string(report.elapsed.count()) + " ms";
    if (report.willRetry) line += "; trying again in " + std::to_string(report.retryDelay.count()) + " ms";
    view.AddTraceLine(line);
  }
  if (failed) {
    view.AddLine("tunelark-cli: cannot download " + address + ": " + *report.failure + '\n');
  }
}

// One address on the calling thread, which may be one of several: the
// one-time notice is armed for every run, and the printer keeps the first.
ResolveRecord ResolveOne(const std::string& address, int row, const RunSettings& settings) {
  try {
    ConsoleView view(address, row, settings.trace);
    FetchRun run{.observer = [&view](const FetchReport& report) { NoteFetch(view, report); }, .steps = {}, .network = {}};
    if (settings.trace) run.steps = [&view](std::string_view line) { view.AddTraceLine(DisplayLine(line)); };
    // With --generic-fallback the play page the recipe fetches is kept for
    // the finder, so that it is not fetched again: the run's stand-in for
    // the network fetches for real, under a run of its own without the
    // stand-in, and keeps the first answer for the address.
    std::optional<std::string> page;
    if (settings.genericFallback && row != kGenericSite) {
      run.network = [&page, &address](std::string_view requested) {
        FetchRun real = CurrentFetchRun();
        real.network = {};
        const ScopedFetchRun direct(std::move(real));
        std::string body = FetchBytes(requested);
        if (!page && requested == address) page = body;
        return body;
      };
    }
    const ScopedFetchRun scoped(std::move(run));
    if (row == kGenericSite) {
      std::string signal = ResolveWithFinder(view, address, std::nullopt, false);
      ResolveRecord record = RecordOf(address, row, view, false);
      record.signal = std::move(signal);
      return record;
    }
    OnceNoticePending = 1;
    ResolveCommand(view);
    std::optional<std::string> signal;
    // Only a page the recipe fetched gets the second chance: the retired
    // row fetches nothing, and stays exactly as it is.
    if (settings.genericFallback && page && !FoundAudioAddress(view.Download())) {
      view.AddLine("tunelark-cli: " + std::string(SiteKeyOf(row)) + " gave no audio address for " +
                   DisplayLine(address) + "; trying the generic finder\n");
      // A record the finder cannot better stays as the recipe left it.
      std::string found = ResolveWithFinder(view, address, std::move(page), true);
      if (!found.empty()) signal = std::move(found);
    }
    ResolveRecord record = RecordOf(address, row, view, OnceNoticePending == 0);
    record.signal = std::move(signal);
    return record;
  } catch (const std::exception& error) {
    // Out of memory, as a rule: this address fails, the others go on.
    ResolveRecord failed;
    failed.address = address;
    failed.siteRow = row;
    failed.errorStream.push_back({std::nullopt, "tunelark-cli: " + std::string(error.what()) + '\n'});
    return failed;
  }
}

// The song of a resolved record fetched, when asked for; a failure of the
// download's own ends that record's download, not the run.
void DownloadOne(ResolveRecord& record, const DownloadOptions& options, DownloadArchive* archive,
                 ProgressLine& progress) {
  try {
    DownloadSong(record, options, archive, progress);
  } catch (const std::exception& error) {
    record.file = SongFile{SongFile::Outcome::Failed, {}, error.what(), {}};
  }
}

ProgressStyle StyleOf(ProgressChoice choice, bool errIsTerminal) {
  switch (choice) {
    case ProgressChoice::WhenTerminal: return errIsTerminal ? ProgressStyle::InPlace : ProgressStyle::None;
    case ProgressChoice::Lines: return ProgressStyle::Lines;
    case ProgressChoice::None: break;
  }
  return ProgressStyle::None;
}

void PrintErrorStream(const ResolveRecord& record, std::ostream& err) {
  for (const ErrorStreamEntry& entry : record.errorStream) {
    err << entry.line;
    if (entry.notice) err << FormatNoticeMessage(record.notices[*entry.notice].text);
  }
  err << std::flush;
}

// The fetch settings of the options, set before any fetch; the reason when
// the proxy is one this build cannot use.
std::optional<std::string> ConfigureNetwork(const CliOptions& options) {
  FetchSettings fetch;
  fetch.retries = options.retries;
  if (options.socketTimeoutSeconds) {
    fetch.connectTimeout = fetch.stallTimeout = std::chrono::seconds(*options.socketTimeoutSeconds);
  }
  if (options.proxy && !options.proxy->empty()) {
    const std::size_t schemeEnd = options.proxy->find("://");
    // A proxy without a scheme is an http proxy, as curl and the
    // environment variables have it.
    const std::string scheme = schemeEnd == std::string::npos ? "http" : LowerAscii(options.proxy->substr(0, schemeEnd));
    if (!ProxySchemeSupported(scheme)) {
      return "this build cannot use a " + scheme + " proxy ('" + *options.proxy + "')";
    }
  }
  fetch.proxy = options.proxy;
  ConfigureFetch(std::move(fetch));
  return std::nullopt;
}

OutputMode ModeOf(const CliOptions& options) {
  if (options.json) return OutputMode::Json;
  if (options.getTitle && options.getUrl) return OutputMode::TitleAndDownload;
  if (options.getTitle) return OutputMode::TitleOnly;
  if (options.getUrl) return OutputMode::DownloadOnly;
  return OutputMode::Labelled;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
           bool errIsTerminal) {
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  switch (parsed.outcome) {
    case ParsedCommandLine::Outcome::ShowText:
      out << parsed.text;
      return Finish(out, err, kExitAllResolved);
    case ParsedCommandLine::Outcome::UsageError:
      return UsageError(err, parsed.text);
    case ParsedCommandLine::Outcome::Run:
      break;
  }
  const CliOptions& options = parsed.options;

  if (options.listSites) {
    out << FormatSiteList(options.json);
    return Finish(out, err, kExitAllResolved);
  }

  std::vector<std::string> addresses = options.addresses;
  if (options.batchFile) {
    BatchRead batch = ReadBatch(*options.batchFile, in);
    if (batch.failure) return UsageError(err, *batch.failure);
    addresses.insert(addresses.end(), batch.addresses.begin(), batch.addresses.end());
  }
  if (addresses.empty()) return UsageError(err, "no address given");

  std::vector<int> rows;
  if (const auto failure = AssignSites(addresses, options.siteRow, rows)) return UsageError(err, *failure);
  const OutputMode mode = ModeOf(options);

  if (const auto failure = ConfigureNetwork(options)) return UsageError(err, *failure);
  DownloadArchive archive;
  if (options.download.archive) {
    if (const auto failure = archive.Load(Utf8Path(*options.download.archive))) return UsageError(err, *failure);
  }
  DownloadArchive* const archiveInUse = options.download.archive ? &archive : nullptr;
  ProgressLine progress(err, StyleOf(options.download.progress, errIsTerminal));

  const RunSettings settings{options.verbose, options.genericFallback};
  bool allResolved = true;
  bool onceNoticeShown = false;
  RunInOrder<ResolveRecord>(
      addresses.size(), options.jobs,
      [&](std::size_t i) {
        ResolveRecord record = ResolveOne(addresses[i], rows[i], settings);
        if (options.download.enabled) DownloadOne(record, options.download, archiveInUse, progress);
        return record;
      },
      [&](std::size_t, ResolveRecord&& record) {
        progress.Clear();
        // The one-time notice belongs to the first address, in their order,
        // whose run showed it, as if they had been resolved one by one.
        if (record.onceNotice) {
          if (onceNoticeShown) DropOnceNotice(record);
          onceNoticeShown = true;
        }
        PrintErrorStream(record, err);
        out << (options.aria2 ? FormatAria2Entry(record, options.download.outputTemplate) : FormatRecord(record, mode)) << std::flush;
        if (!record.ok) {
          allResolved = false;
          err << "tunelark-cli: no audio address found in " << DisplayLine(record.address) << '\n' << std::flush;
        }
        err << DownloadNotice(record) << std::flush;
        if (record.file && (record.file->outcome == SongFile::Outcome::Failed ||
                            record.file->outcome == SongFile::Outcome::Unfinished)) {
          allResolved = false;
        }
      });
  return Finish(out, err, allResolved ? kExitAllResolved : kExitSomeUnresolved);
}

}  // namespace tunelark
