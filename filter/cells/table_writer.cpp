#include "filter/cells/table_writer.h"

#include <cstring>

#include "contracts/caldrun.h"
#include "contracts/result_codes.h"

namespace cells {
namespace {

constexpr int kDocumentSpreadsheet = 2;
constexpr int kDocumentDatabase = 3;
constexpr int kColumnLimit = 256;
constexpr int kLastColumn = kColumnLimit - 1;

bool IsWritable(int document_kind, int cell_kind) {
    if (document_kind == kDocumentSpreadsheet) return cell_kind >= kCellSmallInteger && cell_kind <= kCellError;
    if (document_kind == kDocumentDatabase) return cell_kind >= kCellVariantNumber && cell_kind <= kCellDatabaseText;
    return false;
}

bool IsFormattedKind(int cell_kind) {
    return cell_kind == kCellSmallInteger || cell_kind == kCellInteger || cell_kind == kCellReal ||
           (cell_kind >= kCellVariantNumber && cell_kind <= kCellNumber);
}

bool IsTextKind(int cell_kind) {
    return cell_kind == kCellText || cell_kind == kCellBoolean || cell_kind == kCellError ||
           cell_kind == kCellDatabaseText;
}

class TableWriter {
public:
    TableWriter(const TableToWrite& table, const TextSink& sink) : table_(table), sink_(sink) {
        uint32_t flags = table.options ? table.options->flags : 0;
        quoted_ = !(flags & QM_FLAG_NO_QUOTES);
        fillers_ = !(flags & QM_FLAG_NO_FILLERS);
        separator_ = (flags & QM_FLAG_CUSTOM_SEPARATOR) ? static_cast<char>(table.options->cell_separator & 0xFF) : ',';
    }
    ~TableWriter() { CdrFree(buffer_); }
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    [[nodiscard]] int Run() {
        if (table_.document_kind == kDocumentDatabase && table_.field_count > 0) {
            if (const int code = WriteHeader(); code != QM_OK) return code;
        }
        return WriteRows();
    }
    bool wrote_something() const { return wrote_something_; }

private:
    // Hands one piece to the sink; the first piece of a table that follows
    // another starts a new line.
    [[nodiscard]] int Emit(const char* bytes, int32_t length) {
        if (length <= 0) return QM_OK;
        if (table_.after_other_table && !wrote_something_ && sink_.write(sink_.target, "\n", 1) != QM_OK) {
            return QM_ERR_FORMAT;
        }
        if (sink_.write(sink_.target, bytes, length) != QM_OK) return QM_ERR_FORMAT;
        wrote_something_ = true;
        return QM_OK;
    }

    [[nodiscard]] int Reserve(uint32_t size) {
        if (size <= capacity_) return QM_OK;
        void* grown = CdrResize(buffer_, size);
        if (!grown) return QM_ERR_NO_MEMORY;
        buffer_ = static_cast<char*>(grown);
        capacity_ = size;
        return QM_OK;
    }

    // Appends text at length in quotes when texts are quoted, a quote inside
    // it written twice so that a reader of the table can take the text back.
    // The buffer must have room for twice the text and the two quotes.
    int32_t AppendText(int32_t length, const char* text, uint32_t text_length, bool drop_carriage_returns) {
        if (quoted_) buffer_[length++] = '"';
        for (uint32_t i = 0; i < text_length; ++i) {
            if (drop_carriage_returns && text[i] == '\r') continue;
            if (quoted_ && text[i] == '"') buffer_[length++] = '"';
            buffer_[length++] = text[i];
        }
        if (quoted_) buffer_[length++] = '"';
        return length;
    }

    [[nodiscard]] int WriteHeader() {
        if (const int code = Reserve(static_cast<uint32_t>(table_.field_count) * (2 * kMaxFieldNameLength + 3) + 1);
            code != QM_OK)
            return code;
        int32_t length = 0;
        for (int32_t i = 0; i < table_.field_count; ++i) {
            const FieldDef& field = table_.fields[i];
            if (field.name_length == 0) return QM_ERR_FORMAT;
            if (i > 0) buffer_[length++] = separator_;
            length = AppendText(length, field.name, field.name_length, false);
        }
        buffer_[length++] = '\n';
        return Emit(buffer_, length);
    }

    [[nodiscard]] int WriteRows() {
        const int column_limit = table_.document_kind == kDocumentDatabase ? table_.field_count : kColumnLimit;
        const CellNode* cursors[kColumnLimit] = {};
        int column_end = 0;
        for (const CellNode* head = table_.head->next_column; head; head = head->next_column) {
            if (head->column >= column_limit) break;
            cursors[head->column] = head;
            column_end = head->column + 1;
        }
        for (;;) {
            // The next row that holds a cell in any column; rows between hold none.
            uint32_t row = table_.row_count;
            for (int c = 0; c < column_end; ++c) {
                if (cursors[c] && cursors[c]->row < row) row = cursors[c]->row;
            }
            if (row >= table_.row_count) return QM_OK;
            for (int c = 0; c < column_end; ++c) {
                const CellNode* cell = cursors[c];
                if (!cell || cell->row != row) continue;
                if (cell->present && IsWritable(table_.document_kind, cell->kind)) {
                    Prefix prefix(*this);
                    GatherPrefix(prefix, cell->row, c);
                    previous_row_ = cell->row;
                    previous_column_ = c;
                    if (const int code = WriteCell(*cell, c, prefix); code != QM_OK) return code;
                }
                cursors[c] = cell->next_in_column;
            }
        }
    }

