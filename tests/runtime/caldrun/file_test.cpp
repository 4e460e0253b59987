/*
 * Checks the Cdr file calls against real files in a scratch folder: buffered reads and writes,
 * reads in place, seeks, flushes, and the comparison of two paths. The reading tests write known
 * bytes from PatternBytes, open them through OpenFile and keep a position of their own, which
 * picks the expected byte out of the contents. The writing tests close the handle before
 * ReadWholeFile looks at the result, so buffered bytes have to be out by then. Many sizes lie
 * around 65536 bytes, the largest count a read in place accepts. Seeks run from a table, each
 * followed by a one-byte read.
 */
#include <gtest/gtest.h>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "contracts/caldrun.h"
#include "tests/runtime/caldrun/scratch_folder.h"
#include "tests/support/small_disk.h"

namespace {

// Several times the library's buffer, and not a multiple of it.
constexpr size_t kDocumentSize = 300001;

// Closes the file at the end of the scope, which the writing tests use to finish a file before
// reading it back. After a failed open the destructor still passes null on, so CdrCloseFile has to
// accept null. Do not copy an OpenFile: both copies would close the same handle.
struct OpenFile {
    explicit OpenFile(const std::string& path, const char* mode) : file(CdrOpenFile(path.c_str(), mode)) {}
    ~OpenFile() { CdrCloseFile(file); }
    CdrFile file;
};

// Next byte of the file, or -1 at its end.
int ReadOneByte(CdrFile file) {
    // Unsigned, so a byte of 0xFF would come back as 255 and not be mistaken for the -1 that marks
    // the end.
    unsigned char byte = 0;
    return CdrRead(&byte, 1, 1, file) == 1 ? byte : -1;
}

TEST(CaldrunFile, ByteByByteReadGivesTheContentsAcrossRefillsThenEndOfFile) {
    ScratchFolder scratch;
    std::vector<unsigned char> contents = PatternBytes(kDocumentSize);
    OpenFile input(scratch.WriteFile("doc", contents), "rb");
    ASSERT_NE(input.file, nullptr);
    for (size_t i = 0; i < contents.size(); ++i) ASSERT_EQ(ReadOneByte(input.file), contents[i]) << "offset " << i;
    EXPECT_EQ(ReadOneByte(input.file), -1);
    // Asked again, the end is still the end: the first failed read must not start the buffer over.
    EXPECT_EQ(ReadOneByte(input.file), -1);
}

TEST(CaldrunFile, MixedReadSizesKeepTheirPlace) {
    ScratchFolder scratch;
    std::vector<unsigned char> contents = PatternBytes(kDocumentSize);
    OpenFile input(scratch.WriteFile("doc", contents), "rb");
    ASSERT_NE(input.file, nullptr);
    size_t position = 0;
    // Small, odd, larger-than-buffer and single reads in turn.
    for (size_t size : {1u, 13u, 65535u, 1u, 100000u, 2u, 70000u}) {
        std::vector<unsigned char> piece(size);
        ASSERT_EQ(CdrRead(piece.data(), 1, static_cast<int32_t>(size), input.file), static_cast<int32_t>(size));
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), contents.begin() + static_cast<long>(position)))
            << "read of " << size << " at " << position;
        position += size;
    }
    // At the end only what is left comes back.
    std::vector<unsigned char> rest(kDocumentSize);
    EXPECT_EQ(CdrRead(rest.data(), 1, static_cast<int32_t>(rest.size()), input.file),
              static_cast<int32_t>(kDocumentSize - position));
    // The count alone would not show a shifted position, so the first byte of the remainder is
    // checked too.
    EXPECT_EQ(rest[0], contents[position]);
}

