/*
 * Checks the stream functions through the two kinds of stream they create, one backed by a
 * callback and one by an open file. A write returns the number of bytes taken, or -1 on failure,
 * and a flush returns 0 or -1. A descriptor stream may hold bytes back, so its tests look at the
 * file itself to see what has arrived. The tests release each stream before closing the file under
 * it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "contracts/merrow.h"

namespace {

struct Sink {
    std::string text;
    bool fail = false;
};

// Appends exactly the given number of bytes, so the data needs no terminator. With the fail flag
// set it returns -1 and keeps nothing, which lets a test make the stream fail halfway through its
// life.
int32_t QM_CALL CollectInto(void* context, int32_t length, const void* bytes) {
    auto* sink = static_cast<Sink*>(context);
    if (sink->fail) return -1;
    sink->text.append(static_cast<const char*>(bytes), static_cast<size_t>(length));
    return length;
}

}  // namespace

TEST(MerrowStream, CallbackStreamReceivesBytesAndReportsFailure) {
    Sink sink;
    MerrowStream stream = MerrowStreamFromCallback(CollectInto, &sink);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(MerrowWriteStream(stream, 5, "hello"), 5);
    // A null pointer is accepted when the length is 0; with length 2 the next test expects -1.
    EXPECT_EQ(MerrowWriteStream(stream, 0, nullptr), 0);
    EXPECT_EQ(sink.text, "hello");
    sink.fail = true;
    EXPECT_EQ(MerrowWriteStream(stream, 1, "x"), -1);
    MerrowReleaseStream(stream);
}

TEST(MerrowStream, BadArgumentsGiveMinusOne) {
    EXPECT_EQ(MerrowWriteStream(nullptr, 3, "abc"), -1);
    EXPECT_EQ(MerrowStreamFromCallback(nullptr, nullptr), nullptr);
    Sink sink;
    MerrowStream stream = MerrowStreamFromCallback(CollectInto, &sink);
    EXPECT_EQ(MerrowWriteStream(stream, -1, "abc"), -1);
    EXPECT_EQ(MerrowWriteStream(stream, 2, nullptr), -1);
    MerrowReleaseStream(stream);
    MerrowReleaseStream(nullptr);
}

namespace {

// Windows wants the operating system's handle behind the C descriptor, other systems the
// descriptor itself; intptr_t holds either.
intptr_t DescriptorOf(std::FILE* file) {
#if defined(_WIN32)
    return _get_osfhandle(_fileno(file));
#else
    return fileno(file);
#endif
}

// Reads from the start to the end of the file. Reading leaves the position at the end, so bytes
// the stream sends afterwards are appended and do not overwrite what was there.
std::string ContentsOf(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string contents;
    char piece[4096];
    for (size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;) contents.append(piece, got);
    return contents;
}

}  // namespace

TEST(MerrowStream, DescriptorStreamWritesToTheFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    MerrowStream stream = MerrowStreamFromDescriptor(DescriptorOf(file));
    ASSERT_EQ(MerrowWriteStream(stream, 6, "stream"), 6);
    // No flush comes before this, so the six bytes reach the file at the latest through the
    // release.
    MerrowReleaseStream(stream);
    EXPECT_EQ(ContentsOf(file), "stream");
    std::fclose(file);
}

// Small writes gather in the stream's buffer; a flush sends them, in order
// with writes larger than the buffer, which go out directly.
TEST(MerrowStream, DescriptorStreamKeepsSmallWritesUntilFlushed) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    MerrowStream stream = MerrowStreamFromDescriptor(DescriptorOf(file));
    ASSERT_EQ(MerrowWriteStream(stream, 3, "abc"), 3);
    EXPECT_EQ(ContentsOf(file), "");
    const std::string large(100000, 'x');
    ASSERT_EQ(MerrowWriteStream(stream, static_cast<int32_t>(large.size()), large.data()), 100000);
    ASSERT_EQ(MerrowWriteStream(stream, 3, "def"), 3);
    EXPECT_EQ(MerrowFlushStream(stream), 0);
    EXPECT_EQ(ContentsOf(file), "abc" + large + "def");
    EXPECT_EQ(MerrowFlushStream(stream), 0);
    MerrowReleaseStream(stream);
    std::fclose(file);
}

TEST(MerrowStream, FlushReportsBytesTheDescriptorRefused) {
    // Read-only: every write to it fails.
    const std::string path = (std::filesystem::temp_directory_path() / "merrow-read-only.txt").string();
    std::FILE* read_only = std::fopen(path.c_str(), "wb");
    ASSERT_NE(read_only, nullptr);
    std::fclose(read_only);
    read_only = std::fopen(path.c_str(), "rb");
    ASSERT_NE(read_only, nullptr);
    MerrowStream stream = MerrowStreamFromDescriptor(DescriptorOf(read_only));
    // The write succeeds because four bytes only go into the buffer; the refusal first shows at
    // the flush.
    EXPECT_EQ(MerrowWriteStream(stream, 4, "lost"), 4);
    EXPECT_EQ(MerrowFlushStream(stream), -1);
    // The failure sticks: after a failed flush even a small write that would fit the buffer gives
    // -1.
    EXPECT_EQ(MerrowWriteStream(stream, 4, "more"), -1);
    EXPECT_EQ(MerrowFlushStream(stream), -1);
    MerrowReleaseStream(stream);
    std::fclose(read_only);
    std::remove(path.c_str());
    EXPECT_EQ(MerrowFlushStream(nullptr), -1);
}
