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
            if (int code = WriteHeader()) return code;
        }
        return WriteRows();
    }
    bool wrote_something() const { return wrote_something_; }

private:
    // Hands one piece to the sink; the first piece of a table that follows
    // another starts a new line.
    [[nodiscard]] int Emit(const char* bytes, int32_t length) {
        if (length <= 0) return 0;
        if (table_.after_other_table && !wrote_something_ && sink_.write(sink_.target, "\n", 1) <= 0) {
            return QM_ERR_FORMAT;
        }
        if (sink_.write(sink_.target, bytes, length) <= 0) return QM_ERR_FORMAT;
        wrote_something_ = true;
        return 0;
    }

    [[nodiscard]] int Reserve(uint32_t size) {
        if (size <= capacity_) return 0;
        void* grown = CdrResize(buffer_, size);
        if (!grown) return QM_ERR_NO_MEMORY;
        buffer_ = static_cast<char*>(grown);
        capacity_ = size;
        return 0;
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
        if (int code = Reserve(static_cast<uint32_t>(table_.field_count) * (2 * kMaxFieldNameLength + 3) + 1))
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
            if (row >= table_.row_count) return 0;
            for (int c = 0; c < column_end; ++c) {
                const CellNode* cell = cursors[c];
                if (!cell || cell->row != row) continue;
                if (cell->present && IsWritable(table_.document_kind, cell->kind)) {
                    if (int code = WritePrefix(cell->row, c)) return code;
                    previous_row_ = cell->row;
                    previous_column_ = c;
                    if (int code = WriteCell(*cell, c)) return code;
                }
                cursors[c] = cell->next_in_column;
            }
        }
    }

    // The line breaks, fillers and separator before a cell.
    [[nodiscard]] int WritePrefix(int row, int column) {
        Prefix prefix(*this);
        if (previous_row_ >= 0 && row > previous_row_) prefix.AddRepeated('\n', row - previous_row_);
        if (fillers_) {
            for (int k = row == previous_row_ ? previous_column_ + 1 : 0; k < column; ++k) {
                if (k != 0) prefix.Add(separator_);
                if (quoted_) prefix.AddRepeated('"', 2);
            }
        }
        if (previous_column_ == kLastColumn) prefix.Add('\n');
        if (column != 0 && (fillers_ || row == previous_row_)) prefix.Add(separator_);
        return prefix.Finish();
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
        [[nodiscard]] int Finish() { return code_ ? code_ : writer_.Emit(text_, length_); }

    private:
        TableWriter& writer_;
        char text_[1024];
        int32_t length_ = 0;
        int code_ = 0;
    };

    [[nodiscard]] int WriteCell(const CellNode& cell, int column) {
        if (IsFormattedKind(cell.kind)) {
            bool database = table_.document_kind == kDocumentDatabase;
            int style = database && column < table_.field_count ? table_.fields[column].format_number : cell.style;
            char formatted[kFormattedValueCapacity];
            ValueToFormat value{cell.value, cell.kind, database, quoted_};
            if (int code = FormatValue(value, LookUpCellFormat(table_.formats, style), formatted)) return code;
            return Emit(formatted, static_cast<int32_t>(std::strlen(formatted)));
        }
        if (!IsTextKind(cell.kind) || !cell.text) return QM_ERR_FORMAT;
        const uint32_t text_length = static_cast<uint32_t>(std::strlen(cell.text));
        if (int code = Reserve(2 * text_length + 3)) return code;
        // Carriage returns in a cell would break the line structure of the table.
        return Emit(buffer_, AppendText(0, cell.text, text_length, true));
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
        return 0;
    }
    TableWriter writer(table, sink);
    int code = writer.Run();
    *wrote_something = writer.wrote_something();
    return code;
}

}  // namespace cells
