/*
 * Makes, fills, links and frees the nodes of cell lists. A reader fills a node from NewCellNode
 * and passes it to CellListBuilder::Append; from then on it belongs to the list, and ClearCellList
 * frees it with its text.
 */
#include "filter/cells/cell_list.h"

#include <cstring>

#include "contracts/caldrun.h"
#include "contracts/result_codes.h"
#include "filter/cells/cell_tables.h"

namespace cells {

CellNode* NewCellNode() { return static_cast<CellNode*>(CdrAllocZero(1, sizeof(CellNode))); }

int SetCellText(CellNode* node, const char* text, uint32_t length) {
    char* copy = static_cast<char*>(CdrAlloc(length + 1));
    if (!copy) return QM_ERR_NO_MEMORY;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    // The old text is freed only once the copy is complete, so a failed allocation leaves the node
    // unchanged.
    CdrFree(node->text);
    node->text = copy;
    return QM_OK;
}

void FreeCellNode(CellNode* node) {
    if (!node) return;
    CdrFree(node->text);
    CdrFree(node);
}

void ClearCellList(CellNode* head) {
    CellNode* column = head->next_column;
    while (column) {
        // Read first, because the inner loop frees the column's first cell, which holds this link.
        CellNode* next_column = column->next_column;
        for (CellNode* cell = column; cell;) {
            CellNode* next = cell->next_in_column;
            FreeCellNode(cell);
            cell = next;
        }
        column = next_column;
    }
    head->next_column = nullptr;
}

CellListBuilder::CellListBuilder(CellTables& tables, CellNode* head)
    : tables_(tables), last_column_(head), last_cell_(nullptr) {
    while (last_column_->next_column) last_column_ = last_column_->next_column;
}

void CellListBuilder::StartColumn(uint16_t column) {
    column_ = column;
    last_cell_ = nullptr;
}

void CellListBuilder::Append(CellNode* cell) {
    cell->column = column_;
    cell->present = 1;
    if (last_cell_) {
        last_cell_->next_in_column = cell;
    } else {
        // A column enters the chain with its first cell, so a started column without cells leaves
        // no trace.
        last_column_->next_column = cell;
        last_column_ = cell;
    }
    last_cell_ = cell;
    ++tables_.stored_cell_count;
}

}  // namespace cells
