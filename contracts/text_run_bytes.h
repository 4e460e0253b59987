/* What the bytes of a document's text run stand for in the output: paragraph,
 * column and page breaks become carriage returns, tabs and field marks
 * spaces, and 0xD0 a dash; every other byte is itself, and only a zero gives
 * a zero; in Shift-JIS the second byte of a pair stays as it is
 * (contracts/shift_jis.h). One definition for the converter, which reads the
 * runs this way while it converts them (CdrLoadTextRun), and for its tests.
 * Valid C, with no library of its own; a macro, so that C++ can build its
 * tables from it at compile time. */
#ifndef QM_CONTRACTS_TEXT_RUN_BYTES_H
#define QM_CONTRACTS_TEXT_RUN_BYTES_H

/* Every byte the map changes is at most this, or QM_TEXT_RUN_DASH. */
#define QM_TEXT_RUN_LAST_CONTROL 0x0C
#define QM_TEXT_RUN_DASH 0xD0

#define QM_TEXT_RUN_BYTE(byte)                                 \
    ((byte) == 0x01 || (byte) == 0x0B || (byte) == 0x0C ? 0x0D \
     : (byte) >= 0x02 && (byte) <= 0x09                 ? 0x20 \
     : (byte) == QM_TEXT_RUN_DASH                       ? 0x2D \
                                                        : (byte))

#endif
