// The header: fixed fields up to offset 342, then the title record and the
// summary strings, then the tables the readers pass over.
#include <algorithm>

#include "builder/sections.h"

namespace awbuilder {
namespace {

constexpr size_t kKindOffset = 278;
constexpr size_t kFixedFieldsSize = 342;
constexpr size_t kLongestShortString = 255;

std::string_view Cut(const std::string& text) {
    return std::string_view(text).substr(0, std::min(text.size(), kLongestShortString));
}

// A length byte and the characters.
void ShortString(std::string_view text, ByteWriter& out) {
    out.U8(static_cast<uint8_t>(text.size()));
    out.Append(text);
}

// ClassRec, DescRec, AuthorRec, VerRec and KWRec: a 32-bit record word, then
// the short string when the word is not 0.
void SummaryRecord(const SummaryString& value, ByteWriter& out) {
    if (!value) {
        out.U32(0);
        return;
    }
    std::string_view text = Cut(*value);
    out.U32(static_cast<uint32_t>(text.size() + 1));
    ShortString(text, out);
}

}  // namespace

void WriteHeader(const Header& header, ByteWriter& out) {
    const size_t start = out.Size();
    out.U8(header.version);
    out.Zeros(3);
    std::string signature = header.signature;
    signature.resize(4, '\0');
    out.Append(signature);
    out.Zeros(kFixedFieldsSize - (out.Size() - start));
    out.PutU8(start + kKindOffset, static_cast<uint8_t>(header.kind));

    // TitleRec; when it is empty the title word that follows is read from 4 bytes.
    out.U16(static_cast<uint16_t>(header.title_record.size()));
    out.Append(header.title_record);
    std::string_view title = header.title ? Cut(*header.title) : std::string_view();
    out.U16(header.title ? static_cast<uint16_t>(title.size() + 1) : 0);
    if (header.title_record.empty()) out.Zeros(2);
    if (header.title) ShortString(title, out);

    for (const SummaryString* value :
         {&header.category, &header.comment, &header.author, &header.version_info, &header.keyword}) {
        SummaryRecord(*value, out);
    }

    out.U32(0);  // LenDbPath
    out.Zeros(4);
    out.U32(header.keyword_table_size);  // the second KWRec
    if (header.keyword_table_size != 0) out.Zeros(header.keyword_table_size + 32);
    for (int table = 0; table < 4; ++table) out.U32(0);  // Print Table and the three Table3
    out.Zeros(4);                                        // 4 bytes, as the last table is empty
    out.U16(header.text_object_dsets);
    out.Zeros(20);
    out.Zeros(324);  // TotalTable4
}

}  // namespace awbuilder
