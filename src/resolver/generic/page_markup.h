// What the finder keeps of a page's markup as the page goes by: meta tags,
// the title, <base href>, <audio> and its <source>s, the old players'
// <object>, <embed> and flashvars, what scripts and links offer. Values are copies, raw: entities and escapes are undone later, by
// the candidate's cleaning. Scripts are read as each one ends, so that
// nothing of a script outlives it but what the signals take from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resolver/generic/candidate_list.h"

namespace tunelark {

struct MetaTag {
  std::string property;  // empty when absent
  std::string name;
  std::string content;
};

// An address an old player was given, and whether the element says it is a
// media player (a Windows Media Player object, an <embed> of its type or
// an audio type, a <bgsound>): one that does not counts only when its
// address ends in an audio or playlist extension, as a Flash movie or an
// image in the same attributes does not.
struct PlayerAddress {
  std::string raw;
  bool mediaPlayer = false;
  std::size_t place = 0;  // as CandidateList::Candidate's
};

struct PageMarkup {
  std::vector<MetaTag> metas;
  std::optional<std::string> title;     // text of the first <title>
  std::optional<std::string> baseHref;  // of the first <base> that has one
  // <meta charset>, or the charset of <meta http-equiv="Content-Type">,
  // whichever comes first.
  std::optional<std::string> declaredCharset;
  std::size_t audioElements = 0;
  CandidateList audioSources{false};        // src or data-src of <audio>
  CandidateList sourcesInAudio{false};      // src or data-src of <source> inside <audio>
  std::vector<PlayerAddress> objectParams;  // <param name=URL|FileName|src value>, in order
  std::vector<PlayerAddress> embedSources;  // <embed src> and <bgsound src>, in order
  // The file, mp3, soundFile or url of each flashvars (of a <param> or an
  // <embed>), entities and percent-escapes decoded.
  CandidateList flashvarsAddresses{false};
  std::size_t flashvars = 0;  // how many flashvars there were
  std::size_t jsonLdScripts = 0;
  std::size_t invalidJsonLdScripts = 0;
  CandidateList jsonLdUrls{false};      // contentUrls, in order
  CandidateList scriptValues{true};     // the named quoted values of every script
  CandidateList links{true};            // the href of every <a>

  // A script as it ends: JSON-LD read for its audio, and any script for
  // its named values. `place` is the script tag's, as
  // CandidateList::Candidate's.
  void AddScript(std::string_view type, std::string_view text, std::size_t place);
  // A flashvars value as written ("file=a.mp3&amp;autostart=1"), of the
  // tag at `place`.
  void AddFlashvars(std::string_view value, std::size_t place);
};

}  // namespace tunelark
