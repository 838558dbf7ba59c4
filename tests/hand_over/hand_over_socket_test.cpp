// What only the Linux channel has to show: its socket open to the user
// alone, and a folder others may enter refused rather than used.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "hand_over/hand_over.h"
#include "probe.h"
#include "scratch_folder.h"

namespace tunelark::hand_over {
namespace {

class HandOverSocket : public ::testing::Test {
 protected:
  HandOverSocket() { std::filesystem::create_directories(scratch_.Path()); }
  std::string Place() const { return TestPlace(scratch_.Path()); }

  testing::ScratchFolder scratch_;
};

TEST_F(HandOverSocket, TheSocketIsTheUsersAlone) {
  const Claim claim = ClaimChannel(Place());
  ASSERT_EQ(claim.state, ClaimState::Owned) << claim.failure;
  struct stat facts {};
  ASSERT_EQ(stat((Place() + "/instance.socket").c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
}

TEST_F(HandOverSocket, AFolderOthersMayEnterIsRefused) {
  ASSERT_EQ(mkdir(Place().c_str(), 0755), 0);
  chmod(Place().c_str(), 0755);
  const Claim claim = ClaimChannel(Place());
  EXPECT_EQ(claim.state, ClaimState::Failed);
  EXPECT_NE(claim.failure.find("open to other users"), std::string::npos) << claim.failure;
  EXPECT_FALSE(Connect(Place()));
}

}  // namespace
}  // namespace tunelark::hand_over