// Reads in place mixed with copying reads and seeks, across the buffer's
// edges: each gives the file's bytes where it stands, and what is left at the
// end. A count the buffer cannot hold reads nothing and is CdrRead's.
TEST(CaldrunFile, ReadsInPlaceKeepTheirPlaceAcrossTheBuffersEdges) {
    ScratchFolder scratch;
    std::vector<unsigned char> contents = PatternBytes(kDocumentSize);
    OpenFile input(scratch.WriteFile("doc", contents), "rb");
    ASSERT_NE(input.file, nullptr);
    const void* bytes = nullptr;
    // One byte more than the buffer holds. The refusal must not move the file, since the loop
    // below starts comparing at position 0.
    EXPECT_EQ(CdrReadInPlace(input.file, 65537, &bytes), -1);
    EXPECT_EQ(bytes, nullptr);
    size_t position = 0;
    // Even sizes are read in place, odd ones copied, and negative ones seek. The position goes 1,
    // 4097, 69633, 69636, 129636, back to 129629, then 195164, 195166, back to 195066, then 199162
    // and 264698. The first 65536-byte read starts at offset 1 + 4096, so its bytes cannot all lie
    // in a buffer filled from the start of the file, yet they must come back in one piece.
    for (int32_t size : {1, 4096, 65536, 3, 60000, -7, 65535, 2, -100, 4096, 65536}) {
        if (size < 0) {  // a seek back or forth
            ASSERT_EQ(CdrSeek(input.file, size, CDR_SEEK_CURRENT), 0);
            // The cast makes a negative size a huge unsigned number, and the addition wraps round
            // to the right place: 129636 with -7 gives 129629.
            position += static_cast<size_t>(size);
            continue;
        }
        std::vector<unsigned char> piece(static_cast<size_t>(size));
        if (size % 2 == 0) {
            ASSERT_EQ(CdrReadInPlace(input.file, size, &bytes), size) << "at " << position;
            // Copied out so that both kinds of read go through the same comparison below.
            std::memcpy(piece.data(), bytes, piece.size());
        } else {
            ASSERT_EQ(CdrRead(piece.data(), 1, size, input.file), size) << "at " << position;
        }
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), contents.begin() + static_cast<long>(position)))
            << "read of " << size << " at " << position;
        position += piece.size();
    }
    // 300001 - 264698 leaves 35303 bytes, less than a full buffer, so the next read in place has
    // to come back short. The assertion guards this if the sizes above are changed.
    const auto left = static_cast<int32_t>(kDocumentSize - position);
    ASSERT_LT(left, 65536);
    ASSERT_EQ(CdrReadInPlace(input.file, 65536, &bytes), left);
    EXPECT_EQ(std::memcmp(bytes, contents.data() + position, static_cast<size_t>(left)), 0);
    EXPECT_EQ(CdrReadInPlace(input.file, 1, &bytes), 0);
    // bytes still held the pointer of the previous read, so this shows that a read at the end
    // clears it and leaves the caller no stale address.
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(CdrReadInPlace(nullptr, 1, &bytes), 0);
}

TEST(CaldrunFile, ReadsCountWholeItemsOnly) {
    ScratchFolder scratch;
    std::vector<unsigned char> contents = PatternBytes(10);
    OpenFile input(scratch.WriteFile("doc", contents), "rb");
    ASSERT_NE(input.file, nullptr);
    unsigned char items[12] = {};
    EXPECT_EQ(CdrRead(items, 4, 3, input.file), 2);  // 10 bytes hold two whole 4-byte items
    // Index 7 is the last byte of the second item, so both whole items were delivered and not just
    // counted.
    EXPECT_EQ(items[7], contents[7]);
}

TEST(CaldrunFile, BadTransfersFailWithoutTouchingTheFile) {
    ScratchFolder scratch;
    std::string path = scratch.WriteFile("doc", PatternBytes(16));
    OpenFile input(path, "rb");
    OpenFile output(scratch.PathOf("out"), "wb");
    ASSERT_NE(input.file, nullptr);
    ASSERT_NE(output.file, nullptr);
    unsigned char byte = 0;
    // The checks ask only for less than one item, which leaves the library free to answer 0 or a
    // negative number.
    EXPECT_LT(CdrRead(nullptr, 1, 1, input.file), 1);
    EXPECT_LT(CdrRead(&byte, 0, 1, input.file), 1);
    EXPECT_LT(CdrRead(&byte, 1, 0, input.file), 1);
    EXPECT_LT(CdrRead(&byte, 1, -1, input.file), 1);
    EXPECT_LT(CdrRead(&byte, 1, 1, nullptr), 1);
    // A file opened for writing cannot be read, and further down one opened for reading cannot be
    // written.
    EXPECT_LT(CdrRead(&byte, 1, 1, output.file), 1);
    EXPECT_LT(CdrWrite(nullptr, 1, 1, output.file), 1);
    EXPECT_LT(CdrWrite(&byte, 1, 0, output.file), 1);
    EXPECT_LT(CdrWrite(&byte, 1, 1, nullptr), 1);
    EXPECT_LT(CdrWrite(&byte, 1, 1, input.file), 1);
    EXPECT_NE(CdrSeek(nullptr, 0, CDR_SEEK_CURRENT), 0);
    // The first byte is still the next one, so none of the refused calls moved the input file.
    EXPECT_EQ(ReadOneByte(input.file), PatternBytes(16)[0]);
}

