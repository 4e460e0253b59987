/* The plain records that cross between Quillmark, the dispatcher and the
 * filter. Their sizes and offsets are the interface between deliverables, so
 * every field is checked below; none of them holds a pointer, so 32- and
 * 64-bit builds agree. Integers are little-endian, texts are 8-bit and
 * zero-terminated. */
#ifndef QM_CONTRACTS_RECORDS_H
#define QM_CONTRACTS_RECORDS_H

#include "platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- ExtractOptions: what the caller wants; the filter never writes it. ---- */

/* Output-form code bits: the first one set, in this order, gives code 1 to 5. */
#define QM_FLAG_FORM_1 0x00000008u
#define QM_FLAG_FORM_2 0x00000010u
#define QM_FLAG_FORM_3 0x00000020u
#define QM_FLAG_FORM_4 0x00000040u
#define QM_FLAG_FORM_5 0x00000080u
#define QM_FLAG_EXTRACT_EMBEDDED 0x00001000u  /* embedded documents go through the dispatcher */
#define QM_FLAG_REFUSE_EMBEDDED 0x00002000u   /* a document with an embedded one gives 3004 */
#define QM_FLAG_SHARE_BUDGET 0x00004000u      /* with QM_FLAG_LIMIT_OUTPUT: nested output counts too */
#define QM_FLAG_TOLERATE_EMBEDDED 0x00008000u /* a failed embedded extraction is forgiven */
#define QM_FLAG_DEBUG_LOG 0x00010000u
#define QM_FLAG_NO_FILLERS 0x00200000u
#define QM_FLAG_LIMIT_OUTPUT 0x00400000u
#define QM_FLAG_NO_QUOTES 0x01000000u
#define QM_FLAG_CUSTOM_SEPARATOR 0x02000000u

/* Bit 0 of the embedded-file options: temporary files are named beside the output. */
#define QM_EMBED_TEMP_BESIDE_OUTPUT 0x00000001u

/* The limit Quillmark writes when it sets none. */
#define QM_NO_OUTPUT_LIMIT 0x80000000u

typedef struct ExtractOptions {
    char charset_name[256];    /* target encoding, e.g. "UTF-8" */
    char language_name[256];   /* written by Quillmark, not read by the filter */
    int32_t byte_order;        /* 1 big-endian, 0 little-endian */
    uint32_t flags;            /* QM_FLAG_* */
    uint32_t embedded_options; /* QM_EMBED_* */
    uint32_t output_limit;     /* converted bytes, with QM_FLAG_LIMIT_OUTPUT */
    uint16_t cell_separator;   /* low byte, with QM_FLAG_CUSTOM_SEPARATOR */
    uint8_t padding[2];
} ExtractOptions;

QM_STATIC_ASSERT(sizeof(ExtractOptions) == 532, "ExtractOptions size");
QM_STATIC_ASSERT(offsetof(ExtractOptions, charset_name) == 0, "charset name");
QM_STATIC_ASSERT(offsetof(ExtractOptions, language_name) == 256, "language name");
QM_STATIC_ASSERT(offsetof(ExtractOptions, byte_order) == 512, "byte order");
QM_STATIC_ASSERT(offsetof(ExtractOptions, flags) == 516, "flags");
QM_STATIC_ASSERT(offsetof(ExtractOptions, embedded_options) == 520, "embedded options");
QM_STATIC_ASSERT(offsetof(ExtractOptions, output_limit) == 524, "output limit");
QM_STATIC_ASSERT(offsetof(ExtractOptions, cell_separator) == 528, "cell separator");
QM_STATIC_ASSERT(offsetof(ExtractOptions, padding) == 530, "padding");

/* ---- ExtractReport: travels with each extraction. ---- */

/* Source text codes: how the document's 8-bit text is read. Any other value means Latin-1. */
#define QM_SOURCE_TEXT_LATIN1 0
#define QM_SOURCE_TEXT_SHIFT_JIS 2000
#define QM_SOURCE_TEXT_MAC_ROMAN 10000

typedef struct ExtractReport {
    uint32_t dispatcher_word;      /* the dispatcher's own */
    uint16_t source_text_code;     /* QM_SOURCE_TEXT_* */
    uint8_t dispatcher_bytes[314]; /* the dispatcher's own */
    uint32_t output_byte_count;    /* converted bytes produced */
    uint32_t reserved;
} ExtractReport;

