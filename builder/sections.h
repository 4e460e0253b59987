// The writers of each part of a document, called in file order by Document::Build.
#ifndef QM_BUILDER_SECTIONS_H
#define QM_BUILDER_SECTIONS_H

#include "builder/byte_writer.h"

namespace awbuilder {

void WriteHeader(const Header& header, ByteWriter& out);
void WriteDirectoryEntry(const DirectoryEntry& entry, uint16_t position, ByteWriter& out);
void WriteObjectData(const std::vector<ObjectEntry>& objects, const Bytes& self, ByteWriter& out);
void WriteStyleSection(const StyleSection& style, uint8_t version, ByteWriter& out);

}  // namespace awbuilder

#endif
