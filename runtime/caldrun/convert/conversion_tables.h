// The converter's static tables. tablegen/generate_tables.cpp writes them at
// build time from the build machine's iconv, so that every build converts
// byte for byte alike without an iconv of its own at run time.
//
// Every character is carried as its index in the repertoire: the sorted list
// of the Unicode characters the three source sets can produce (all in the
// Basic Multilingual Plane). Decoding a source byte gives an index, and each
// target table is indexed by it, so no search happens while converting.
#ifndef QM_CALDRUN_CONVERT_CONVERSION_TABLES_H
#define QM_CALDRUN_CONVERT_CONVERSION_TABLES_H

#include <cstdint>

namespace caldrun::convert {

// Source table values that are not repertoire indices.
inline constexpr uint16_t kUndefinedByte = 0xFFFF;  // no character: becomes the substitution
inline constexpr uint16_t kLeadByte = 0xFFFE;       // first byte of a two-byte Shift-JIS code

// Two-byte Shift-JIS codes: lead bytes as contracts/shift_jis.h gives them,
// trail bytes 0x40 to 0xFC. The pair table has a row for every byte from
// 0x80 up, so that a lead byte indexes it with one subtraction; the rows of
// 0x80 and of bytes that are no lead byte stay empty.
inline constexpr int kFirstLeadByte = 0x80;
inline constexpr int kFirstTrailByte = 0x40;
inline constexpr int kLastTrailByte = 0xFC;
inline constexpr int kTrailCount = kLastTrailByte - kFirstTrailByte + 1;

// Latin-1 gives every character up to U+00FF, so these open the repertoire
// and each of them is its own index.
inline constexpr uint16_t kQuestionMarkIndex = '?';

extern const int kRepertoireSize;
extern const uint16_t kRepertoire[];  // index -> Unicode code point, ascending

// A character in UTF-8: its bytes, then how many of them count. Four bytes
// in all, so that one can be stored with a single move.
struct Utf8Code {
    uint8_t bytes[3];
    uint8_t length;
};
static_assert(sizeof(Utf8Code) == 4);

extern const Utf8Code kRepertoireUtf8[];  // index -> the character in UTF-8

extern const uint16_t kLatin1Bytes[256];      // byte -> index
extern const uint16_t kMacintoshBytes[256];   // byte -> index
extern const uint16_t kWindows31jBytes[256];  // byte -> index, kLeadByte or kUndefinedByte
extern const uint16_t kWindows31jPairs[256 - kFirstLeadByte][kTrailCount];  // index or kUndefinedByte

// How a target writes one character. length 0: the target cannot hold it.
// charset is the designation to be in force first (stateful targets only;
// 0 is the initial ASCII state).
struct TargetCode {
    uint8_t length;
    uint8_t charset;
    uint8_t bytes[4];
};

// One entry per repertoire index.
extern const TargetCode kIso8859_1Codes[];
extern const TargetCode kWindows31jCodes[];
extern const TargetCode kMacintoshCodes[];
extern const TargetCode kChineseGbkCodes[];
extern const TargetCode kGb18030Codes[];
extern const TargetCode kChineseBig5Codes[];
extern const TargetCode kKoreanKscCodes[];
extern const TargetCode kEucJpCodes[];
extern const TargetCode kEucJpFixCodes[];
extern const TargetCode kShiftJisCodes[];
extern const TargetCode kShiftJis2004Codes[];
extern const TargetCode kEucJis2004Codes[];
extern const TargetCode kIso2022JpCodes[];
extern const TargetCode kIso2022Jp2004Codes[];

// Escape sequences of the stateful targets, indexed by TargetCode::charset;
// entry 0 returns to ASCII.
extern const char* const kIso2022JpDesignations[];
extern const char* const kIso2022Jp2004Designations[];

}  // namespace caldrun::convert

#endif
