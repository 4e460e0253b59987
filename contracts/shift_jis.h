/* The bytes that start a two-byte Shift-JIS character as Windows-31J (code
 * page 932) defines them: 0x81 to 0x9F and 0xE0 to 0xFC. One definition for
 * the converter's table generator and the dispatcher's guess at a document's
 * character set. The filter's text runs take a wider set on purpose (see
 * filter/core/text_runs.cpp). Valid C, with no library of its own. */
#ifndef QM_CONTRACTS_SHIFT_JIS_H
#define QM_CONTRACTS_SHIFT_JIS_H

#define QM_SJIS_FIRST_LOW_LEAD 0x81
#define QM_SJIS_LAST_LOW_LEAD 0x9F
#define QM_SJIS_FIRST_HIGH_LEAD 0xE0
#define QM_SJIS_LAST_HIGH_LEAD 0xFC

static inline int QmIsWindows31jLeadByte(unsigned int byte) {
    return (byte >= QM_SJIS_FIRST_LOW_LEAD && byte <= QM_SJIS_LAST_LOW_LEAD) ||
           (byte >= QM_SJIS_FIRST_HIGH_LEAD && byte <= QM_SJIS_LAST_HIGH_LEAD);
}

#endif
