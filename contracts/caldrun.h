/* Caldrun, the common runtime library: file access, memory, temporary files,
 * dispatcher source objects, character-set conversion and the debug log.
 * The number after each operation is its ordinal in Caldrun.dll; on Linux the
 * operations are plain symbols of libcaldrun.so. */
#ifndef QM_CONTRACTS_CALDRUN_H
#define QM_CONTRACTS_CALDRUN_H

#include "platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handles: never zero when valid. */
typedef struct CdrFileRec* CdrFile;
typedef struct CdrLogRec* CdrLog;
typedef struct CdrSourceRec* CdrSource;

/* ---- Files ---- */

/* mode is "rb" (read) or "wb" (create or truncate). 0 on failure, also for a
 * null path or one of QM_PATH_CAPACITY bytes or more. Only regular files are
 * opened: a FIFO, socket or device is refused at once, never waited on, and
 * "wb" never follows a symbolic link at path. Reads and writes are buffered
 * here, so one-byte calls are cheap. */
QM_NODISCARD QM_EXPORT CdrFile QM_CALL CdrOpenFile(const char* path, const char* mode); /* 5100 */
/* Closing writes out what is still buffered but cannot say whether that
 * worked: a caller that must know flushes first. */
QM_EXPORT void QM_CALL CdrCloseFile(CdrFile file); /* 5102, 0 allowed */
/* Writes out the buffered bytes. 0 when every byte written so far reached
 * the file; otherwise the system's error number (errno; GetLastError on
 * Windows) of the first write that failed, never 0, also for a null handle.
 * The file stays open. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrFlushFile(CdrFile file); /* 5105 */
/* Items transferred; below 1 is failure (end of input, error or a null handle). */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrRead(void* buffer, int32_t item_size, int32_t count, CdrFile file); /* 5103 */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrWrite(const void* buffer, int32_t item_size, int32_t count,
                                                CdrFile file); /* 5104 */
/* Reads up to count bytes as CdrRead does, but leaves them in the file's own
 * buffer, which saves copying them: *bytes points at them until the next call
 * on the file. Gives the count read; 0 at the end of the input, on an error
 * or for a null handle, with *bytes null; -1, with nothing read, for a count
 * larger than the buffer (64 KiB), which only CdrRead takes. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrReadInPlace(CdrFile file, int32_t count, const void** bytes); /* 5111 */
/* The position (bytes from the start) that the last file this thread opened
 * for reading had reached when it was closed; -1 when the thread has closed
 * none. Read right after a reader's call on the same thread, it tells how far
 * the reader got in its document: a reader closes the document it was given
 * after any it opened inside it. */
QM_NODISCARD QM_EXPORT int64_t QM_CALL CdrLastReadPosition(void); /* 5110 */
#define CDR_SEEK_CURRENT 1
/* 0 on success. Only CDR_SEEK_CURRENT is used by the filter; 0 (from the
 * start) and 2 (from the end) are accepted too. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrSeek(CdrFile file, int32_t offset, int32_t origin); /* 5106 */

/* ---- Memory ---- */

QM_NODISCARD QM_EXPORT void* QM_CALL CdrAlloc(uint32_t size);                          /* 8000 */
QM_NODISCARD QM_EXPORT void* QM_CALL CdrAllocZero(uint32_t count, uint32_t item_size); /* 8003, 0 on overflow */
/* Keeps the contents; bytes added by growing are zero. 0 on failure, and the
 * old block then stays valid. */
QM_NODISCARD QM_EXPORT void* QM_CALL CdrResize(void* block, uint32_t new_size); /* 8002 */
QM_EXPORT void QM_CALL CdrFree(void* block);                                    /* 8001, 0 allowed */

/* ---- Temporary files ---- */

/* Create a new empty file under a name no other file had (exclusive create)
 * and write its path into buffer (QM_PATH_CAPACITY bytes). Non-zero on success. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrTempName(char* buffer);                         /* 3103, system temp folder */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrTempNameBeside(const char* path, char* buffer); /* 3105, folder of path */
QM_EXPORT void QM_CALL CdrDeleteFile(const char* path);                                   /* 3104 */
/* A temporary file open for writing that nothing outlives: on Linux it has no
 * name on disk, on Windows it is deleted when its handle closes, so neither a
 * crash nor a signal leaves it behind. It is made in the system temp folder,
 * or with beside_path in that path's folder. alias (QM_PATH_CAPACITY bytes)
 * receives a path that opens it for reading while the handle is open
 * (/proc/self/fd/N on Linux). Closing the handle removes the file; null on failure. */
