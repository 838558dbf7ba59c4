/*
 * Builds the tunelark-cli command line with CLI11, parses it, and returns one of three outcomes:
 * options to run, text to show, or a one-line usage error. ParseCommandLine first declares every
 * option in its help group, binding most of them straight into a CliOptions. A few are bound to
 * local texts or flags that are converted after parsing. It then lays down the exclusions and
 * requirements between options, and parses, turning CLI11's help, version and error exceptions
 * into outcomes. Finally it checks what CLI11 cannot, in a fixed order, and the first failing
 * check becomes the usage error.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include "resolver/page_songs.h"
#include "resolver/site_of_address.h"
#include "audio/song_audio.h"
#include "audio/title_tag.h"
#include "resolver/site_table.h"

#ifndef TUNELARK_VERSION
#error "TUNELARK_VERSION must be defined by the build"
#endif

namespace tunelark {
namespace {

// Line breaks become spaces and trailing spaces are dropped, e.g. "bad value\n" becomes "bad
// value".
ParsedCommandLine UsageError(std::string reason) {
  ParsedCommandLine parsed;
  parsed.outcome = ParsedCommandLine::Outcome::UsageError;
  // Parser messages may span lines; the error must stay one line.
  for (char& c : reason) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  parsed.text = std::move(reason);
  return parsed;
}

ParsedCommandLine ShowText(std::string text) {
  ParsedCommandLine parsed;
  parsed.outcome = ParsedCommandLine::Outcome::ShowText;
  parsed.text = std::move(text);
  return parsed;
}

// Built at each call because it splices in the site key list and the example pages of the site
// entries.
std::string Footer() {
  return "Without --site, the site is the one whose key occurs in the host of the address.\n"
         "An http or https address whose host names no key goes to the generic finder, which looks for the audio the "
         "way web pages mark it: audio response, og:audio, twitter:player:stream, JSON-LD, <audio>, old players "
         "(object, embed, flashvars), script, link.\n"
         "Site keys, in row order: " + SiteKeyList() + "\n"
         "Batch file: one address a line; blank lines and lines starting with # are skipped.\n"
         "Addresses from the command line come first, then those of the batch file.\n"
         "Each address prints its record, failed or not, in the order of the addresses.\n"
         "Plain output prints control characters of a title or address as blanks; -j keeps them.\n"
         "Notices of the sites, failed downloads and the trace go to standard error.\n"
         "Environment: http_proxy, https_proxy, all_proxy and no_proxy, unless --proxy is given.\n"
         "Exit status: 0 every address gave an audio address (and -d its file, finished as asked), 1 some did not, "
         "2 usage error.\n"
         "\n"
         "Examples:\n"
         "  selection  tunelark-cli --site " + std::string(k3378Site.key) + " " +
             std::string(k3378Site.examplePage) + "\n"
         "             tunelark-cli -j http://music.example.com/song/7.html   (the generic finder)\n"
         "             tunelark-cli --generic-fallback -a songs.txt\n"
         "  output     tunelark-cli -g " + std::string(k9kuSite.examplePage) + "\n"
         "             tunelark-cli -j " + std::string(kHcdjSite.examplePage) + "\n"
         "  batch      tunelark-cli -N 8 -g -a songs.txt\n"
         "  many songs tunelark-cli --all-songs -I 1-5,-3: -j http://music.example.com/top100.html\n"
         "             tunelark-cli --all-songs -N 8 -d --download-archive done.txt ADDRESS   (only the new songs)\n"
         "             tunelark-cli --aria2 -a songs.txt | aria2c -i -\n"
         "  network    tunelark-cli --retries 5 --socket-timeout 10 --proxy socks5://127.0.0.1:1080 ADDRESS\n"
         "             tunelark-cli -v ADDRESS   (which fetch failed, which marker is missing)\n"
         "  download   tunelark-cli -d -P ~/Music -a songs.txt\n"
         "             tunelark-cli -d -o '%(site)s-%(id)s %(title)s.%(ext)s' --download-archive done.txt -a songs.txt\n"
         "  finish     tunelark-cli -d -x --normalize --embed-metadata ADDRESS   (MP3 at an even level)\n"
         "             tunelark-cli -d -x --audio-format m4a --audio-quality 192K --replaygain -a songs.txt\n"
         "  car stick  tunelark-cli --car-stick /media/me/STICK ~/Music/DJ   (play order, MP3 320K, -14 LUFS)\n"
         "             tunelark-cli --car-sort /media/me/STICK   (a stick filled by a file manager)";
}

}  // namespace

// Options whose raw text needs parsing of its own (site, items, format, quality, the car-stick
// texts) are read into locals first and converted only after CLI11 has accepted the line.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Turns a song's play-page address into its title and the address of its audio file.",
               "tunelark-cli"};
  app.footer(Footer());

  CliOptions options;
  // Holds --site's raw text, a row or a key, resolved by ParseSiteArgument after parsing.
  std::string site;
  constexpr const char* kSelection = "Selection";
  constexpr const char* kOutput = "Output";
  constexpr const char* kNetwork = "Network";
  constexpr const char* kBatch = "Batch";
  constexpr const char* kDownload = "Download";
  constexpr const char* kFinish = "Finishing";

  auto* siteOption = app.add_option("--site", site,
                                    "site row " + SiteRowRange() + ", or its key (see --list-sites); " +
                                        std::string(kFinderKey) + ": the generic finder, for any page")
                         ->type_name("SITE")->group(kSelection);
  auto* fallbackFlag = app.add_flag("--generic-fallback", options.genericFallback,
                                    "when a site's recipe finds no audio address, try the generic finder on its page")
                           ->group(kSelection);
  auto* allSongsFlag = app.add_flag("--all-songs", options.allSongs,
                                    "take every song the page offers (an album, a ranking, a list), in page order; on "
                                    "a site's page, its links to the same site, up to " +
                                        std::to_string(kMostSiteLinksTried) + " tried, -N at once")
                           ->group(kSelection);
  std::string items;
  auto* itemsOption = app.add_option("-I,--playlist-items", items,
                                     "with --all-songs: take only these songs, 1-based, as 1-5,8,-3: (ranges, "
                                     "negatives from the last, open ends, :STEP)")
                          ->type_name("SPEC")->group(kSelection);
  auto* listFlag =
      app.add_flag("--list-sites", options.listSites, "list index, key and label of each site")->group(kSelection);

  auto* titleFlag = app.add_flag("-e,--get-title", options.getTitle, "print the title alone")->group(kOutput);
  auto* urlFlag = app.add_flag("-g,--get-url", options.getUrl, "print the audio address alone")->group(kOutput);
  auto* jsonFlag = app.add_flag("-j,--json", options.json, "print one JSON object a line (not with -e or -g)")
                       ->group(kOutput);
  auto* aria2Flag = app.add_flag("--aria2", options.aria2,
                                 "print an input file for aria2c (-i): each audio address with its referer and "
                                 "file name")
                        ->group(kOutput);
  auto* verboseFlag = app.add_flag("-v,--verbose", options.verbose,
                                   "trace every fetch, cut, pause and notice, and each signal the generic finder tries, on "
                                   "standard error")
                          ->group(kOutput);

  // The value goes to options.retries for fetches; it is copied into the download settings only
  // when given (see below).
  auto* retriesOption = app.add_option("--retries", options.retries,
                                       "try a fetch that received nothing N more times (default 2; 0: never); a "
                                       "download, N broken transfers in a row (default " +
                                           std::to_string(kDefaultDownloadRetries) + ")")
                            ->type_name("N")->check(CLI::NonNegativeNumber)->group(kNetwork);
  auto* timeoutOption = app.add_option("--socket-timeout", options.socketTimeoutSeconds,
                                       "give up connecting, or a stalled transfer, after SECONDS (default 30)")
                            ->type_name("SECONDS")->check(CLI::PositiveNumber)->group(kNetwork);
  auto* proxyOption = app.add_option("--proxy", options.proxy,
                                     "use the proxy URL (http://, https://, socks5://); \"\" connects directly")
                          ->type_name("URL")->group(kNetwork);

  auto* batchOption = app.add_option("-a,--batch-file", options.batchFile,
                                     "read every address in FILE, lines starting with # skipped; - for standard input")
                          ->type_name("FILE")->group(kBatch);
  auto* jobsOption = app.add_option("-N,--jobs", options.jobs, "resolve up to N addresses at once (default 4)")
                         ->type_name("N")->check(CLI::PositiveNumber)->group(kBatch);
  DownloadOptions& download = options.download;
  auto* downloadFlag =
      app.add_flag("-d,--download", download.enabled, "download each song's audio into a file")->group(kDownload);
  auto* pathsOption = app.add_option("-P,--paths", download.folder, "save into DIR (default: here; made if missing)")
                          ->type_name("DIR")->group(kDownload);
  auto* outputOption = app.add_option("-o,--output", download.outputTemplate,
                                      "file name from %(title)s, %(ext)s, %(site)s and %(id)s (default " +
                                          std::string(kDefaultOutputTemplate) + ")")
                           ->type_name("TEMPLATE")->group(kDownload);
  // Kept apart because DownloadOptions stores the opposite, resume.
  bool noContinue = false;
  auto* noContinueFlag = app.add_flag("--no-continue", noContinue, "start an unfinished NAME.part over instead of "
                                                                   "continuing it")
                             ->group(kDownload);
  auto* overwriteFlag = app.add_flag("--force-overwrites", download.overwrite, "replace a file of the same name")
                            ->group(kDownload);
  auto* archiveOption = app.add_option("--download-archive", download.archive,
                                       "skip the songs FILE lists, and list each song downloaded")
                            ->type_name("FILE")->group(kDownload);
  auto* embedFlag = app.add_flag("--embed-metadata", download.embedMetadata,
                                 "write the title into the file's tags (MP3 as ID3v2.3, M4A, MP4, WMA, FLAC, Opus, WAV)")
                        ->group(kDownload);
  // These two are mapped onto DownloadOptions::progress after parsing.
  bool newline = false;
  bool noProgress = false;
  auto* newlineFlag = app.add_flag("--newline", newline, "print each progress update as a line of its own")
                          ->group(kDownload);
  auto* noProgressFlag = app.add_flag("--no-progress", noProgress, "print no progress")->group(kDownload);
  AudioRequest& finish = download.finish;
  auto* extractFlag = app.add_flag("-x,--extract-audio", finish.extract,
                                   "convert each song to --audio-format once it is downloaded")
                          ->group(kFinish);
  // Left as text here and turned into finish.format or finish.quality by ParseAudioFormat and
  // ParseAudioQuality after parsing.
  std::string format;
  auto* formatOption = app.add_option("--audio-format", format,
                                      AudioFormatList() + " (best: keep the codec; default " +
                                          std::string(kDefaultAudioFormat) + "); audio already in that codec is "
                                          "copied, not encoded again")
                           ->type_name("FORMAT")->group(kFinish);
  std::string quality;
  auto* qualityOption = app.add_option("--audio-quality", quality,
                                       "0 (best) to 10 as LAME's VBR levels, or a bit rate such as 192K (default " +
                                           std::to_string(kDefaultVbrLevel) + ")")
                            ->type_name("Q")->group(kFinish);
  auto* replayGainFlag = app.add_flag("--replaygain", finish.replayGain,
                                      "tag each song with its ReplayGain 2.0 track gain and peak (EBU R128)")
                             ->group(kFinish);
  auto* normalizeFlag = app.add_flag("--normalize", finish.normalize,
                                     "with -x: apply the gain to the audio, true peak at most -1 dBTP")
                            ->group(kFinish);
  auto* keepFlag = app.add_flag("-k,--keep-original", finish.keepOriginal,
                                "with -x: keep the downloaded file beside the converted one")
                       ->group(kFinish);
  // AddCarStickOptions fills carTexts' option pointers, so it must run before the exclusions below
  // dereference carTexts.stick and carTexts.sort.
  CarStickTexts carTexts;
  AddCarStickOptions(app, options.carStick, carTexts);
  // The positional arguments, which every option excluding addressArgs below forbids.
  auto* addressArgs =
      app.add_option("ADDRESS", options.addresses, "play-page addresses; with --car-stick, songs and folders, or with -d play-page addresses");
  // TUNELARK_VERSION must expand to a string literal for this concatenation to compile.
  app.set_version_flag("--version", "tunelark-cli " TUNELARK_VERSION);

  // -j already carries the title and the address, so the plain selectors
  // make no sense beside it, nor beside an aria2 input file.
  jsonFlag->excludes(urlFlag)->excludes(titleFlag);
  aria2Flag->excludes(jsonFlag)->excludes(urlFlag)->excludes(titleFlag);
  // --list-sites only prints the site table, so it cannot be combined with anything that selects,
  // resolves or downloads.
  listFlag->excludes(siteOption)->excludes(fallbackFlag)->excludes(titleFlag)->excludes(urlFlag)->excludes(batchOption)
      ->excludes(addressArgs)->excludes(aria2Flag)->excludes(downloadFlag);
  downloadFlag->excludes(aria2Flag);
  // -I only picks among the songs --all-songs takes.
  itemsOption->needs(allSongsFlag);
  allSongsFlag->excludes(listFlag);
  // The export reads songs already on the disk, or with -d downloads them
  // first.
  for (CLI::Option* other : {aria2Flag, urlFlag, titleFlag, siteOption, listFlag}) {
    carTexts.stick->excludes(other);
    carTexts.sort->excludes(other);
  }
  // --car-stick may be combined with -d, but --car-sort may not.
  carTexts.sort->excludes(downloadFlag);
  // A page of many songs has no one place on the stick.
  carTexts.stick->excludes(allSongsFlag);
  // The sort works on the stick alone; the export, by contrast, takes the positional arguments as
  // its sources.
  carTexts.sort->excludes(addressArgs)->excludes(batchOption);
  newlineFlag->excludes(noProgressFlag);
  // Each of these only changes how -d saves a file, so without -d it is a usage error.
  for (CLI::Option* option : {pathsOption, noContinueFlag, overwriteFlag, archiveOption, embedFlag, extractFlag,
                              replayGainFlag}) {
    option->needs(downloadFlag);
  }
  // These shape the conversion, so they need -x, which in turn needs -d.
  for (CLI::Option* option : {formatOption, qualityOption, normalizeFlag, keepFlag}) option->needs(extractFlag);
  // The help shows what each option takes, not the exclusions just made.
  siteOption->option_text("SITE");
  batchOption->option_text("FILE");
  itemsOption->option_text("SPEC");
  jobsOption->option_text("N");
  retriesOption->option_text("N");
  timeoutOption->option_text("SECONDS");
  proxyOption->option_text("URL");
  pathsOption->option_text("DIR");
  outputOption->option_text("TEMPLATE");
  archiveOption->option_text("FILE");
  formatOption->option_text("FORMAT");
  qualityOption->option_text("Q");
  addressArgs->option_text("...");
  for (CLI::Option* flag : {titleFlag, urlFlag, jsonFlag, aria2Flag, verboseFlag, listFlag, fallbackFlag, allSongsFlag, downloadFlag,
                            noContinueFlag, overwriteFlag, embedFlag, newlineFlag, noProgressFlag, extractFlag,
                            replayGainFlag, normalizeFlag, keepFlag}) {
    // A single space, rather than an empty string, is set for every flag.
    flag->option_text(" ");
  }

  // CLI11 signals help and version by throwing types derived from ParseError, so their catches
  // must come before the ParseError catch, or help would be reported as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return ShowText(app.help());
  } catch (const CLI::CallForAllHelp&) {
    return ShowText(app.help());
  } catch (const CLI::CallForVersion& version) {
    // what() holds the text given to set_version_flag.
    return ShowText(std::string(version.what()) + '\n');
  } catch (const CLI::ParseError& error) {
    return UsageError(error.what());
  }

  // The export's progress is shown as the downloads' is.
  for (CLI::Option* option : {newlineFlag, noProgressFlag}) {
    // CLI11's needs() adds options that must all be present, so this either-or requirement is
    // checked by hand after parsing.
    if (option->count() > 0 && downloadFlag->count() == 0 && carTexts.stick->count() == 0) {
      return UsageError(option->get_name() + " requires -d or --car-stick");
    }
  }
  if (siteOption->count() > 0) {
    // ParseSiteArgument accepts a row number or a key; an empty result is reported together with
    // the valid choices.
    options.site = ParseSiteArgument(site);
    if (!options.site) {
      return UsageError("unknown site '" + site + "'; use a row " + SiteRowRange() + " or one of the keys " + SiteKeyList());
    }
  }
  if (itemsOption->count() > 0) {
    // For example "1-5,8,-3:" takes songs one to five, the eighth, and the third-last through the
    // last; text it cannot parse is a usage error.
    options.playlistItems = ParsePlaylistItems(items);
    if (!options.playlistItems) {
      return UsageError("bad playlist items '" + items + "'; use places, ranges and steps such as 1-5,8,-3:");
    }
  }
  // Checked even without -d, since the template always has at least its default value.
  if (const auto failure = OutputTemplateError(download.outputTemplate)) return UsageError(*failure);
  // The title can only be embedded when the build has tag support.
  if (download.embedMetadata && !TitleTagsAvailable()) {
    return UsageError("--embed-metadata is not available in this build");
  }
  if (formatOption->count() > 0) {
    const auto parsed = ParseAudioFormat(format);
    if (!parsed) return UsageError("unknown audio format '" + format + "'; use one of " + AudioFormatList());
    finish.format = *parsed;
  }
  if (qualityOption->count() > 0) {
    const auto parsed = ParseAudioQuality(quality);
    if (!parsed) {
      return UsageError("bad audio quality '" + quality + "'; use 0 to " + std::to_string(kWorstVbrLevel) +
                        ", or a bit rate such as 192K");
    }
    finish.quality = *parsed;
  }
  // The message names --extract-audio when -x was given, else --replaygain.
  if (finish.Any() && !FinishingAvailable()) {
    return UsageError(std::string(finish.extract ? "--extract-audio" : "--replaygain") +
                      " is not available in this build");
  }
  // Reads the car-stick texts (bit rate, loudness, names) into options.carStick; any reason it
  // returns becomes the usage error.
  if (auto failure = FinishCarStickOptions(carTexts, options.carStick)) return UsageError(*failure);
  download.resume = !noContinue;
  // Without --retries, downloads keep kDefaultDownloadRetries, while fetches keep kDefaultRetries.
  if (retriesOption->count() > 0) download.retries = options.retries;
  // --newline and --no-progress exclude each other, so at most one of these two assignments runs.
  if (newline) download.progress = ProgressChoice::Lines;
  if (noProgress) download.progress = ProgressChoice::None;
  // The default outcome is Run, so the parsed options are what the caller acts on.
  ParsedCommandLine parsed;
  parsed.options = std::move(options);
  return parsed;
}

}  // namespace tunelark
