#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "contracts/merrow.h"

namespace {

struct Sink {
    std::string text;
    bool fail = false;
};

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

TEST(MerrowStream, DescriptorStreamWritesToTheFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
#if defined(_WIN32)
    intptr_t descriptor = _get_osfhandle(_fileno(file));
#else
    intptr_t descriptor = fileno(file);
#endif
    MerrowStream stream = MerrowStreamFromDescriptor(descriptor);
    ASSERT_EQ(MerrowWriteStream(stream, 6, "stream"), 6);
    MerrowReleaseStream(stream);
    std::rewind(file);
    char back[8] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof back, file), 6u);
    EXPECT_STREQ(back, "stream");
    std::fclose(file);
}