    // The line breaks, fillers and separator before a cell.
    class Prefix;
    void GatherPrefix(Prefix& prefix, int row, int column) {
        if (previous_row_ >= 0 && row > previous_row_) prefix.AddRepeated('\n', row - previous_row_);
        if (fillers_) {
            for (int k = row == previous_row_ ? previous_column_ + 1 : 0; k < column; ++k) {
                if (k != 0) prefix.Add(separator_);
                if (quoted_) prefix.AddRepeated('"', 2);
            }
        }
        if (previous_column_ == kLastColumn) prefix.Add('\n');
        if (column != 0 && (fillers_ || row == previous_row_)) prefix.Add(separator_);
    }

    // Gathers a prefix, handing full pieces to the sink so that a long run of
    // empty rows is written whole.
    class Prefix {
    public:
        explicit Prefix(TableWriter& writer) : writer_(writer) {}
        void Add(char c) {
            if (code_) return;
            if (length_ == sizeof text_) {
                code_ = writer_.Emit(text_, length_);
                length_ = 0;
                if (code_) return;
            }
            text_[length_++] = c;
        }
        void AddRepeated(char c, int count) {
            for (int i = 0; i < count && !code_; ++i) Add(c);
        }
        // Hands what is gathered to the sink.
        [[nodiscard]] int Finish() {
            if (code_) return code_;
            code_ = writer_.Emit(text_, length_);
            length_ = 0;
            return code_;
        }
        // The first error of a piece handed on while gathering, or 0.
        int code() const { return code_; }
        const char* text() const { return text_; }
        int32_t length() const { return length_; }
        bool IsAscii() const {
            for (int32_t i = 0; i < length_; ++i) {
                if (static_cast<uint8_t>(text_[i]) >= 0x80) return false;
            }
            return true;
        }

    private:
        TableWriter& writer_;
        char text_[1024];
        int32_t length_ = 0;
        int code_ = 0;
    };

    // Writes the prefix and the cell's text. An ASCII prefix converts the
    // same alone or in front of the text, so the two go out as one piece,
    // which costs half as much; a prefix with other bytes (a separator the
    // caller chose) goes out alone first. When the cell cannot be written,
    // its prefix still is, and the error is returned.
    [[nodiscard]] int WriteCell(const CellNode& cell, int column, Prefix& prefix) {
        if (const int code = prefix.code(); code != QM_OK) return code;
        if (!prefix.IsAscii()) {
            if (const int code = prefix.Finish(); code != QM_OK) return code;
        }
        int32_t length = 0;
        if (const int code = BuildCellText(cell, column, prefix, &length); code != QM_OK) {
            if (const int emitted = prefix.Finish(); emitted != QM_OK) return emitted;
            return code;
        }
        return Emit(buffer_, length);
    }

    // Copies the prefix into buffer_ and the cell's text after it; the end in *length.
    [[nodiscard]] int BuildCellText(const CellNode& cell, int column, const Prefix& prefix, int32_t* length) {
        const int32_t start = prefix.length();
        if (IsFormattedKind(cell.kind)) {
            bool database = table_.document_kind == kDocumentDatabase;
            int style = database && column < table_.field_count ? table_.fields[column].format_number : cell.style;
            char formatted[kFormattedValueCapacity];
            ValueToFormat value{cell.value, cell.kind, database, quoted_};
            if (const int code = FormatValue(value, LookUpCellFormat(table_.formats, style), formatted); code != QM_OK)
                return code;
            const uint32_t formatted_length = static_cast<uint32_t>(std::strlen(formatted));
            if (const int code = Reserve(static_cast<uint32_t>(start) + formatted_length); code != QM_OK) return code;
            std::memcpy(buffer_, prefix.text(), static_cast<size_t>(start));
            std::memcpy(buffer_ + start, formatted, formatted_length);
            *length = start + static_cast<int32_t>(formatted_length);
            return QM_OK;
        }
        if (!IsTextKind(cell.kind) || !cell.text) return QM_ERR_FORMAT;
        const uint32_t text_length = static_cast<uint32_t>(std::strlen(cell.text));
        if (const int code = Reserve(static_cast<uint32_t>(start) + 2 * text_length + 3); code != QM_OK) return code;
        std::memcpy(buffer_, prefix.text(), static_cast<size_t>(start));
        // Carriage returns in a cell would break the line structure of the table.
        *length = AppendText(start, cell.text, text_length, true);
        return QM_OK;
    }

    const TableToWrite& table_;
    const TextSink& sink_;
    bool quoted_;
    bool fillers_;
    char separator_;
    char* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    int previous_row_ = -1;
    int previous_column_ = -1;
    bool wrote_something_ = false;
};

}  // namespace

int WriteTable(const TableToWrite& table, const TextSink& sink, bool* wrote_something) {
    if (table.document_kind != kDocumentSpreadsheet && table.document_kind != kDocumentDatabase) {
        *wrote_something = false;
        return QM_OK;
    }
    TableWriter writer(table, sink);
    int code = writer.Run();
    *wrote_something = writer.wrote_something();
    return code;
}

}  // namespace cells
