#include "cli/cli_run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "audio/car_song_audio.h"
#include "cli/batch_input.h"
#include "cli/car_stick_run.h"
#include "cli/cli_options.h"
#include "cli/aria2_input.h"
#include "resolver/ordered_jobs.h"
#include "cli/output_format.h"
#include "cli/progress_line.h"
#include "cli/song_record.h"
#include "net/fetch_settings.h"
#include "net/http_client.h"
#include "resolver/page_songs.h"
#include "resolver/site_of_address.h"
#include "song/download_archive.h"
#include "song/song_path.h"
#include "text/ascii.h"
#include "text/utf8_path.h"
#include "text/reasons.h"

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

// The site of each address: the one of --site, or the one its host names
// (the generic finder for a web address whose host names none). The reason
// when an address is no web address or names several sites.
std::optional<std::string> AssignSites(const std::vector<std::string>& addresses, std::optional<SongSite> chosen,
                                       std::vector<SongSite>& sites) {
  sites.clear();
  for (const std::string& address : addresses) {
    if (chosen) {
      sites.push_back(*chosen);
      continue;
    }
    auto site = SiteForAddress(address);
    if (auto* failure = std::get_if<std::string>(&site)) return std::move(*failure);
    sites.push_back(std::get<SongSite>(site));
  }
  return std::nullopt;
}

// The path tells the progress line of the song's bytes.
class ConsoleSongEvents final : public SongEvents {
 public:
  explicit ConsoleSongEvents(ProgressLine& progress) : progress_(progress) {}
  void Downloading(const DownloadProgress& update) override { progress_.Update(update); }
  void DownloadEnded(const std::filesystem::path& file) override { progress_.End(PathUtf8(file.filename())); }

 private:
  ProgressLine& progress_;
};

// The request of the options for one address; the one-time notice is armed
// for every run, and the printer keeps the first.
SongRequest RequestOf(const CliOptions& options, const std::string& address, SongSite site,
                      DownloadArchive* archive) {
  const DownloadOptions& download = options.download;
  SongRequest request;
  request.playPage = address;
  request.site = site;
  request.genericFallback = options.genericFallback;
  request.trace = options.verbose;
  request.onceNoticeDue = true;
  request.download = download.enabled;
  request.folder = Utf8Path(download.folder);
  request.nameTemplate = download.outputTemplate;
  request.resume = download.resume;
  request.overwrite = download.overwrite;
  request.retries = download.retries;
  request.finish = download.finish;
  request.embedTitle = download.embedMetadata;
  request.archive = archive;
  return request;
}

