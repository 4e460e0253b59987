/*
 * Loads a zip archive into memory and hands out single entries by name. Open stores the bytes and
 * has ReadDirectory turn the central directory into m_entries; Read searches that list and passes
 * the match to Extract, which reaches the data through the entry's local header and copies or
 * inflates it. A new Open replaces both the bytes and the entry list, so Read answers from the
 * latest archive.
 */
#include "toolkit/resources/zip_archive.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

#include "toolkit/core/ui_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Zip numbers are little-endian; joining single bytes works for any host byte order and alignment.
// The bytes 50 4b 05 06 give 0x06054b50.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
// Layout files are small; a larger entry means a damaged or hostile archive.
constexpr std::uint32_t kMaxEntrySize = 64u << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool UiReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& out) {
#ifdef _WIN32
  std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
#else
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(UiUtf8FromWide(path).c_str(), "rb"));
#endif
  if (!file) return false;
  out.clear();
  std::uint8_t chunk[16384];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) out.insert(out.end(), chunk, chunk + got);
  // fread returns 0 at the end of the file and on a failure alike, so ferror tells them apart.
  return std::ferror(file.get()) == 0;
}

bool ZipArchive::Open(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  return UiReadWholeFile(path, bytes) && Open(std::move(bytes));
}

bool ZipArchive::Open(std::vector<std::uint8_t> bytes) {
  m_bytes = std::move(bytes);
  m_entries.clear();
  return ReadDirectory();
}

bool ZipArchive::ReadDirectory() {
  if (m_bytes.size() < kEndRecordSize) return false;
  // The end record sits at the end, before a comment of at most 65535 bytes.
  size_t end = m_bytes.size() - kEndRecordSize;
  size_t lowest = end > 65535 ? end - 65535 : 0;
  size_t found = SIZE_MAX;
  // Searches backwards, so the last signature wins. The test runs before the decrement, so lowest
  // itself is tried and an unsigned index can stop at 0: 100 bytes give end 78 and tries from 78
  // down to 0.
  for (size_t at = end + 1; at-- > lowest;) {
    if (Read32(&m_bytes[at]) == kEndOfDirectory) {
      found = at;
      break;
    }
  }
  if (found == SIZE_MAX) return false;
  std::uint16_t count = Read16(&m_bytes[found + 10]);
  std::uint32_t offset = Read32(&m_bytes[found + 16]);
  size_t at = offset;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (at + kDirectoryEntrySize > found || Read32(&m_bytes[at]) != kDirectoryEntry) return false;
    const std::uint8_t* p = &m_bytes[at];
    Entry entry;
    entry.method = Read16(p + 10);
    entry.compressedSize = Read32(p + 20);
    entry.size = Read32(p + 24);
    std::uint16_t nameLength = Read16(p + 28);
    std::uint16_t extraLength = Read16(p + 30);
    std::uint16_t commentLength = Read16(p + 32);
    entry.localHeaderOffset = Read32(p + 42);
    size_t next = at + kDirectoryEntrySize + nameLength + extraLength + commentLength;
    if (next > found) return false;
    entry.name = UiWideFromUtf8(std::string_view(reinterpret_cast<const char*>(p + kDirectoryEntrySize), nameLength));
    m_entries.push_back(std::move(entry));
    at = next;
  }
  return true;
}

bool ZipArchive::Read(std::wstring_view name, std::vector<std::uint8_t>& out) const {
  for (const Entry& entry : m_entries) {
    if (entry.name == name) return Extract(entry, out);
  }
  // A separate second pass, so that an exact match late in the directory still beats an earlier
  // one that differs in case.
  for (const Entry& entry : m_entries) {
    if (UiEqualsNoCase(entry.name, name)) return Extract(entry, out);
  }
  return false;
}

bool ZipArchive::Extract(const Entry& entry, std::vector<std::uint8_t>& out) const {
  if (entry.size > kMaxEntrySize || entry.compressedSize > kMaxEntrySize) return false;
  size_t at = entry.localHeaderOffset;
  if (at + kLocalHeaderSize > m_bytes.size() || Read32(&m_bytes[at]) != kLocalHeader) return false;
  // The name and extra lengths come from the local header, because its extra field can differ in
  // length from the directory's.
  size_t data = at + kLocalHeaderSize + Read16(&m_bytes[at + 26]) + Read16(&m_bytes[at + 28]);
  // The first test keeps the subtraction in the second from wrapping below zero.
  if (data > m_bytes.size() || entry.compressedSize > m_bytes.size() - data) return false;
  const std::uint8_t* source = m_bytes.data() + data;
  if (entry.method == 0) {
    if (entry.compressedSize != entry.size) return false;
    out.assign(source, source + entry.size);
    return true;
  }
  if (entry.method != 8) return false;
  out.assign(entry.size, 0);
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;  // raw deflate, no zlib header
  stream.next_in = const_cast<Bytef*>(source);
  stream.avail_in = entry.compressedSize;
  stream.next_out = out.data();
  stream.avail_out = entry.size;
  int status = inflate(&stream, Z_FINISH);
  // The stream must both end and fill the size the directory gave; a shorter or longer one fails
  // and leaves out empty.
  bool complete = status == Z_STREAM_END && stream.total_out == entry.size;
  inflateEnd(&stream);
  if (!complete) out.clear();
  return complete;
}