// One seek: read some bytes, move, then see which byte comes next. For a seek that fails,
// next_byte_at equals bytes_read_first, because the place must not change.
struct SeekCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores only.
    const char* name;
    size_t bytes_read_first;  // one at a time, so the buffer is in its usual state
    int32_t offset;
    // 0 counts from the start of the file and 2 from its end, besides CDR_SEEK_CURRENT; the table
    // also tries 9, which must be refused.
    int32_t origin;
    bool succeeds;
    long long next_byte_at;  // -1: the end of the file
};

class CaldrunSeek : public testing::TestWithParam<SeekCase> {};

TEST_P(CaldrunSeek, LandsWhereAskedOrFailsInPlace) {
    const SeekCase& c = GetParam();
    ScratchFolder scratch;
    std::vector<unsigned char> contents = PatternBytes(kDocumentSize);
    OpenFile input(scratch.WriteFile("doc", contents), "rb");
    ASSERT_NE(input.file, nullptr);
    for (size_t i = 0; i < c.bytes_read_first; ++i) ASSERT_NE(ReadOneByte(input.file), -1);
    int32_t result = CdrSeek(input.file, c.offset, c.origin);
    // Zero means success and any other result failure, so the cases do not depend on a particular
    // error number.
    EXPECT_EQ(result == 0, c.succeeds) << "result " << result;
    int expected = c.next_byte_at < 0 ? -1 : contents[static_cast<size_t>(c.next_byte_at)];
    EXPECT_EQ(ReadOneByte(input.file), expected);
}

// The same size as a signed 32-bit number, the type of a seek's offset, so that it can be negated
// in the table.
constexpr int32_t kSize = static_cast<int32_t>(kDocumentSize);

// The cases cover moves inside the buffer, out of it and back over a refill: after 70000 single
// bytes, -10000 lands at 60000, before the 65536 where the second buffer load would begin. Seeking
// past the end succeeds and the next read finds nothing, but a target before the start fails:
// -300002 from the end of 300001 bytes would be -1.
INSTANTIATE_TEST_SUITE_P(Cases, CaldrunSeek,
                         testing::Values(SeekCase{"ForwardInsideBuffer", 10, 5, CDR_SEEK_CURRENT, true, 15},
                                         SeekCase{"ForwardPastBuffer", 10, 200000, CDR_SEEK_CURRENT, true, 200010},
                                         SeekCase{"BackInsideBuffer", 1000, -500, CDR_SEEK_CURRENT, true, 500},
                                         SeekCase{"BackAcrossRefill", 70000, -10000, CDR_SEEK_CURRENT, true, 60000},
                                         SeekCase{"NoMove", 3, 0, CDR_SEEK_CURRENT, true, 3},
                                         SeekCase{"BackToStart", 70000, -70000, CDR_SEEK_CURRENT, true, 0},
                                         SeekCase{"BeforeStartFails", 5, -6, CDR_SEEK_CURRENT, false, 5},
                                         SeekCase{"FarBeforeStartFails", 70000, -80000, CDR_SEEK_CURRENT, false, 70000},
                                         SeekCase{"ToEndThenNothing", 0, kSize, CDR_SEEK_CURRENT, true, -1},
                                         SeekCase{"PastEndThenNothing", 0, kSize + 10, CDR_SEEK_CURRENT, true, -1},
                                         SeekCase{"FromStart", 70000, 123, 0, true, 123},
                                         SeekCase{"FromEnd", 10, -1, 2, true, kSize - 1},
                                         SeekCase{"FromEndInsideBuffer", kDocumentSize - 10, -20, 2, true, kSize - 20},
                                         SeekCase{"FromEndToTheEnd", 10, 0, 2, true, -1},
                                         SeekCase{"FromEndBeforeStartFails", 10, -kSize - 1, 2, false, 10},
                                         SeekCase{"UnknownOriginFails", 7, 1, 9, false, 7}),
                         [](const testing::TestParamInfo<SeekCase>& info) { return info.param.name; });

