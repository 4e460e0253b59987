/*
 * Builds small zip archives in memory and checks that ZipArchive reads good ones and refuses
 * damaged ones. MakeZip writes the bytes field by field through Put16 and Put32, with RawDeflate
 * supplying compressed data. The damage test then patches single bytes at known distances from the
 * end, so it depends on the exact layout MakeZip produces.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "toolkit/resources/zip_archive.h"

namespace {

// Zip fields are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::vector<std::uint8_t> RawDeflate(const std::string& text) {
    // compressBound plus some slack leaves room for the whole result, so one deflate call with
    // Z_FINISH is enough; the buffer is then cut to the bytes written.
    std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(text.size())) + 64);
    z_stream s{};
    // Negative window bits give a bare deflate stream without the zlib header and trailer, which
    // is the form zip members use.
    deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

struct Member {
    std::string name;
    std::string text;
    bool deflated;
};

// A minimal archive as zip writers make it: local headers, then the directory, then the end record.
std::vector<std::uint8_t> MakeZip(const std::vector<Member>& members) {
    std::vector<std::uint8_t> out, directory;
    for (const Member& m : members) {
        std::vector<std::uint8_t> data =
            m.deflated ? RawDeflate(m.text) : std::vector<std::uint8_t>(m.text.begin(), m.text.end());
        // Taken before the header is written, because the directory must point at the local
        // header, not at the data. After a stored 9-byte member with a 9-character name, the next
        // offset is 30 + 9 + 9 = 48.
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, m.deflated ? 8 : 0);
        Put32(out, 0);
        // The checksum stays zero here and in the directory, so reading these archives succeeds
        // only if the reader does not insist on it.
        Put32(out, 0);
        Put32(out, static_cast<std::uint32_t>(data.size()));
        Put32(out, static_cast<std::uint32_t>(m.text.size()));
        Put16(out, static_cast<unsigned>(m.name.size()));
        Put16(out, 0);
        out.insert(out.end(), m.name.begin(), m.name.end());
        out.insert(out.end(), data.begin(), data.end());
        // Directory entries collect in their own buffer because they must follow the last member.
        // Each has 46 fixed bytes before the name, with the unpacked size at 24 and the header
        // offset at 42.
        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, m.deflated ? 8 : 0);
        Put32(directory, 0);
        Put32(directory, 0);
        Put32(directory, static_cast<std::uint32_t>(data.size()));
        Put32(directory, static_cast<std::uint32_t>(m.text.size()));
        Put16(directory, static_cast<unsigned>(m.name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory.insert(directory.end(), m.name.begin(), m.name.end());
    }
    std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(members.size()));
    Put16(out, static_cast<unsigned>(members.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    // The archive comment has length zero, so the end record is exactly the last 22 bytes.
    Put16(out, 0);
    return out;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(ZipArchive, ReadsStoredAndDeflatedEntries) {
    std::string big(5000, 'x');
    ZipArchive zip;
    ASSERT_TRUE(zip.Open(MakeZip({{"plain.xml", "<Window/>", false}, {"packed.xml", big, true}})));
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(zip.Read(L"plain.xml", out));
    EXPECT_EQ(AsText(out), "<Window/>");
    // The same buffer is reused, so this also shows that a read replaces earlier contents.
    ASSERT_TRUE(zip.Read(L"PACKED.XML", out)) << "names are found ignoring case when no exact match";
    EXPECT_EQ(AsText(out), big);
    EXPECT_FALSE(zip.Read(L"missing.xml", out));
}

TEST(ZipArchive, RefusesDamagedArchives) {
    std::vector<std::uint8_t> good = MakeZip({{"a.xml", std::string(300, 'a'), true}});
    ASSERT_GT(good.size(), 100u);
    ZipArchive zip;
    EXPECT_FALSE(zip.Open(std::vector<std::uint8_t>(good.begin(), good.begin() + 10))) << "no end record";

    // The directory promises more bytes than the compressed data holds.
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> longer = good;
    // Steps back over the end record (22), the fixed part of the entry (46) and the name "a.xml"
    // (5) to the start of the only directory entry.
    size_t directory = longer.size() - 22 - 46 - 5;
    // Raises the low byte of the unpacked size, turning 300 into 301. Open still succeeds, since
    // the mismatch shows only when the member is unpacked.
    longer.at(directory + 24)++;
    ASSERT_TRUE(zip.Open(longer));
    EXPECT_FALSE(zip.Read(L"a.xml", out));
    EXPECT_TRUE(out.empty());

    // A directory entry pointing past the end of the file.
    std::vector<std::uint8_t> bad = good;
    // The two low bytes of the header offset turn 0 into 65535, far beyond this archive of a few
    // hundred bytes.
    bad[directory + 42] = 0xFF;
    bad[directory + 43] = 0xFF;
    ASSERT_TRUE(zip.Open(bad));
    EXPECT_FALSE(zip.Read(L"a.xml", out));
}
