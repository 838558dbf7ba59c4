/*
 * Tests that ListItem counts from 1 and gives the empty text for any index outside 1 to ListCount.
 */
#include "text/text_list.h"

#include <gtest/gtest.h>

namespace tunelark {
namespace {

TEST(ListItemTest, OutsideTheListGivesTheEmptyText) {
  const TextList list{"one", "", "three"};
  EXPECT_EQ(ListCount(list), 3);
  EXPECT_EQ(ListItem(list, 1), "one");
  EXPECT_EQ(ListItem(list, 2), "");
  EXPECT_EQ(ListItem(list, 3), "three");
  EXPECT_EQ(ListItem(list, 0), "");
  EXPECT_EQ(ListItem(list, 4), "");
  EXPECT_EQ(ListItem(list, -1), "");
  EXPECT_EQ(ListItem(TextList{}, 1), "");
}

}  // namespace
}  // namespace tunelark