// What a caller learns of how far its reader got: the place the last file
// closed on its thread had reached, seeks included; files written and other
// threads' files leave it.
TEST(CaldrunFile, TheLastReadPositionIsWhereThisThreadsLastReadFileWasClosed) {
    ScratchFolder scratch;
    const std::string document = scratch.WriteFile("doc", PatternBytes(kDocumentSize));
    // The assertions inside leave only this lambda when they fail, not the whole test, so the
    // position checks that follow still run.
    auto read_and_close = [&](size_t bytes, int32_t seek) {
        CdrFile file = CdrOpenFile(document.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        for (size_t i = 0; i < bytes; ++i) ASSERT_NE(ReadOneByte(file), -1);
        ASSERT_EQ(CdrSeek(file, seek, CDR_SEEK_CURRENT), 0);
        CdrCloseFile(file);
    };
    // 70000 bytes read and 5 taken back give 69995, the place at closing and not the furthest byte
    // read.
    read_and_close(70000, -5);
    EXPECT_EQ(CdrLastReadPosition(), 69995);
    CdrCloseFile(CdrOpenFile(scratch.PathOf("out").c_str(), "wb"));
    // Joined at once, so the other thread has closed its file before the position is looked at
    // again.
    std::thread([&] { read_and_close(10, 0); }).join();
    EXPECT_EQ(CdrLastReadPosition(), 69995) << "a file written, another thread's file";
    std::thread([&] { EXPECT_EQ(CdrLastReadPosition(), -1) << "a thread that closed none"; }).join();
    read_and_close(3, 0);
    // The smaller value replaces 69995: the latest close counts, not the largest position.
    EXPECT_EQ(CdrLastReadPosition(), 3);
}

#if defined(__linux__)
// A document the caller holds open, named by its /proc/self/fd alias, reads
// as it does by its name, whatever the holder's own descriptor does meanwhile;
// one the holder may only write is still read, from the file it names.
TEST(CaldrunFile, ADocumentHeldOpenReadsAsByItsName) {
    ScratchFolder scratch;
    const std::vector<unsigned char> contents = PatternBytes(kDocumentSize);
    const std::string path = scratch.WriteFile("doc", contents);
    for (const int mode : {O_RDONLY, O_WRONLY}) {
        const int held = ::open(path.c_str(), mode | O_CLOEXEC);
        ASSERT_GE(held, 0);
        {
            // Lives in a scope of its own, so the holder's place is checked after the library has
            // closed its handle as well.
            OpenFile input("/proc/self/fd/" + std::to_string(held), "rb");
            ASSERT_NE(input.file, nullptr) << "mode " << mode;
            std::vector<unsigned char> start(1000);
            ASSERT_EQ(CdrRead(start.data(), 1, 1000, input.file), 1000);
            ASSERT_EQ(::lseek(held, 12345, SEEK_SET), 12345);  // the holder's place is its own
            // 1000 of the 300001 bytes are gone, so 299001 must follow, from byte 1000 on and not
            // from the holder's 12345.
            std::vector<unsigned char> rest(kDocumentSize);
            EXPECT_EQ(CdrRead(rest.data(), 1, static_cast<int32_t>(rest.size()), input.file),
                      static_cast<int32_t>(kDocumentSize - 1000));
            EXPECT_TRUE(std::equal(start.begin(), start.end(), contents.begin()));
            EXPECT_TRUE(std::equal(contents.begin() + 1000, contents.end(), rest.begin())) << "mode " << mode;
        }
        // Reading to the end and closing must leave the holder's offset alone, which would not be
        // so if the library read through the held descriptor itself.
        EXPECT_EQ(::lseek(held, 0, SEEK_CUR), 12345) << "mode " << mode;
        ::close(held);
    }
}
#endif

TEST(CaldrunFile, WrittenBytesReadBackInOrder) {
    ScratchFolder scratch;
    std::string path = scratch.PathOf("out");
    std::vector<unsigned char> expected = PatternBytes(kDocumentSize);
    {
        OpenFile output(path, "wb");
        ASSERT_NE(output.file, nullptr);
        size_t position = 0;
        // Mostly single bytes, as the filter copies embedded documents, with a
        // block and a larger-than-buffer write among them.
        for (; position < 150000; ++position) ASSERT_EQ(CdrWrite(&expected[position], 1, 1, output.file), 1);
        ASSERT_EQ(CdrWrite(&expected[position], 1, 1000, output.file), 1000);
        position += 1000;
        // The result counts items while the position counts bytes: 50000 items of 2 bytes move it
        // by 100000, to 251000. The remaining 49001 bytes go out one by one.
        ASSERT_EQ(CdrWrite(&expected[position], 2, 50000, output.file), 50000);
        position += 100000;
        for (; position < kDocumentSize; ++position) ASSERT_EQ(CdrWrite(&expected[position], 1, 1, output.file), 1);
    }
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(CaldrunFile, SeekWhileWritingOverwritesInPlace) {
    ScratchFolder scratch;
    std::string path = scratch.PathOf("out");
    {
        OpenFile output(path, "wb");
        ASSERT_NE(output.file, nullptr);
        ASSERT_EQ(CdrWrite("abcdefgh", 1, 8, output.file), 8);
        // Eight bytes written and 5 taken back put the place at 3, so "XY" replaces "de" and the
        // file reads "abcXYfgh".
        ASSERT_EQ(CdrSeek(output.file, -5, CDR_SEEK_CURRENT), 0);
        ASSERT_EQ(CdrWrite("XY", 1, 2, output.file), 2);
        // The place is now 5, and 6 back would be before the start. After this refusal the seek to
        // the end must still work and add "!" as the ninth byte.
        EXPECT_NE(CdrSeek(output.file, -6, CDR_SEEK_CURRENT), 0);
        ASSERT_EQ(CdrSeek(output.file, 0, 2), 0);
        ASSERT_EQ(CdrWrite("!", 1, 1, output.file), 1);
    }
    std::vector<unsigned char> contents = ReadWholeFile(path);
    EXPECT_EQ(std::string(contents.begin(), contents.end()), "abcXYfgh!");
}

TEST(CaldrunFile, AFullDiskIsReportedByTheFlushAndFailsEveryLaterWrite) {
    ScratchFolder scratch;
    // The disk has 8192 bytes, less than the 20000 written below, while those still fit the
    // library's buffer. That way the write succeeds and the flush is the first call to meet the
    // full disk.
    const auto disk = SmallDisk::Mount(scratch.folder() / "disk", 8192);
    if (!disk) GTEST_SKIP() << "no small disk can be mounted here";
    // Declared after disk, so the file is closed before the disk object goes away.
    OpenFile output(disk->PathOf("out"), "wb");
    ASSERT_NE(output.file, nullptr);
    std::vector<unsigned char> block(20000, 'x');
    // With nothing written yet there is nothing to lose, so a later ENOSPC comes from the block
    // and not from opening the file.
    EXPECT_EQ(CdrFlushFile(output.file), 0);
    // Taken into the buffer: the loss only shows when the buffer is written.
    ASSERT_EQ(CdrWrite(block.data(), 1, static_cast<int32_t>(block.size()), output.file),
              static_cast<int32_t>(block.size()));
    EXPECT_EQ(CdrFlushFile(output.file), ENOSPC);
    EXPECT_EQ(CdrFlushFile(output.file), ENOSPC) << "the loss stays reported";
    // Bytes after a lost piece would leave a file with a hole in it.
    EXPECT_LT(CdrWrite(block.data(), 1, 1, output.file), 1);
    EXPECT_NE(CdrFlushFile(nullptr), 0);
}

TEST(CaldrunFile, WritingNeverFollowsALinkAndOpensOnlyRegularFiles) {
    ScratchFolder scratch;
    const std::string target = scratch.WriteFile("target", PatternBytes(100));
    const std::string link = scratch.PathOf("link");
    std::error_code error;
    // The form with an error code does not throw, so a system that refuses links skips the test
    // instead of failing it.
    std::filesystem::create_symlink(target, link, error);
    if (error) GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(CdrOpenFile(link.c_str(), "wb"), nullptr);
    EXPECT_EQ(ReadWholeFile(target), PatternBytes(100)) << "the link's target is untouched";
    EXPECT_EQ(CdrOpenFile(scratch.folder().string().c_str(), "wb"), nullptr) << "a folder";
    // On Linux a folder can be opened for reading and only the read fails, so the open itself has
    // to find out what it was given.
    EXPECT_EQ(CdrOpenFile(scratch.folder().string().c_str(), "rb"), nullptr) << "a folder";
    // Reading through a link to a document is fine: the document is read.
    OpenFile input(link, "rb");
    EXPECT_EQ(ReadOneByte(input.file), PatternBytes(1)[0]);
}

TEST(CaldrunFile, SameFileIsTheSameFileHoweverItIsNamed) {
    ScratchFolder scratch;
    const std::string document = scratch.WriteFile("doc", PatternBytes(4));
    const std::string other = scratch.WriteFile("other", PatternBytes(4));
    // The same file through a "." step, so comparing the two strings would call them different.
    const std::string spelt_otherwise = (scratch.folder() / "." / "doc").string();
    const std::string hard_link = scratch.PathOf("hard");
    std::error_code error;
    // Where hard links cannot be made, error is set and the table below compares the document with
    // itself in that row.
    std::filesystem::create_hard_link(document, hard_link, error);
    struct Case {
        const char* what;
        std::string first, second;
        int32_t same;
    } const cases[] = {
        {"one path", document, document, 1},
        {"spelt otherwise", document, spelt_otherwise, 1},
        {"a hard link", document, error ? document : hard_link, 1},
        {"another file", document, other, 0},
        {"a missing file", document, scratch.PathOf("missing"), 0},
        {"both missing", scratch.PathOf("missing"), scratch.PathOf("missing"), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CdrIsSameFile(c.first.c_str(), c.second.c_str()), c.same) << c.what;
    EXPECT_EQ(CdrIsSameFile(nullptr, document.c_str()), 0);
}

TEST(CaldrunFile, WriteModeEmptiesAnExistingFile) {
    ScratchFolder scratch;
    std::string path = scratch.WriteFile("out", PatternBytes(100));
    // Nothing is written, so opening alone must have removed the 100 bytes.
    CdrCloseFile(CdrOpenFile(path.c_str(), "wb"));
    EXPECT_TRUE(ReadWholeFile(path).empty());
}

TEST(CaldrunFile, OpenFailsForBadPathsAndModes) {
    ScratchFolder scratch;
    std::string existing = scratch.WriteFile("doc", PatternBytes(4));
    std::string missing_file = scratch.PathOf("missing");
    std::string missing_folder = scratch.PathOf("missing/out");
    // The folder's path and 260 letters together are too long and are cut to exactly
    // QM_PATH_CAPACITY characters, which leaves no room for the terminating null in a buffer of
    // that size.
    std::string too_long = scratch.PathOf(std::string(QM_PATH_CAPACITY, 'n')).substr(0, QM_PATH_CAPACITY);
    struct Case {
        const char* what;
        const char* path;
        const char* mode;
    } const cases[] = {
        {"missing file", missing_file.c_str(), "rb"},
        {"missing folder", missing_folder.c_str(), "wb"},
        {"null path", nullptr, "rb"},
        {"260-byte path, reading", too_long.c_str(), "rb"},
        {"260-byte path, writing", too_long.c_str(), "wb"},
        {"null mode", existing.c_str(), nullptr},
        {"empty mode", existing.c_str(), ""},
        {"text mode", existing.c_str(), "r"},
        {"append mode", existing.c_str(), "ab"},
        {"update mode", existing.c_str(), "rb+"},
    };
    for (const Case& c : cases) {
        CdrFile file = CdrOpenFile(c.path, c.mode);
        EXPECT_EQ(file, nullptr) << c.what;
        // Passes on the expected null, which must do no harm, and closes the file should an open
        // succeed after all.
        CdrCloseFile(file);
    }
    EXPECT_FALSE(std::filesystem::exists(missing_folder));
    // All 4 bytes are still there, so the refused modes neither emptied the file nor added to it.
    EXPECT_EQ(ReadWholeFile(existing).size(), 4u);
}

}  // namespace
