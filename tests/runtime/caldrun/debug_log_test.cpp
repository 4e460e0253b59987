/*
 * Checks how a debug log gets its path, is opened, written and closed. The flag word is passed
 * again on each write and close, so the tests vary it call by call as well as at opening. Results
 * are judged by the returned handle and by the bytes found in a scratch folder after closing.
 */
#include <gtest/gtest.h>

#include <string>

#include "contracts/caldrun.h"
#include "contracts/records.h"
#include "tests/runtime/caldrun/scratch_folder.h"

namespace {

struct LogPathCase {
    const char* base;
    const char* suffix;
    std::string expected;
};

TEST(CaldrunLog, PathIsBaseSuffixAndLogOrEmptyWhenItWouldNotFit) {
    // The 1 is for the terminating zero and the 4 for ".log". With a capacity of 260 the longest
    // base has 255 characters and gives 259 with the ending; one more must give an empty path.
    std::string longest_base(QM_PATH_CAPACITY - 1 - 4, 'b');
    std::string base_one_too_long(QM_PATH_CAPACITY - 4, 'b');
    const LogPathCase cases[] = {
        {"C:\\out\\a.txt", "", "C:\\out\\a.txt.log"},
        {"/out/a.txt", "-2", "/out/a.txt-2.log"},
        {"a", nullptr, "a.log"},
        {longest_base.c_str(), "", longest_base + ".log"},
        {base_one_too_long.c_str(), "", ""},
        {longest_base.c_str(), "s", ""},
        {nullptr, "", ""},
    };
    for (const LogPathCase& c : cases) {
        // The preset text shows that a refused path is actively cleared, not just left alone.
        char buffer[QM_PATH_CAPACITY] = "untouched";
        CdrLogPath(c.base, c.suffix, buffer);
        EXPECT_EQ(buffer, c.expected) << (c.base ? c.base : "null base");
    }
    CdrLogPath("a", "", nullptr);
}

TEST(CaldrunLog, WritesOnlyWhenTheFlagIsSet) {
    ScratchFolder scratch;
    std::string path = scratch.PathOf("out.txt.log");
    EXPECT_EQ(CdrOpenLog(0, path.c_str()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));

    // A second flag is set as well, so the debug bit must be tested by itself and not by comparing
    // the whole word.
    CdrLog log = CdrOpenLog(QM_FLAG_DEBUG_LOG | QM_FLAG_TOLERATE_EMBEDDED, path.c_str());
    ASSERT_NE(log, nullptr);
    CdrWriteLog(QM_FLAG_DEBUG_LOG, log, "\nBEGIN:\n", 0);
    // This call and the next two must add nothing: flag clear, null text, null log. The exact
    // comparison at the end would show any stray byte.
    CdrWriteLog(0, log, "not wanted", 0);
    CdrWriteLog(QM_FLAG_DEBUG_LOG, log, nullptr, 0);
    CdrWriteLog(QM_FLAG_DEBUG_LOG, nullptr, "nowhere", 0);
    CdrWriteLog(QM_FLAG_DEBUG_LOG, log, "/docs/a.cwk", 0);
    CdrCloseLog(QM_FLAG_DEBUG_LOG, log);
    CdrCloseLog(QM_FLAG_DEBUG_LOG, nullptr);

    std::vector<unsigned char> contents = ReadWholeFile(path);
    EXPECT_EQ(std::string(contents.begin(), contents.end()), "\nBEGIN:\n/docs/a.cwk");
}

TEST(CaldrunLog, OpenFailsWhenTheFileCannotBeCreated) {
    ScratchFolder scratch;
    EXPECT_EQ(CdrOpenLog(QM_FLAG_DEBUG_LOG, scratch.PathOf("missing/out.log").c_str()), nullptr);
    EXPECT_EQ(CdrOpenLog(QM_FLAG_DEBUG_LOG, nullptr), nullptr);
    // A path of exactly the capacity leaves no room for its terminating zero.
    EXPECT_EQ(CdrOpenLog(QM_FLAG_DEBUG_LOG, std::string(QM_PATH_CAPACITY, 'n').c_str()), nullptr);
}

}  // namespace
