// A link written <a href="..."> is read at once, with the processor's
// vectors where it has them: its address and whether it may be audio must
// be what the attribute walk and MayBeAudioAddress make of it.
#include "resolver/generic/plain_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resolver/generic/candidate_list.h"

namespace tunelark {
namespace {

struct Read {
  bool added = false;
  std::size_t count = 0;
  std::vector<std::string> kept;
};

template <bool (*kAdd)(std::string_view, std::size_t, std::size_t, CandidateList&)>
Read ReadWith(std::string_view page) {
  CandidateList links(true);
  Read read;
  read.added = kAdd(page, 1, 0, links);
  read.count = links.Count();
  for (const CandidateList::Candidate& candidate : links.Kept()) read.kept.push_back(candidate.raw);
  return read;
}

void ExpectRead(std::string_view page, std::string_view href) {
  for (const Read& read : {ReadWith<AddPlainLink>(page), ReadWith<AddPlainLinkPortable>(page)}) {
    ASSERT_TRUE(read.added) << page;
    EXPECT_EQ(read.count, 1u) << page;
    EXPECT_EQ(read.kept.size(), MayBeAudioAddress(href) ? 1u : 0u) << page;
    if (!read.kept.empty()) {
      EXPECT_EQ(read.kept.front(), href) << page;
    }
  }
}

// Each byte the candidate's cleaning acts on, or that ends a path, at every
// place in addresses of every length about the vectors' widths, before an
// audio extension and before another.
TEST(PlainLinks, ReadAsTheAttributeWalkReadsThem) {
  for (const std::string_view extension : {".mp3", ".htm", ".MP3"}) {
    for (const std::string_view inserted : {"", "&amp;", "\\", "\t", "\r", "\n", "?x=", "#a", " ", "\xCE\xE8"}) {
      for (std::size_t length = 0; length < 70; ++length) {
        for (std::size_t place = 0; place <= length; place += (inserted.empty() ? length + 1 : 1)) {
          std::string href = std::string(length, 'p') + std::string(extension);
          href.insert(place, inserted);
          for (const char quote : {'"', '\''}) {
            const std::string page = "<a href=" + std::string(1, quote) + href + quote + ">" + std::string(40, 't');
            ExpectRead(page, href);
          }
        }
      }
    }
  }
}

// Whether a link may be audio is told by its last byte first: every byte
// after the stem of each audio extension, and after a blank.
TEST(PlainLinks, EveryLastByteIsWeighedAsMayBeAudioAddressWeighsIt) {
  for (const std::string_view stem : {"/a.mp", "/a.m4", "/a.wm", "/a.aa", "/a.og", "/a.opu", "/a.fla", "/a.wa",
                                      "/a.MP", "/a.mp3", "/a.mp3\v"}) {
    for (int last = 0; last < 256; ++last) {
      if (last == '"' || last == '<') continue;
      const std::string href = std::string(stem) + static_cast<char>(last);
      ExpectRead("<a href=\"" + href + "\">" + std::string(40, 't'), href);
    }
  }
}

// A "<" before the closing quote, or bytes that end first, are the walk's
// to read: the link may be cut short by the next one, or still arriving.
TEST(PlainLinks, LeaveToTheWalkWhatTheyCannotSettle) {
  const std::string tail(40, 't');
  for (const std::string& page : std::vector<std::string>{"<a href=\"x<a href=\"y.mp3\">" + tail, "<a href=\"" + std::string(20, 'x') + ".mp3",
                                 "<a href=x.mp3>" + tail, "<a  href=\"x.mp3\">" + tail, "<a HREF=\"x.mp3\">" + tail,
                                 "<a href = \"x.mp3\">" + tail, "<abbr href=\"x.mp3\">" + tail}) {
    EXPECT_FALSE(ReadWith<AddPlainLink>(page).added) << page;
    EXPECT_FALSE(ReadWith<AddPlainLinkPortable>(page).added) << page;
  }
}

}  // namespace
}  // namespace tunelark
