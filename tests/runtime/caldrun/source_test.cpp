/*
 * Checks the source handles that carry a path: making one copies the text, asking for the path
 * gives it back until release, and anything else gives null. Paths must fit the fixed capacity
 * with their terminating zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "contracts/caldrun.h"

namespace {

TEST(CaldrunSource, KeepsItsOwnCopyOfThePath) {
    std::string path = "/tmp/embedded.cwk";
    CdrSource first = CdrMakeSource(path.c_str());
    CdrSource second = CdrMakeSource("other");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Changing the caller's string afterwards would show through if the source had kept the
    // pointer.
    path[0] = 'X';
    EXPECT_STREQ(CdrSourcePath(first), "/tmp/embedded.cwk");
    EXPECT_STREQ(CdrSourcePath(second), "other");
    CdrReleaseSource(first);
    // Releasing one source must leave the other usable.
    EXPECT_STREQ(CdrSourcePath(second), "other");
    CdrReleaseSource(second);
}

TEST(CaldrunSource, AnythingButALiveSourceHasNoPath) {
    // The dispatcher hands plain path texts here too; a short one must not be
    // read past its end.
    char short_text[] = "a";
    EXPECT_EQ(CdrSourcePath(reinterpret_cast<CdrSource>(short_text)), nullptr);
    EXPECT_EQ(CdrSourcePath(nullptr), nullptr);
    CdrSource released = CdrMakeSource("gone");
    ASSERT_NE(released, nullptr);
    CdrReleaseSource(released);
    // A released handle must be recognised as no longer live, not answered with its old path.
    EXPECT_EQ(CdrSourcePath(released), nullptr);
    // Releasing what is not a source leaves it alone.
    CdrReleaseSource(reinterpret_cast<CdrSource>(short_text));
    CdrReleaseSource(nullptr);
    EXPECT_STREQ(short_text, "a");
}

TEST(CaldrunSource, RefusesPathsThatDoNotFit) {
    EXPECT_EQ(CdrMakeSource(nullptr), nullptr);
    EXPECT_EQ(CdrMakeSource(std::string(QM_PATH_CAPACITY, 'n').c_str()), nullptr);
    // One below the capacity is the longest that fits, the terminating zero taking the last place.
    CdrSource longest = CdrMakeSource(std::string(QM_PATH_CAPACITY - 1, 'n').c_str());
    ASSERT_NE(longest, nullptr);
    EXPECT_EQ(std::string(CdrSourcePath(longest)), std::string(QM_PATH_CAPACITY - 1, 'n'));
    CdrReleaseSource(longest);
}

}  // namespace