QM_NODISCARD QM_EXPORT CdrFile QM_CALL CdrOpenTempFile(const char* beside_path, char* alias); /* 3107 */
/* 1 when both paths name one existing file however they are spelt or linked
 * (device and inode; volume and file index on Windows), else 0. The first
 * path is looked at first: put the one most likely missing there. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrIsSameFile(const char* first, const char* second); /* 3106 */

/* ---- Dispatcher source objects ---- */

/* A document the dispatcher's nested extraction operations accept. */
QM_NODISCARD QM_EXPORT CdrSource QM_CALL CdrMakeSource(const char* path); /* 6100 */
QM_EXPORT void QM_CALL CdrReleaseSource(CdrSource source);                /* 6101 */
/* The path a source object stands for, or 0 for anything that is not one. */
QM_NODISCARD QM_EXPORT const char* QM_CALL CdrSourcePath(CdrSource source); /* 6102 */

/* ---- Character-set conversion ---- */

/* Settings record handed to CdrOpenConverter, 288 bytes, zeroed by the caller. */
typedef struct CdrConverterSettings {
    int32_t byte_order;       /* 1 big-endian, 0 little-endian (UCS-2, UCS-4, UTF-16) */
    int32_t start_of_output;  /* 1: this piece starts the output; put the byte-order mark first */
    int32_t one_a;            /* always 1 */
    uint16_t substitution[2]; /* '?' for "ISO-8859-1", else 0 (the target's own '?') */
    uint8_t zero;
    uint8_t pad[3];
    int32_t one_b;       /* always 1 */
    int32_t output_form; /* 1 to 5, see CDR_FORM_* */
    uint8_t reserved[260];
} CdrConverterSettings;

/* Output forms. Form 1 is the plain converted text; forms 2 to 5 are accepted
 * and currently give the same plain text. */
#define CDR_FORM_PLAIN 1

/* Source header handed to CdrAttachSource and whose first word goes to CdrEncodingId. */
typedef struct CdrSourceHeader {
    int32_t double_byte; /* 1 when the source is "WINDOWS31J" */
    int32_t zero;
    int32_t one;
} CdrSourceHeader;

/* Converter state, 1232 bytes, zeroed by the caller. The caller points the
 * output area at its own buffer before CdrConvert; the rest is Caldrun's.
 * A converter that ran to the end holds no resources: everything lives in
 * this record, so the open-attach-convert sequence needs no closing call. */
typedef struct CdrConverterState {
    union {
        char* data;
        uint64_t data_storage;
    } output;
    int32_t output_count;    /* set by CdrConvert: bytes produced */
    int32_t output_capacity; /* set by the caller */
    uint8_t private_state[1216];
} CdrConverterState;

QM_STATIC_ASSERT(sizeof(CdrConverterSettings) == 288, "converter settings size");
QM_STATIC_ASSERT(offsetof(CdrConverterSettings, substitution) == 12, "substitution");
QM_STATIC_ASSERT(offsetof(CdrConverterSettings, one_b) == 20, "second one");
QM_STATIC_ASSERT(offsetof(CdrConverterSettings, output_form) == 24, "output form");
QM_STATIC_ASSERT(sizeof(CdrSourceHeader) == 12, "source header size");
QM_STATIC_ASSERT(sizeof(CdrConverterState) == 1232, "converter state size");
QM_STATIC_ASSERT(offsetof(CdrConverterState, output_count) == 8, "output count");
QM_STATIC_ASSERT(offsetof(CdrConverterState, output_capacity) == 12, "output capacity");

/* Source sets: "ISO-8859-1", "WINDOWS31J", "MACINTOSH". Targets: those and
 * every encoding name Quillmark offers. Names compare ignoring ASCII case.
 * 0 on success; an unknown name or an output form outside 1 to 5 fails.
 * The byte-order mark (start_of_output 1) is written for UCS-2, UTF-16 and
 * UCS-4 only, before the first byte a converter produces; an empty piece
 * gets none. Both substitution settings mean the target's own '?'. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrOpenConverter(CdrConverterState* state, const CdrConverterSettings* settings,
                                                        const char* target_name); /* 7003 */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrAttachSource(CdrConverterState* state, const CdrSourceHeader* header,
                                                       const char* source_name); /* 7006 */
