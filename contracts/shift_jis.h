/* The bytes that start a two-byte Shift-JIS character as Windows-31J (code
 * page 932) defines them: 0x81 to 0x9F and 0xE0 to 0xFC. One definition for
 * the converter's table generator and the dispatcher's guess at a document's
 * character set. A document's text runs take a wider set on purpose
 * (QmIsTextRunLeadByte). Valid C, with no library of its own. */
#ifndef QM_CONTRACTS_SHIFT_JIS_H
#define QM_CONTRACTS_SHIFT_JIS_H

#include <stdint.h>

#define QM_SJIS_FIRST_LOW_LEAD 0x81
#define QM_SJIS_LAST_LOW_LEAD 0x9F
#define QM_SJIS_FIRST_HIGH_LEAD 0xE0
#define QM_SJIS_LAST_HIGH_LEAD 0xFC

static inline int QmIsWindows31jLeadByte(unsigned int byte) {
    return (byte >= QM_SJIS_FIRST_LOW_LEAD && byte <= QM_SJIS_LAST_LOW_LEAD) ||
           (byte >= QM_SJIS_FIRST_HIGH_LEAD && byte <= QM_SJIS_LAST_HIGH_LEAD);
}

/* In a document's Shift-JIS text run, a byte that keeps the byte after it,
 * whatever that is, from the run's map (contracts/text_run_bytes.h): the
 * lead bytes, and 0xFD to 0xFF as well. The code page leaves those three
 * unused, and text runs have always kept them with their next byte, so a run
 * is cut into characters exactly as before; the converter then makes each of
 * them one substitution. The pairs of a run start as QmSjisPairStarts says,
 * counted from the run's start. */
static inline int QmIsTextRunLeadByte(unsigned int byte) {
    return QmIsWindows31jLeadByte(byte) || byte > QM_SJIS_LAST_HIGH_LEAD;
}

/* Of a stretch of text that starts with a character, one bit a byte (the
 * first byte lowest), with a bit for each byte that may start a pair: which
 * of them do. A byte that may start a pair does, unless it is itself the
 * second byte of the pair before: in a row of such bytes the first starts a
 * pair (the byte before it either ended a character or stood alone), the
 * second is its second byte, the third starts again, and so on. So the pairs
 * start at the even places of each row counted from its start. Adding a
 * row's first bit to the mask clears the whole row, which picks out the rows
 * that start at an even place. The converter and the filter's text runs
 * each say which bytes may start a pair. */
static inline uint64_t QmSjisPairStarts(uint64_t can_pair) {
    const uint64_t even_places = UINT64_C(0x5555555555555555);
    const uint64_t row_starts = can_pair & ~(can_pair << 1);
    const uint64_t rows_from_even = can_pair & ~(can_pair + (row_starts & even_places));
    return (rows_from_even & even_places) | (can_pair & ~rows_from_even & ~even_places);
}

#endif
