// Reads built documents back the way the format is laid out, so the tests can
// check each field where a reader looks for it.
#ifndef QM_TESTS_BUILDER_DOCUMENT_READER_H
#define QM_TESTS_BUILDER_DOCUMENT_READER_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "builder/document_builder.h"

namespace awbuilder::testing {

class ByteReader {
public:
    explicit ByteReader(const Bytes& bytes, size_t at = 0) : bytes_(bytes), at_(at) {}

    uint8_t U8() { return Has(1) ? bytes_[at_++] : 0; }
    uint16_t U16() {
        const uint16_t high = U8();
        return static_cast<uint16_t>(high << 8 | U8());
    }
    uint32_t U32() {
        const uint32_t high = U16();
        return high << 16 | U16();
    }
    std::string Tag() { return Text(4); }
    std::string Text(size_t count) {
        const Bytes bytes = Take(count);
        return std::string(bytes.begin(), bytes.end());
    }
    Bytes Take(size_t count) {
        if (!Has(count)) return {};
        Bytes taken(bytes_.begin() + at_, bytes_.begin() + at_ + count);
        at_ += count;
        return taken;
    }
    Bytes Block() { return Take(U32()); }
    void Skip(size_t count) { at_ += count; }
    size_t At() const { return at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    bool Has(size_t count) {
        if (at_ + count <= bytes_.size()) return true;
        ADD_FAILURE() << "read of " << count << " bytes at " << at_ << " passes the end (" << bytes_.size() << ")";
        at_ = bytes_.size();
        return false;
    }

    const Bytes& bytes_;
    size_t at_;
};

struct HeaderStrings {
    std::optional<std::string> title, category, comment, author, version_info, keyword;
};

// Walks the header's variable fields from offset 342 and leaves the reader at
// the zone count.
inline HeaderStrings ReadHeaderStrings(ByteReader& in) {
    HeaderStrings strings;
    in.Skip(342);
    const uint16_t title_record_size = in.U16();
    in.Skip(title_record_size);
    const uint16_t title_word = in.U16();
    if (title_record_size == 0) in.Skip(2);
    if (title_word != 0) strings.title = in.Text(in.U8());
    for (auto* value :
         {&strings.category, &strings.comment, &strings.author, &strings.version_info, &strings.keyword}) {
        if (in.U32() != 0) *value = in.Text(in.U8());
    }
    in.Block();  // LenDbPath
    in.Skip(4);
    if (const uint32_t keyword_table = in.U32(); keyword_table != 0) in.Skip(keyword_table + 32);  // KWRec
    for (int table = 0; table < 3; ++table) in.Block();
    const uint32_t last_table = in.U32();
    in.Skip(last_table);
    in.Skip(last_table != 0 ? 26 : 4);
    in.Skip(2 + 20 + 324);
    return strings;
}

struct EntryFields {
    uint32_t length = 0;
    uint16_t own_entry_count = 0;
    uint16_t own_entry_size = 0;
    uint8_t subtype = 0;
    uint8_t type = 0;
    uint16_t number = 0;
    Bytes own_entries;
};

// Reads "DSET" and the directory entry after it.
inline EntryFields ReadZoneStart(ByteReader& in) {
    EXPECT_EQ(in.Tag(), "DSET");
    EntryFields fields;
    fields.length = in.U32();
    const Bytes entry = in.Take(fields.length);
    ByteReader e(entry);
    fields.own_entry_count = e.U16();
    e.Skip(4);
    fields.own_entry_size = e.U16();
    e.Skip(2);
    fields.subtype = e.U8();
    e.Skip(1);
    fields.type = e.U8();
    e.Skip(1);
    fields.number = e.U16();
    e.Skip(84 - 16);
    fields.own_entries = e.Take(entry.size() - 84);
    return fields;
}

// A reader standing at the zone count of a document's zone list.
inline ByteReader AtZoneList(const Bytes& bytes) {
    ByteReader in(bytes);
    ReadHeaderStrings(in);
    return in;
}

// Values by column, then by row or record number: each the bytes at its offset
// up to the chunk's end.
using StoredValues = std::map<int, std::map<int, Bytes>>;

// Reads a storage block (length word included) as its column table, column
// records and chunk records lay it out.
inline StoredValues ReadStorageBlock(const Bytes& block) {
    ByteReader in(block);
    EXPECT_EQ(in.U32(), block.size());
    in.Skip(2);
    EXPECT_EQ(in.U32(), 1032u);
    EXPECT_EQ(in.Tag(), "CTAB");
    in.Skip(4);
    std::vector<int> columns;
    for (int slot = 0; slot < 256; ++slot) {
        if (in.U32() != 0) columns.push_back(slot);
    }
    StoredValues values;
    for (int column : columns) {
        const uint32_t size = in.U32();
        EXPECT_EQ(in.Tag(), "COLM");
        const uint16_t first = in.U16();
        const uint16_t last = in.U16();
        EXPECT_EQ(size, 8u + 4u * (last - first + 1));
        std::vector<int> chunks;
        for (int chunk = first; chunk <= last; ++chunk) {
            if (in.U32() != 0) chunks.push_back(chunk);
        }
        for (int chunk : chunks) {
            const size_t tag_at = in.At() + 4;
            const Bytes record = in.Block();
            ByteReader chunk_in(record);
            EXPECT_EQ(chunk_in.Tag(), "CHNK");
            const uint16_t count = chunk_in.U16();
            chunk_in.Skip(6);
            int found = 0;
            for (int slot = 0; slot < 64; ++slot) {
                const uint16_t offset = chunk_in.U16();
                if (offset == 0) continue;
                ++found;
                values[column][chunk * 64 + slot] =
                    Bytes(block.begin() + static_cast<std::ptrdiff_t>(tag_at + offset),
                          block.begin() + static_cast<std::ptrdiff_t>(tag_at + record.size()));
            }
            EXPECT_EQ(found, count);
        }
    }
    EXPECT_TRUE(in.AtEnd());
    return values;
}

}  // namespace awbuilder::testing

#endif
