/*
 * Runs ResolveCommand end to end against a RecordingView, which records its calls, and a FakeWeb
 * of canned pages, then checks what the view ends up showing. Cases cover an empty or blank
 * address, selections outside the list, a retired row, the selected row running while the other
 * rows only compare the selection, failed checks, and the once-per-start notice held in the global
 * OnceNoticePending. The rest cover the 100 ms pauses and what may happen during them: another row
 * picked, a nested run, the window closed. The fixture loads three pages that pass their rows'
 * checks and clears OnceNoticePending before and after each test.
 */
#include "resolver/resolve_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_web.h"
#include "recording_view.h"
#include "resolver/notices.h"
#include "resolver/site_table.h"
#include "site_rows.h"

namespace tunelark {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::FakeWeb;
using testing::RecordedNotice;
using testing::RecordingView;
using testing::ViewCallKind;

// Expected notices as text, icon and optional caption; the empty-address and retired notices carry
// no caption.
const RecordedNotice kEmptyAddress{std::string(kEmptyAddressNotice), StopIcon, std::nullopt};
const RecordedNotice kWrongSite{std::string(kWrongSiteNotice), StopIcon, "Error"};
const RecordedNotice kRetired{std::string(kRetiredSiteNotice), NoIcon, std::nullopt};
const RecordedNotice kMixdjOnce{std::string(kMixdjDownloadNotice), InformationIcon,
                                std::string(kMixdjDownloadNoticeTitle)};

// Small play pages that pass their row's check and hold its markers.
constexpr char kAddress3378[] = "http://www.3378dj.com/play/1.html";
constexpr char kPage3378[] = "<title>T4</title>3378 x,'1','url','http://a/4.mp3','showaudiocontrols'";
constexpr char kAddressCcc333[] = "http://www.ccc333.com/dj/1.htm";
constexpr char kPageCcc333[] = "<title>T11</title>ccc333 var righturl=\"http://a/11.mp3\";</script>";
constexpr char kAddressMixdj[] = "http://www.mixdj.com/play/1.html";
constexpr char kPageMixdj[] = "<title>T7</title>mixdj var fileUrl = \"m/7.m4a\";";

class ResolveCommandTest : public ::testing::Test {
 protected:
  // The old title and download let tests tell untouched fields from written ones;
  // OnceNoticePending is global and outlives a test, so it is cleared before each.
  ResolveCommandTest() {
    view.title = "old title";
    view.download = "old download";
    web.pages[kAddress3378] = kPage3378;
    web.pages[kAddressCcc333] = kPageCcc333;
    web.pages[kAddressMixdj] = kPageMixdj;
    OnceNoticePending = 0;
  }
  // Cleared again so a test that arms the notice leaves no state for the next one.
  ~ResolveCommandTest() override { OnceNoticePending = 0; }

  // Counts selection reads: a run through every row reads it kSiteCount times, while a recipe that
  // stops ends the reads at its own row, giving row + 1 reads.
  int SelectionReads() const {
    int reads = 0;
    for (const auto& call : view.Calls()) {
      reads += call.kind == ViewCallKind::ReadSelection ? 1 : 0;
    }
    return reads;
  }

