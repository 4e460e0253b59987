#pragma once
// Reads single files out of a zip archive: the central directory is read once,
// stored entries are copied and deflated ones inflated with zlib.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZipArchive {
 public:
  // Reads the directory of the archive at `path` (UTF-8 on POSIX, converted on Windows).
  // Returns false when the file is missing or its directory cannot be read.
  [[nodiscard]] bool Open(const std::wstring& path);
  [[nodiscard]] bool Open(std::vector<std::uint8_t> bytes);
  // The contents of the entry named `name` (exact, or ignoring case when no exact match).
  [[nodiscard]] bool Read(std::wstring_view name, std::vector<std::uint8_t>& out) const;

 private:
  struct Entry {
    std::wstring name;
    std::uint16_t method = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t localHeaderOffset = 0;
  };
  [[nodiscard]] bool ReadDirectory();
  [[nodiscard]] bool Extract(const Entry& entry, std::vector<std::uint8_t>& out) const;

  std::vector<std::uint8_t> m_bytes;
  std::vector<Entry> m_entries;
};

// Reads a whole file; false when it cannot be opened.
[[nodiscard]] bool UiReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& out);