/* An id for CdrLoadInput; negative for an unknown source set. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrEncodingId(const char* source_name, int32_t first_header_word); /* 2402 */
/* Makes length bytes the input of this thread's next CdrConvert. The bytes
 * are read where they stand, so they must stay as they are until then; the
 * scratch block (length + 16 bytes) is not written. */
QM_EXPORT void QM_CALL CdrLoadInput(void* scratch, const void* bytes, int32_t length, int32_t encoding_id); /* 2403 */
/* The same for the bytes of a document's text run: the conversion reads each
 * byte as what it stands for in the run (QM_TEXT_RUN_BYTE of
 * contracts/text_run_bytes.h), so that the run needs no pass of its own
 * before. In Shift-JIS the second byte of a pair stays as it is: a pair is a
 * byte for which QmIsTextRunLeadByte (contracts/shift_jis.h) holds and the
 * byte after it, whatever that is, with the pairs counted from the first of
 * the bytes as QmSjisPairStarts counts them. The bytes are then read as
 * Windows-31J, as CdrLoadInput's are. */
QM_EXPORT void QM_CALL CdrLoadTextRun(void* scratch, const void* bytes, int32_t length, int32_t encoding_id); /* 2404 */
/* Converts the loaded input into the output area; 0 on success. A character
 * the target cannot hold becomes the substitution character, never a failure,
 * and so do bytes that are no character of the source set. Each piece ends in
 * the target's initial state (ISO-2022 targets: back in ASCII). A piece that
 * would not fit output_capacity fails, with nothing written past it. A loaded
 * input is converted once. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrConvert(CdrConverterState* state); /* 7008 */
QM_EXPORT void QM_CALL CdrAbandonConverter(CdrConverterState* state);        /* 7004 */
/* How many characters this thread's conversions so far wrote as the
 * substitution character because the target cannot hold them (counting on
 * from 0 and wrapping); a caller takes the difference around its work. */
QM_NODISCARD QM_EXPORT uint32_t QM_CALL CdrSubstitutedCount(void); /* 7010 */
/* The largest count of this thread's last conversion's output, at most budget
 * and converted_length, that ends on a whole character of its target (for
 * the ISO-2022 targets: where the text is back in ASCII); 0 when this thread's
 * last conversion failed or there was none. unconverted must be that
 * conversion's input: it is converted again to find the places. The name is
 * not needed. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrClipToBudget(const void* unconverted, int32_t converted_length,
                                                       uint32_t budget, const char* text_encoding); /* 9001 */
/* Writes the charset name for a numeric code into buffer; 0 on success. The
 * codes are Windows code pages and the filter's source text code: 0 and 28591
 * "ISO-8859-1", 2000 and 932 "WINDOWS31J", 10000 "MACINTOSH", 65001 "UTF-8",
 * 1200 "UTF-16", 12000 "ISO-10646-UCS-4", 936 "ChineseGBK", 54936 "GB18030",
 * 950 "ChineseBIG5", 51949 "KoreanKSC", 20932 "EUC-JP", 51932 "EUC-JP-FIX",
 * 50220 "ISO-2022-JP". Another code, or a buffer too small, fails and leaves
 * the buffer empty. */
QM_NODISCARD QM_EXPORT int32_t QM_CALL CdrEncodingNameForCode(int32_t code, char* buffer, int32_t capacity); /* 1000 */

/* ---- Debug log ---- */

/* buffer (QM_PATH_CAPACITY bytes) receives base + suffix + ".log"; empty when it would not fit. */
QM_EXPORT void QM_CALL CdrLogPath(const char* base_path, const char* suffix, char* buffer); /* 9005 */
/* 0 unless flags hold QM_FLAG_DEBUG_LOG and the log can be created. */
QM_NODISCARD QM_EXPORT CdrLog QM_CALL CdrOpenLog(uint32_t flags, const char* log_path);             /* 9002 */
QM_EXPORT void QM_CALL CdrWriteLog(uint32_t flags, CdrLog log, const char* text, int32_t reserved); /* 9004 */
QM_EXPORT void QM_CALL CdrCloseLog(uint32_t flags, CdrLog log);                                     /* 9003 */

#ifdef __cplusplus
}
#endif

#endif
