// Recognising documents and naming their kind from hand-made headers.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "contracts/result_codes.h"
#include "dispatcher/document_start.h"
#include "dispatcher/file_kind.h"
#include "dispatcher/text_sample.h"
#include "tests/dispatcher/scratch_folder.h"

namespace {

using drovix::Bytes;

// A header of the given version with kind_byte at kind_offset.
Bytes Header(uint8_t version, size_t kind_offset, uint8_t kind_byte) {
    // Bytes that are not set below stay zero. kind_offset must be less than kHeaderBytes, because
    // the indexing further down is unchecked.
    Bytes bytes(drovix::kHeaderBytes, 0);
    bytes[0] = version;
    std::memcpy(bytes.data() + 4, "BOBO", 4);
    bytes[kind_offset] = kind_byte;
    return bytes;
}

struct KindCase {
    uint8_t version;
    size_t kind_offset;
    uint8_t kind_byte;
    const char* name;
};

TEST(KindNameOf, TakesTheKindByteWhereEachVersionKeepsIt) {
    // The kind byte stands at 278 in version 6, 268 in version 5 and 256 in version 4. The rest of
    // the header is zero, which is itself the kind for "DR", so a lookup at the wrong offset would
    // answer "Apple Works DR"; the rows with a non-zero kind would show that.
    const KindCase cases[] = {
        {6, 278, 0, "Apple Works DR"},
        {6, 278, 1, "Apple Works WP"},
        {6, 278, 2, "Apple Works SS"},
        {6, 278, 3, "Apple Works DB"},
        {6, 278, 4, "Apple Works PT"},
        {6, 278, 5, "Apple Works PR"},
        {5, 268, 1, "Apple Works WP"},
        {5, 268, 2, "Apple Works SS"},
        {5, 268, 0, "Apple Works DR"},
        {4, 256, 1, "Apple Works WP"},
        // A kind no version has, and versions whose kind byte we do not know.
        {6, 278, 6, "Apple Works 6"},
        {6, 278, 0xFF, "Apple Works 6"},
        {3, 278, 1, "Apple Works 6"},
        {7, 278, 1, "Apple Works 6"},
    };
    for (const KindCase& c : cases) {
        // The version and kind are cast to int for the message, as a uint8_t would be printed as a
        // character.
        EXPECT_STREQ(drovix::KindNameOf(Header(c.version, c.kind_offset, c.kind_byte)), c.name)
            << "version " << int(c.version) << " kind " << int(c.kind_byte);
    }
}

TEST(KindNameOf, AHeaderCutBeforeTheKindByteHasNoKnownKind) {
    Bytes bytes = Header(6, 278, 1);
    // Leaves indexes 0 to 277, so the kind byte at 278 is the first one missing. The lookup must
    // check the length and fall back to the general name, not read past the end.
    bytes.resize(278);
    EXPECT_STREQ(drovix::KindNameOf(bytes), "Apple Works 6");
}

// Puts hand-made bytes into a file and hands back its path. GoogleTest builds a new fixture object
// for each test. The class has the same name as the function under test, so the tests have to call
// that one as drovix::RecogniseDocument.
class RecogniseDocument : public testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder_.File(name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    ScratchFolder folder_;
};

TEST_F(RecogniseDocument, ReadsABoundedStartOfAnAppleWorksDocument) {
    const Bytes header = Header(6, 278, 1);
    Bytes whole(5000, 'x');
    std::copy(header.begin(), header.end(), whole.begin());
    const std::string path = Write("doc.cwk", whole);
    Bytes start;
    ASSERT_EQ(drovix::RecogniseDocument(path.c_str(), drovix::kHeaderBytes, start), QM_OK);
    EXPECT_EQ(start, Bytes(whole.begin(), whole.begin() + drovix::kHeaderBytes));
    // The same vector is used again: the second read must replace the header bytes, not add to
    // them. The limit is larger than the file here, so the result is its 5000 bytes without
    // padding.
    ASSERT_EQ(drovix::RecogniseDocument(path.c_str(), drovix::kSampleBytes, start), QM_OK);
    EXPECT_EQ(start, whole);
}

TEST_F(RecogniseDocument, RefusesWhatIsNotAnAppleWorksDocument) {
    // The shortest input that is accepted: the version byte, three more bytes and the four
    // signature letters. Without its last byte, as in cut, it is refused.
    const Bytes signature_only = {6, 0, 0, 0, 'B', 'O', 'B', 'O'};
    Bytes cut = signature_only;
    cut.pop_back();
    Bytes other_signature = Header(6, 278, 1);
    // Differs from the real signature in its last letter alone, so a comparison of fewer than four
    // letters would let it through.
    std::memcpy(other_signature.data() + 4, "BOBA", 4);
    Bytes start;
    EXPECT_EQ(drovix::RecogniseDocument(Write("min.cwk", signature_only).c_str(), 512, start), QM_OK);
    EXPECT_EQ(drovix::RecogniseDocument(Write("cut.cwk", cut).c_str(), 512, start), QM_ERR_CANT_DETECT_FILE);
    // The accepted read before this left eight bytes in start, so this shows that a refusal
    // empties the vector.
    EXPECT_TRUE(start.empty());
    EXPECT_EQ(drovix::RecogniseDocument(Write("other.cwk", other_signature).c_str(), 512, start),
              QM_ERR_CANT_DETECT_FILE);
    EXPECT_EQ(drovix::RecogniseDocument(Write("empty.cwk", {}).c_str(), 512, start), QM_ERR_CANT_DETECT_FILE);
    EXPECT_EQ(drovix::RecogniseDocument(folder_.File("missing.cwk").c_str(), 512, start), QM_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(drovix::RecogniseDocument(nullptr, 512, start), QM_ERR_CANT_DETECT_FILE);
}

TEST_F(RecogniseDocument, APathMustFitAPathField) {
    const std::string path = Write("doc.cwk", Header(6, 278, 1));
    // Inserted before the last separator, this turns "tmp/doc.cwk" into "tmp/./doc.cwk". The
    // insertion index stays valid because the new text begins with a separator at that place. Each
    // round adds two characters, so the path ends at 258 or 259.
    const std::string padding = "/.";
    std::string longest = path;
    // "/./" segments keep naming the same file while the path grows.
    const size_t last_separator = longest.find_last_of("\\/");
    while (longest.size() + padding.size() <= 259) longest.insert(last_separator, padding);
    Bytes start;
    ASSERT_LE(longest.size(), 259u);
    EXPECT_EQ(drovix::RecogniseDocument(longest.c_str(), 512, start), QM_OK);
    // Extra slashes in front bring the length to exactly 260: a path of 258 gets two, one of 259
    // gets one. This is one character more than the longest path accepted.
    const std::string too_long = std::string(260 - longest.size(), '/') + longest;
    EXPECT_EQ(drovix::RecogniseDocument(too_long.c_str(), 512, start), QM_ERR_CANT_DETECT_FILE);
}

#if defined(__linux__)
// A document the caller holds open is read through its descriptor, and reads
// as the same document does by its name; a descriptor that is closed, not
// readable or no regular file is refused as the file itself would be.
TEST_F(RecogniseDocument, ReadsADocumentHeldOpenThroughItsDescriptor) {
    const Bytes header = Header(6, 278, 1);
    Bytes whole(70000, 'x');  // beyond one read of the window
    std::copy(header.begin(), header.end(), whole.begin());
    const std::string path = Write("doc.cwk", whole);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    const std::string alias = "/proc/self/fd/" + std::to_string(descriptor);
    Bytes by_name, by_descriptor;
    ASSERT_EQ(drovix::RecogniseDocument(path.c_str(), drovix::kSampleBytes, by_name), QM_OK);
    ASSERT_EQ(drovix::RecogniseDocument(alias.c_str(), drovix::kSampleBytes, by_descriptor), QM_OK);
    EXPECT_EQ(by_descriptor, whole);
    EXPECT_EQ(by_descriptor, by_name);
    size_t sampled = 0;
    EXPECT_EQ(drovix::SampleDocumentText(alias.c_str(), [&](const uint8_t*, size_t count) { sampled += count; }),
              QM_OK);
    ::close(descriptor);
    // Once the descriptor is closed its entry under /proc/self/fd is gone, so the alias is
    // reported as a missing file.
    EXPECT_EQ(drovix::RecogniseDocument(alias.c_str(), 512, by_descriptor), QM_ERR_FILE_NOT_FOUND);

    const int write_only = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(write_only, 0);
    // Left to the runtime, which opens the file the alias names for reading.
    EXPECT_EQ(drovix::RecogniseDocument(("/proc/self/fd/" + std::to_string(write_only)).c_str(), 512, by_descriptor),
              QM_OK);
    ::close(write_only);

    // Nothing is written to the pipe and its write end stays open, so a read from it would block.
    // The refusal has to come before any read.
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    EXPECT_EQ(drovix::RecogniseDocument(("/proc/self/fd/" + std::to_string(pipe_ends[0])).c_str(), 512, by_descriptor),
              QM_ERR_CANT_OPEN);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    // Only the exact form names a descriptor.
    EXPECT_EQ(drovix::RecogniseDocument("/proc/self/fd/x", 512, by_descriptor), QM_ERR_FILE_NOT_FOUND);
}
#endif

}  // namespace