  FakeWeb web;
  RecordingView view;
};

class EmptyAddressTest : public ResolveCommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(EmptyAddressTest, ShowsOnlyTheNoticeWhateverIsSelected) {
  view.selection = GetParam();
  ResolveCommand(view);
  // Whatever the selection, the run reads only the address, shows one notice and stops: the
  // selection is never read and nothing is fetched.
  EXPECT_THAT(view.CallKinds(), ElementsAre(ViewCallKind::ReadUrl, ViewCallKind::Notice));
  EXPECT_THAT(view.Notices(), ElementsAre(kEmptyAddress));
  EXPECT_THAT(web.requested, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(AnySelection, EmptyAddressTest, ::testing::Values(-1, 0, kDjkkRow, kMixdjRow, kPastTheList - 1, kPastTheList));

class NoRowSelectedTest : public ResolveCommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoRowSelectedTest, DoesNothingVisible) {
  view.url = kAddressCcc333;
  view.selection = GetParam();
  ResolveCommand(view);
  EXPECT_THAT(view.Notices(), IsEmpty());
  EXPECT_EQ(view.WriteCount(), 0);
  // Every row compares the selection once and none matches, so nothing is written or fetched.
  EXPECT_EQ(SelectionReads(), static_cast<int>(kSiteCount));
  EXPECT_THAT(web.requested, IsEmpty());
}

// -1 lies before the first row, and kPastTheList and 1000 lie after the last.
INSTANTIATE_TEST_SUITE_P(OutsideTheList, NoRowSelectedTest, ::testing::Values(-1, kPastTheList, 1000));

TEST_F(ResolveCommandTest, RetiredRowOnlySaysSo) {
  view.url = kAddressCcc333;
  view.selection = kDjkkRow;
  ResolveCommand(view);
  // A retired row shows its notice without an icon and asks for no page.
  EXPECT_THAT(view.Notices(), ElementsAre(kRetired));
  EXPECT_EQ(view.WriteCount(), 0);
  EXPECT_THAT(web.requested, IsEmpty());
  EXPECT_EQ(SelectionReads(), kDjkkRow + 1) << "a stopped recipe ends the run";
}

TEST_F(ResolveCommandTest, RunsTheSelectedRowOnceAndTestsTheRest) {
  view.url = kAddressCcc333;
  view.selection = kCcc333Row;
  ResolveCommand(view);
  EXPECT_EQ(view.title, "T11");
  EXPECT_EQ(view.download, "http://a/11.mp3");
  EXPECT_THAT(view.Notices(), IsEmpty());
  // The selected row's page is fetched once; the rows after it only compare the selection.
  EXPECT_THAT(web.requested, ElementsAre(kAddressCcc333));
  EXPECT_EQ(SelectionReads(), static_cast<int>(kSiteCount));
}

// A blank address is not empty: it goes to the fetch, which gets nothing.
TEST_F(ResolveCommandTest, BlankAddressFailsTheCheck) {
  view.url = "   ";
  view.selection = kCcc333Row;
  ResolveCommand(view);
  // The fetch of "   " gets nothing, so the title is written empty while the download keeps its
  // old text.
  EXPECT_EQ(view.title, "");
  EXPECT_EQ(view.download, "old download");
  EXPECT_THAT(view.Notices(), ElementsAre(kWrongSite));
}

TEST_F(ResolveCommandTest, PageOfAnotherSiteWritesItsTitleAndKeepsDownload) {
  view.url = kAddressCcc333;
  view.selection = k3378Row;
  ResolveCommand(view);
  // The title is written from the fetched page before the row's check fails, so it shows the other
  // site's title.
  EXPECT_EQ(view.title, "T11");
  EXPECT_EQ(view.download, "old download");
  EXPECT_THAT(view.Notices(), ElementsAre(kWrongSite));
  EXPECT_EQ(SelectionReads(), k3378Row + 1) << "a stopped recipe ends the run";
}

TEST_F(ResolveCommandTest, CheckTokenIsCaseSensitive) {
  web.pages[kAddressMixdj] = "<title>T7</title>MixDJ var fileUrl = \"m/7.m4a\";";
  view.url = kAddressMixdj;
  view.selection = kMixdjRow;
  ResolveCommand(view);
  // The token is matched exactly, so "MixDJ" fails the check for kMixdjRow.
  EXPECT_THAT(view.Notices(), ElementsAre(kWrongSite));
  EXPECT_EQ(view.download, "old download");
}

TEST_F(ResolveCommandTest, Dj97KeepsTitleWhenItsCheckFails) {
  view.url = kAddressCcc333;
  view.selection = kDj97Row;
  ResolveCommand(view);
  // Unlike the k3378Row case, the title stays untouched when the check fails.
  EXPECT_EQ(view.title, "old title");
  EXPECT_EQ(view.download, "old download");
  EXPECT_THAT(view.Notices(), ElementsAre(kWrongSite));
}

TEST_F(ResolveCommandTest, MixdjNoticeComesOncePerProgramStartAfterDownload) {
  OnceNoticePending = 1;
  view.url = kAddressMixdj;
  view.selection = kMixdjRow;
  ResolveCommand(view);
  EXPECT_THAT(view.Notices(), ElementsAre(kMixdjOnce));
  const auto kinds = view.CallKinds();
  // The first notice must not be the first call, and the call just before it must be the download
  // write.
  const auto notice = std::find(kinds.begin(), kinds.end(), ViewCallKind::Notice);
  ASSERT_NE(notice, kinds.begin());
  EXPECT_EQ(*(notice - 1), ViewCallKind::WriteDownload);
  // Showing the notice clears the flag, so a second run on a new view writes the download with no
  // notice.
  EXPECT_EQ(OnceNoticePending, 0);

  RecordingView again;
  again.url = kAddressMixdj;
  again.selection = kMixdjRow;
  ResolveCommand(again);
  EXPECT_EQ(again.download, "http://www.mixdj.com/m/7.m4a");
  EXPECT_THAT(again.Notices(), IsEmpty());
}

TEST_F(ResolveCommandTest, MixdjRunThatFailsItsCheckKeepsTheNoticeDue) {
  OnceNoticePending = 1;
  view.url = kAddressCcc333;
  view.selection = kMixdjRow;
  ResolveCommand(view);
  EXPECT_THAT(view.Notices(), ElementsAre(kWrongSite));
  // A failed check shows only the wrong-site notice and leaves the flag set for a later run.
  EXPECT_EQ(OnceNoticePending, 1);
}

TEST_F(ResolveCommandTest, MixdjShowsNoNoticeBeforeTheWindowArmsIt) {
  view.url = kAddressMixdj;
  view.selection = kMixdjRow;
  ResolveCommand(view);
  // With the flag at 0 no notice is shown and the flag stays 0.
  EXPECT_THAT(view.Notices(), IsEmpty());
  EXPECT_EQ(OnceNoticePending, 0);
}

TEST_F(ResolveCommandTest, EveryPauseLastsOneHundredMilliseconds) {
  web.pages["http://www.hi193.com/play/1.htm"] = "<title>T0</title>hi193";
  view.url = "http://www.hi193.com/play/1.htm";
  view.selection = kHi193Row;
  ResolveCommand(view);
  int pauses = 0;
  for (const auto& call : view.Calls()) {
    if (call.kind == ViewCallKind::Pause) {
      EXPECT_EQ(call.number, 100);
      ++pauses;
    }
  }
  // This page has no url param, so the run pauses once before its title and once before asking for
  // the bare base: two pauses of 100 each.
  EXPECT_EQ(pauses, 2);
}

// Row 4 pauses between its title and its check; the user picks another site
// meanwhile.
TEST_F(ResolveCommandTest, HigherRowPickedDuringPauseRunsAfterTheFirst) {
  view.url = kAddress3378;
  view.selection = k3378Row;
  view.OnPause(1, [](RecordingView& v) {
    v.selection = kCcc333Row;
    v.url = kAddressCcc333;
  });
  ResolveCommand(view);
  // Rows are tried in increasing order, so the higher row picked during the pause is still reached
  // and runs on the new address, fetched second.
  EXPECT_THAT(web.requested, ElementsAre(kAddress3378, kAddressCcc333));
  EXPECT_EQ(view.title, "T11");
  EXPECT_EQ(view.download, "http://a/11.mp3");
}

TEST_F(ResolveCommandTest, LowerRowPickedDuringPauseDoesNotRun) {
  view.url = kAddress3378;
  view.selection = k3378Row;
  view.OnPause(1, [](RecordingView& v) { v.selection = k92ccRow; });
  ResolveCommand(view);
  // The lower row was already passed, so only the first page is fetched and the first row's
  // download stands.
  EXPECT_THAT(web.requested, ElementsAre(kAddress3378));
  EXPECT_EQ(view.download, "http://a/4.mp3");
}

TEST_F(ResolveCommandTest, HigherRowPickedDuringPauseDoesNotRunAfterAFailedCheck) {
  view.url = kAddressCcc333;
  view.selection = k3378Row;
  view.OnPause(1, [](RecordingView& v) { v.selection = kCcc333Row; });
  ResolveCommand(view);
  // The failed check stops the run before the newly picked row is reached, so nothing more is
  // fetched.
  EXPECT_THAT(web.requested, ElementsAre(kAddressCcc333));
  EXPECT_THAT(view.Notices(), ElementsAre(kWrongSite));
  EXPECT_EQ(view.download, "old download");
}

// A second press during a pause runs a whole resolve inside it; the paused
// run then goes on, and its later writes win.
TEST_F(ResolveCommandTest, NestedRunDuringPauseEndsBeforeThePausedRunGoesOn) {
  web.pages["http://www.3378dj.com/play/2.html"] =
      "<title>N</title>3378 ,'1','url','http://a/nested.mp3','showaudiocontrols'";
  view.url = kAddress3378;
  view.selection = k3378Row;
  view.OnPause(1, [](RecordingView& v) {
    v.url = "http://www.3378dj.com/play/2.html";
    ResolveCommand(v);
    EXPECT_EQ(v.title, "N");
    EXPECT_EQ(v.download, "http://a/nested.mp3");
  });
  ResolveCommand(view);
  EXPECT_THAT(web.requested, ElementsAre(kAddress3378, "http://www.3378dj.com/play/2.html"));
  // One pause in each run: the outer run's pause, then the nested run's own.
  EXPECT_EQ(view.PauseCount(), 2);
  EXPECT_EQ(view.title, "N") << "the paused run wrote its title before the pause";
  EXPECT_EQ(view.download, "http://a/4.mp3");
}

// hi193 pauses before its title and before its second download.
class ClosedDuringPauseTest : public ResolveCommandTest,
                              public ::testing::WithParamInterface<int> {};

TEST_P(ClosedDuringPauseTest, RunEndsAtOnceWithoutTouchingTheView) {
  const std::string page = "<title>T0</title>hi193 <param name=\"url\" value=\"get/1\">";
  web.pages["http://www.hi193.com/play/1.htm"] = page;
  web.pages["http://www.hi193.com/get/1"] = "http://a/0.mp3";
  view.url = "http://www.hi193.com/play/1.htm";
  view.selection = kHi193Row;
  // The window closes at the first or second pause; the run must end right there, with that pause
  // as the last call, only the play page fetched and the download untouched.
  view.CloseOnPause(GetParam());
  ResolveCommand(view);
  EXPECT_EQ(view.Calls().back().kind, ViewCallKind::Pause);
  EXPECT_EQ(view.PauseCount(), GetParam());
  EXPECT_THAT(web.requested, ElementsAre("http://www.hi193.com/play/1.htm"));
  EXPECT_EQ(view.download, "old download");
}

INSTANTIATE_TEST_SUITE_P(FirstAndSecondPause, ClosedDuringPauseTest, ::testing::Values(1, 2));

TEST_F(ResolveCommandTest, WindowClosedDuringANestedRunEndsBothRuns) {
  view.url = kAddress3378;
  view.selection = k3378Row;
  // The nested run's pause is the second overall; closing there ends the nested run and the outer
  // one, which both fetched the same page and wrote no download.
  view.OnPause(1, [](RecordingView& v) { ResolveCommand(v); });
  view.CloseOnPause(2);
  ResolveCommand(view);
  EXPECT_EQ(view.Calls().back().kind, ViewCallKind::Pause);
  EXPECT_THAT(web.requested, ElementsAre(kAddress3378, kAddress3378));
  EXPECT_EQ(view.download, "old download");
}

}  // namespace
}  // namespace tunelark
