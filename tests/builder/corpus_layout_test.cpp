// The tagged blocks of the style section are laid out as AppleWorks lays them
// out in the real documents, version by version.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/builder/document_reader.h"

namespace awbuilder {
namespace {

using testing::ByteReader;

// Numbers read from the front of one tagged block. `length` is the block's leading 32-bit word and
// does not count its own 4 bytes.
struct BlockLayout {
    uint16_t count = 0;
    uint16_t entry_size = 0;
    uint16_t header_word = 0;
    uint32_t length = 0;
};

// The tagged block whose tag is the first `tag` after "HDNI" that stands 12
// bytes into a block, or nullopt.
std::optional<BlockLayout> TaggedBlockAfterMarker(const Bytes& bytes, const std::string& tag) {
    const std::string marker = "HDNI";
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    while (at != bytes.end()) {
        at = std::search(at + 1, bytes.end(), tag.begin(), tag.end());
        if (at == bytes.end() || at - bytes.begin() < 16) return std::nullopt;
        // The tag stands 16 bytes after the start of the length word: 4 bytes of length, then 12
        // bytes of block. The check above keeps this subtraction from wrapping below zero.
        const size_t block = static_cast<size_t>(at - bytes.begin()) - 16;
        ByteReader in(bytes, block);
        BlockLayout layout;
        layout.length = in.U32();
        layout.count = in.U16();
        in.Skip(4);
        layout.entry_size = in.U16();
        layout.header_word = in.U16();
        // The tag's letters can also turn up in unrelated bytes, so a hit counts only when the
        // length adds up. Two entries of 30 bytes with a header word of 74 need a length of 12 +
        // 74 + 60 = 146. On a mismatch the search goes on one byte further.
        if (layout.length == 12u + layout.header_word + layout.count * layout.entry_size) return layout;
    }
    return std::nullopt;
}

// A file that cannot be opened gives empty Bytes, and the `at(0)` in the test below then throws.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(CorpusLayout, StylAndCellBlocksMatchTheRealDocuments) {
    const std::filesystem::path corpus = QM_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    int compared = 0;
    for (const auto& file : std::filesystem::directory_iterator(corpus)) {
        if (file.path().extension() != ".cwk") continue;
        SCOPED_TRACE(file.path().filename().string());
        const Bytes real = ReadFile(file.path());
        Document document;
        // The layout depends on the version, so the built document takes the version byte of the
        // real one.
        document.header.version = real.at(0);
        document.AddCellFormat({});  // makes the CELL block
        const Bytes built = document.Build();
        for (const std::string tag : {"STYL", "CELL"}) {
            const std::optional<BlockLayout> real_block = TaggedBlockAfterMarker(real, tag);
            const std::optional<BlockLayout> built_block = TaggedBlockAfterMarker(built, tag);
            // Both blocks are dereferenced below, so a missing one has to end the test here. Count
            // and length are left out of the comparison because they follow the document's
            // content.
            ASSERT_TRUE(real_block && built_block) << tag;
            EXPECT_EQ(built_block->entry_size, real_block->entry_size) << tag;
            EXPECT_EQ(built_block->header_word, real_block->header_word) << tag;
            ++compared;
        }
    }
    // A corpus folder without a .cwk file would otherwise pass with nothing compared.
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace awbuilder