QM_STATIC_ASSERT(sizeof(ExtractReport) == 328, "ExtractReport size");
QM_STATIC_ASSERT(offsetof(ExtractReport, source_text_code) == 4, "source text code");
QM_STATIC_ASSERT(offsetof(ExtractReport, output_byte_count) == 320, "output byte count");

/* ---- DocProperties: summary properties, each slot a zero-terminated text. ---- */

typedef struct DocProperties {
    char title[1028];
    char author[1028];
    char keyword[1028];
    char subject[1028];
    char comment[1028];
    char manager[1028];
    char company[1028];
    char category[1028];
    char slot_8224[256];
    char version[1028]; /* the header's version record */
    char slot_9508[1028];
    char slot_10536[3][256];
    char slot_11304[2][1028];
    char slot_13360[32];
    char slot_13392[4][256];
    char slot_14416[1028];
    char slot_15444[42][256];
    char slot_26196[3][256];
} DocProperties;

QM_STATIC_ASSERT(sizeof(DocProperties) == 26964, "DocProperties size");
QM_STATIC_ASSERT(offsetof(DocProperties, title) == 0, "title");
QM_STATIC_ASSERT(offsetof(DocProperties, author) == 1028, "author");
QM_STATIC_ASSERT(offsetof(DocProperties, keyword) == 2056, "keyword");
QM_STATIC_ASSERT(offsetof(DocProperties, subject) == 3084, "subject");
QM_STATIC_ASSERT(offsetof(DocProperties, comment) == 4112, "comment");
QM_STATIC_ASSERT(offsetof(DocProperties, manager) == 5140, "manager");
QM_STATIC_ASSERT(offsetof(DocProperties, company) == 6168, "company");
QM_STATIC_ASSERT(offsetof(DocProperties, category) == 7196, "category");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_8224) == 8224, "slot 8224");
QM_STATIC_ASSERT(offsetof(DocProperties, version) == 8480, "version");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_9508) == 9508, "slot 9508");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_10536) == 10536, "slot 10536");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_11304) == 11304, "slot 11304");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_13360) == 13360, "slot 13360");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_13392) == 13392, "slot 13392");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_14416) == 14416, "slot 14416");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_15444) == 15444, "slot 15444");
QM_STATIC_ASSERT(offsetof(DocProperties, slot_26196) == 26196, "slot 26196");

/* ---- FileKindInfo: the dispatcher's kind detection. ---- */

typedef struct FileKindInfo {
    char kind_name[288]; /* e.g. "Apple Works WP" */
    int32_t protection;  /* 0: readable without a password */
    int32_t reserved;
} FileKindInfo;

QM_STATIC_ASSERT(sizeof(FileKindInfo) == 296, "FileKindInfo size");
QM_STATIC_ASSERT(offsetof(FileKindInfo, kind_name) == 0, "kind name");
QM_STATIC_ASSERT(offsetof(FileKindInfo, protection) == 288, "protection");

/* ---- OleErrRecord: what the dispatcher hands its error callback. ---- */

typedef struct OleErrRecord {
    int32_t level;
    char engine_name[256];
    int32_t code;
} OleErrRecord;

QM_STATIC_ASSERT(sizeof(OleErrRecord) == 264, "OleErrRecord size");
QM_STATIC_ASSERT(offsetof(OleErrRecord, level) == 0, "level");
QM_STATIC_ASSERT(offsetof(OleErrRecord, engine_name) == 4, "engine name");
QM_STATIC_ASSERT(offsetof(OleErrRecord, code) == 260, "code");

typedef int32_t(QM_CALL* OleErrCallback)(const OleErrRecord* record);

/* ---- JobContext: one document's dispatcher request, filled by the runner. ---- */

typedef struct JobContext {
    ExtractOptions options;
    char source_path[QM_PATH_CAPACITY]; /* system code page */
    char output_path[QM_PATH_CAPACITY];
} JobContext;

QM_STATIC_ASSERT(sizeof(JobContext) == 1052, "JobContext size");
QM_STATIC_ASSERT(offsetof(JobContext, options) == 0, "options");
QM_STATIC_ASSERT(offsetof(JobContext, source_path) == 532, "source path");
QM_STATIC_ASSERT(offsetof(JobContext, output_path) == 792, "output path");

#ifdef __cplusplus
}
#endif

#endif