ProgressStyle StyleOf(ProgressChoice choice, bool errIsTerminal) {
  switch (choice) {
    case ProgressChoice::WhenTerminal: return errIsTerminal ? ProgressStyle::InPlace : ProgressStyle::None;
    case ProgressChoice::Lines: return ProgressStyle::Lines;
    case ProgressChoice::None: break;
  }
  return ProgressStyle::None;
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

// The places of a page's songs that -I picks, or all of them in order.
std::vector<std::size_t> PickedPlacesOf(const CliOptions& options, std::size_t count) {
  if (options.playlistItems) return PickedPlaces(*options.playlistItems, count);
  std::vector<std::size_t> places(count);
  for (std::size_t i = 0; i < count; ++i) places[i] = i + 1;
  return places;
}

// One song of a page of many songs, through the one song path with its
// resolve behind it; the record carries that resolve as if the path had
// run it, so that every output format reads it alike.
SongRecord PageSongRecord(const CliOptions& options, const FoundSong& found, SongSite site, DownloadArchive* archive,
                          PlaceInPage place, SongEvents& events) {
  SongRequest request = RequestOf(options, found.playPage, site, archive);
  request.resolved = ResolvedSongAddress{found.title, found.audioAddress};
  SongResult song = RunSong(request, events);
  Resolution& resolution = song.resolution.emplace();
  resolution.address = found.playPage;
  resolution.site = site;
  resolution.title = found.title;
  resolution.audioAddress = found.audioAddress;
  return SongRecord{std::move(song), options.download.enabled, place};
}

// The songs of the addresses downloaded through the one song path, as
// plain -d has them, each a song of the export in the order given; one
// that could not be had keeps its place, with the reason. What the
// downloads tell goes to standard error: standard output is the export's.
std::vector<CarSource> DownloadForCarStick(const CliOptions& options, const std::vector<std::string>& addresses,
                                           const std::vector<SongSite>& sites, DownloadArchive* archive,
                                           ProgressLine& progress, std::ostream& err) {
  std::vector<CarSource> sources(addresses.size());
  bool onceNoticeShown = false;
  RunInOrder<SongRecord>(
      addresses.size(), options.jobs,
      [&](std::size_t i) {
        ConsoleSongEvents events(progress);
        return SongRecord{RunSong(RequestOf(options, addresses[i], sites[i], archive), events), true, std::nullopt};
      },
      [&](std::size_t i, SongRecord&& record) {
        progress.Clear();
        if (record.Resolved().onceNotice) {
          if (onceNoticeShown) DropOnceNotice(record);
          onceNoticeShown = true;
        }
        err << FormatRunNotes(record) << FormatSongNotice(record) << std::flush;
        const SongResult& song = record.song;
        CarSource& source = sources[i];
        source.file = song.file;
        source.title = song.title.empty() ? addresses[i] : song.title;
        std::error_code error;
        const bool usable = song.outcome == SongOutcome::Saved || song.outcome == SongOutcome::Kept ||
                            song.outcome == SongOutcome::Unfinished || song.outcome == SongOutcome::Archived;
        if (!record.Ok()) {
          source.missing = ReasonText(reasons::kNoAudioAddress, {record.Resolved().address});
        } else if (!usable || !std::filesystem::is_regular_file(song.file, error)) {
          source.missing = song.reason.empty() ? "the song was not downloaded" : song.reason;
        }
      });
  return sources;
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
  if (options.carStick.sortFolder) return Finish(out, err, RunCarSort(options.carStick, options.json, out, err));
  if (options.carStick.destination && !options.download.enabled) {
    return Finish(out, err,
                  RunCarStick(options.carStick, addresses, options.json,
                              StyleOf(options.download.progress, errIsTerminal), out, err));
  }
  if (addresses.empty()) return UsageError(err, "no address given");

  std::vector<SongSite> sites;
  if (const auto failure = AssignSites(addresses, options.site, sites)) return UsageError(err, *failure);
  const OutputMode mode = ModeOf(options);

  if (const auto failure = ConfigureNetwork(options)) return UsageError(err, *failure);
  DownloadArchive archive;
  if (options.download.archive) {
    if (const auto failure = archive.Load(Utf8Path(*options.download.archive))) return UsageError(err, *failure);
  }
  DownloadArchive* const archiveInUse = options.download.archive ? &archive : nullptr;
  ProgressLine progress(err, StyleOf(options.download.progress, errIsTerminal));

  if (options.carStick.destination) {
    // Measuring the loudness needs the audio module: known before any
    // download.
    if (options.carStick.settings.loudness && !CarSongsAvailable()) {
      return UsageError(err, "--car-stick is not available in this build");
    }
    const std::vector<CarSource> sources = DownloadForCarStick(options, addresses, sites, archiveInUse, progress, err);
    return Finish(out, err,
                  RunCarStickExport(options.carStick, sources, options.json,
                                    StyleOf(options.download.progress, errIsTerminal), out, err));
  }

  bool allResolved = true;
  bool onceNoticeShown = false;
  const auto deliver = [&](std::size_t, SongRecord&& record) {
    progress.Clear();
    // The one-time notice belongs to the first address, in their order,
    // whose run showed it, as if they had been resolved one by one.
    if (record.Resolved().onceNotice) {
      if (onceNoticeShown) DropOnceNotice(record);
      onceNoticeShown = true;
    }
    err << FormatRunNotes(record) << std::flush;
    out << (options.aria2 ? FormatAria2Entry(record, options.download.outputTemplate) : FormatRecord(record, mode))
        << std::flush;
    if (!record.Ok()) {
      allResolved = false;
      err << "tunelark-cli: " << DisplayLine(ReasonText(reasons::kNoAudioAddress, {record.Resolved().address}))
          << '\n' << std::flush;
    }
    err << FormatSongNotice(record) << std::flush;
    if (record.TellsFile() &&
        (record.song.outcome == SongOutcome::Failed || record.song.outcome == SongOutcome::Unfinished)) {
      allResolved = false;
    }
  };
  if (!options.allSongs) {
    RunInOrder<SongRecord>(
        addresses.size(), options.jobs,
        [&](std::size_t i) {
          ConsoleSongEvents events(progress);
          return SongRecord{RunSong(RequestOf(options, addresses[i], sites[i], archiveInUse), events),
                            options.download.enabled, std::nullopt};
        },
        deliver);
    return Finish(out, err, allResolved ? kExitAllResolved : kExitSomeUnresolved);
  }
  for (std::size_t page = 0; page < addresses.size(); ++page) {
    const PageSongs found = FindPageSongs({addresses[page], sites[page], options.jobs});
    if (!found.failure.empty()) {
      allResolved = false;
      err << "tunelark-cli: " << DisplayLine(found.failure) << '\n' << std::flush;
      continue;
    }
    const std::vector<std::size_t> places = PickedPlacesOf(options, found.songs.size());
    RunInOrder<SongRecord>(
        places.size(), options.jobs,
        [&](std::size_t i) {
          const std::size_t place = places[i];
          ConsoleSongEvents events(progress);
          return PageSongRecord(options, found.songs[place - 1], sites[page], archiveInUse,
                                PlaceInPage{place, found.songs.size()}, events);
        },
        deliver);
  }
  return Finish(out, err, allResolved ? kExitAllResolved : kExitSomeUnresolved);
}

}  // namespace tunelark
