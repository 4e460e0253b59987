/*
 * Checks that caldrun's memory blocks start as zeros, keep their contents when resized and can be
 * freed, null included. Sizes that overflow when multiplied must give no block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "contracts/caldrun.h"

TEST(CaldrunMemory, BlocksStartZeroAndResizeKeepsContentsAndZeroesGrowth) {
    auto* block = static_cast<unsigned char*>(CdrAlloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
    // A non-zero fill tells kept bytes from the zeroed growth after them.
    std::memset(block, 0xAB, 64);
    block = static_cast<unsigned char*>(CdrResize(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[63], 0xAB);
    for (int i = 64; i < 4096; ++i) ASSERT_EQ(block[i], 0) << i;
    block = static_cast<unsigned char*>(CdrResize(block, 8));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[7], 0xAB);
    CdrFree(block);
    CdrFree(nullptr);
}

TEST(CaldrunMemory, ZeroFilledCountTimesSizeAndOverflowGivesZero) {
    auto* items = static_cast<uint16_t*>(CdrAllocZero(1000, 2));
    ASSERT_NE(items, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(items[i], 0);
    CdrFree(items);
    // The product is 2 to the 32nd, which would wrap to 0 in 32 bits.
    EXPECT_EQ(CdrAllocZero(0x10000, 0x10000), nullptr);
}
