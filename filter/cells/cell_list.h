// Building and releasing cell lists (layout in cell_types.h).
#ifndef QM_FILTER_CELLS_CELL_LIST_H
#define QM_FILTER_CELLS_CELL_LIST_H

#include <cstdint>

#include "filter/cells/cell_types.h"

namespace cells {

struct CellTables;

// A zero-filled node, or null when memory ran out.
[[nodiscard]] CellNode* NewCellNode();

// Gives the node an owned copy of length bytes, NUL-terminated; 0 or 12.
[[nodiscard]] int SetCellText(CellNode* node, const char* text, uint32_t length);

// Frees a node that was never linked, with its text.
void FreeCellNode(CellNode* node);

// Frees every node after the head, leaving the head empty.
void ClearCellList(CellNode* head);

// Appends cells to a list column by column: columns in increasing order,
// and within a column rows in increasing order.
class CellListBuilder {
public:
    // Counts the cells it appends in tables.
    CellListBuilder(CellTables& tables, CellNode* head);
    // Starts the given column; later columns must be higher.
    void StartColumn(uint16_t column);
    // Links a filled node at the end of the current column.
    void Append(CellNode* cell);

private:
    CellTables& tables_;
    CellNode* last_column_;  // the first cell of the column linked last, or the head
    CellNode* last_cell_;    // the current column's last cell, null before its first
    uint16_t column_ = 0;
};

}  // namespace cells

#endif
