// The lines of the description that describe cells: cell formats, spreadsheet
// cells, database fields and records. Each parser gives "" when the line was
// taken, else what is wrong with it.
#ifndef QM_BUILDER_CLI_DESCRIPTION_CELLS_H
#define QM_BUILDER_CLI_DESCRIPTION_CELLS_H

#include <map>
#include <string>

#include "builder/cli/description_lines.h"

namespace awbuilder {

// Style numbers of the cell formats named so far.
using StyleNames = std::map<std::string, uint16_t>;

// cell-format NAME KIND [decimals N] [thousands] [parentheses]
std::string ParseCellFormat(const DescriptionLine& line, Document& document, StyleNames& styles);
// cell ROW COLUMN KIND VALUE [style NAME]
std::string ParseCell(const DescriptionLine& line, const StyleNames& styles, Spreadsheet& sheet);
// field NAME TYPE [format NAME] [result number|date|time] [variant N] [flags N] [items TEXT...]
std::string ParseField(const DescriptionLine& line, const StyleNames& styles, Database& database);
// record [NUMBER:] VALUE... with one value per field, "-" for none
std::string ParseRecord(const DescriptionLine& line, Database& database);

}  // namespace awbuilder

#endif
