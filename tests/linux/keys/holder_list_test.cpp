#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "holder_list.h"

namespace {

// Beyond its room the holder list takes no press, so that no key is ever
// down without a holder to let it go; a held key still repeats, and a
// release makes room again.
TEST(HolderList, FullListTakesNoNewPressButKeepsItsHolders) {
  HolderList holders;
  for (uint32_t device = 1; device <= HolderList::Capacity; ++device)
    ASSERT_NE(holders.Press(device, KEY_A, KEY_X), HolderList::PressResult::NoRoom) << device;
  EXPECT_EQ(holders.Press(1000, KEY_A, KEY_Y), HolderList::PressResult::NoRoom);
  EXPECT_FALSE(holders.IsDown(KEY_Y));
  EXPECT_FALSE(holders.Release(1000, KEY_A, KEY_Y));
  EXPECT_EQ(holders.Press(1, KEY_A, KEY_X), HolderList::PressResult::AlreadyDown);
  EXPECT_FALSE(holders.Release(1, KEY_A, KEY_X));
  EXPECT_EQ(holders.Press(1000, KEY_A, KEY_Y), HolderList::PressResult::Pressed);
}

}  // namespace
