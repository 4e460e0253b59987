#include "builder/cli/description_cells.h"

#include <limits>

namespace awbuilder {
namespace {

const std::map<std::string, uint8_t> kFormatKinds = {
    {"general", 0}, {"currency", 1}, {"percent", 2}, {"scientific", 3}, {"fixed", 4},
};

const std::map<std::string, FieldType> kFieldTypes = {
    {"text", FieldType::Text},          {"number", FieldType::Number},         {"date", FieldType::Date},
    {"time", FieldType::Time},          {"popup", FieldType::PopUpMenu},       {"checkbox", FieldType::CheckBox},
    {"radio", FieldType::RadioButtons}, {"calculated", FieldType::Calculated}, {"summary", FieldType::Summary},
};

// Result type 1 has no name here but can still be given as a number.
const std::map<std::string, uint8_t> kResultTypes = {{"number", 0}, {"date", 2}, {"time", 3}};

std::string NotANumber(const std::string& word) { return "\"" + word + "\" is not a number"; }

// A number up to `largest`, or a name from `names`.
template <typename Value>
bool NumberOrName(const std::string& word, const std::map<std::string, Value>& names, uint64_t largest,
                  uint64_t& value) {
    if (auto named = names.find(word); named != names.end()) {
        value = static_cast<uint64_t>(named->second);
        return true;
    }
    return ParseNumber(word, value) && value <= largest;
}

bool Integer(const std::string& word, int64_t low, int64_t high, int64_t& value) {
    double real = 0;
    if (!ParseReal(word, real) || real != static_cast<double>(static_cast<int64_t>(real))) return false;
    value = static_cast<int64_t>(real);
    return value >= low && value <= high;
}

// KIND VALUE for a cell, from token `at` on; formulas name their result's kind and value.
std::string CellValueAt(const DescriptionLine& line, size_t at, CellValue& value) {
    if (line.tokens.size() < at + 2) return "a cell needs a kind and a value";
    const std::string& kind = line.tokens[at].value;
    const std::string& word = line.tokens[at + 1].value;
    int64_t integer = 0;
    double real = 0;
    if (kind == "formula") {
        CellValue result;
        if (std::string error = CellValueAt(line, at + 1, result); !error.empty()) return error;
        value = FormulaCell(result);
    } else if (kind == "small") {
        if (!Integer(word, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), integer)) {
            return "\"" + word + "\" is not a 16-bit integer";
        }
        value = SmallIntegerCell(static_cast<int16_t>(integer));
    } else if (kind == "integer") {
        if (!Integer(word, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), integer)) {
            return "\"" + word + "\" is not a 32-bit integer";
        }
        value = IntegerCell(static_cast<int32_t>(integer));
    } else if (kind == "real") {
        if (!ParseReal(word, real)) return NotANumber(word);
        value = RealCell(real);
    } else if (kind == "text") {
        value = TextCell(word);
    } else if (kind == "bool" || kind == "error") {
        if (!Integer(word, 0, 255, integer)) return "\"" + word + "\" is not a byte";
        value = kind == "bool" ? BooleanCell(static_cast<uint8_t>(integer)) : ErrorCell(static_cast<uint8_t>(integer));
    } else {
        return "unknown cell kind \"" + kind + "\"";
    }
    return "";
}

// A record's value for `field`: texts for text fields, item names or numbers
// for choices, "error" or a quoted text for calculated fields, numbers otherwise.
std::string FieldValueOf(const Token& token, const Field& field, std::optional<FieldValue>& value) {
    if (token.is_word && token.value == "-") return "";
    const FieldType type = field.type;
    if (type == FieldType::Text) {
        value = TextValue(token.value);
        return "";
    }
    const bool calculated = type == FieldType::Calculated || type == FieldType::Summary;
    if (calculated && token.is_word && token.value == "error") {
        value = CalculatedError();
        return "";
    }
    if (calculated && !token.is_word) {
        value = CalculatedText(token.value);
        return "";
    }
    for (size_t item = 0; item < field.items.size(); ++item) {
        if (field.items[item] == token.value) {
            value = NumberValue(static_cast<double>(item + 1));
            return "";
        }
    }
    double number = 0;
    if (!ParseReal(token.value, number)) return NotANumber(token.value);
    value = calculated ? CalculatedNumber(number) : NumberValue(number);
    return "";
}

}  // namespace

std::string ParseCellFormat(const DescriptionLine& line, Document& document, StyleNames& styles) {
    if (line.tokens.size() < 3) return "cell-format needs a name and a kind";
    CellFormat format;
    uint64_t number = 0;
    if (!NumberOrName(line.tokens[2].value, kFormatKinds, 255, number)) {
        return "unknown format kind \"" + line.tokens[2].value + "\"";
    }
    format.kind = static_cast<uint8_t>(number);
    for (size_t at = 3; at < line.tokens.size(); ++at) {
        const std::string& option = line.tokens[at].value;
        if (option == "thousands") {
            format.thousands = true;
        } else if (option == "parentheses") {
            format.parentheses = true;
        } else if (option == "decimals" && at + 1 < line.tokens.size()) {
            if (!ParseNumber(line.tokens[++at].value, number) || number > 255) return NotANumber(line.tokens[at].value);
            format.decimals = static_cast<uint8_t>(number);
        } else {
            return "unknown format option \"" + option + "\"";
        }
    }
    styles[line.tokens[1].value] = document.AddCellFormat(format);
    return "";
}

std::string ParseCell(const DescriptionLine& line, const StyleNames& styles, Spreadsheet& sheet) {
    uint64_t row = 0;
    uint64_t column = 0;
    if (line.tokens.size() < 3 || !ParseNumber(line.tokens[1].value, row) || row > 0xFFFF ||
        !ParseNumber(line.tokens[2].value, column) || column > 0xFF) {
        return "a cell needs a row (0 to 65535) and a column (0 to 255)";
    }
    CellValue value;
    if (std::string error = CellValueAt(line, 3, value); !error.empty()) return error;
    uint16_t style = 0;
    const size_t used = value.kind == 4 ? 6 : 5;
    if (line.tokens.size() > used) {
        if (line.tokens[used].value != "style" || line.tokens.size() != used + 2) return "a cell ends with style NAME";
        const auto named = styles.find(line.tokens[used + 1].value);
        if (named == styles.end()) return "no cell format named \"" + line.tokens[used + 1].value + "\"";
        style = named->second;
    }
    sheet.Set(static_cast<uint16_t>(row), static_cast<uint8_t>(column), std::move(value), style);
    return "";
}

std::string ParseField(const DescriptionLine& line, const StyleNames& styles, Database& database) {
    if (line.tokens.size() < 3) return "a field needs a name and a type";
    uint64_t number = 0;
    if (!NumberOrName(line.tokens[2].value, kFieldTypes, 255, number)) {
        return "unknown field type \"" + line.tokens[2].value + "\"";
    }
    Field field(line.tokens[1].value, static_cast<FieldType>(number));
    for (size_t at = 3; at < line.tokens.size(); ++at) {
        const std::string& option = line.tokens[at].value;
        if (option == "items") {
            for (++at; at < line.tokens.size(); ++at) field.items.push_back(line.tokens[at].value);
            break;
        }
        if (at + 1 == line.tokens.size()) return "\"" + option + "\" needs a value";
        const std::string& word = line.tokens[++at].value;
        if (option == "format") {
            const auto named = styles.find(word);
            if (named == styles.end()) return "no cell format named \"" + word + "\"";
            field.format = named->second;
        } else if (option == "result") {
            if (!NumberOrName(word, kResultTypes, 255, number)) return "unknown result type \"" + word + "\"";
            field.result_type = static_cast<uint8_t>(number);
        } else if (option == "variant" || option == "flags") {
            if (!ParseNumber(word, number) || number > 255) return NotANumber(word);
            (option == "variant" ? field.variant : field.flags) = static_cast<uint8_t>(number);
        } else {
            return "unknown field option \"" + option + "\"";
        }
    }
    database.fields.push_back(std::move(field));
    return "";
}

std::string ParseRecord(const DescriptionLine& line, Database& database) {
    size_t at = 1;
    uint64_t number = database.records.size();
    if (at < line.tokens.size() && line.tokens[at].is_word && line.tokens[at].value.ends_with(':')) {
        const std::string& word = line.tokens[at].value;
        if (!ParseNumber(word.substr(0, word.size() - 1), number) || number > 0xFFFF) return NotANumber(word);
        ++at;
    }
    if (line.tokens.size() - at > database.fields.size()) return "more values than fields";
    std::vector<std::optional<FieldValue>> values(line.tokens.size() - at);
    for (size_t field = 0; field < values.size(); ++field) {
        if (std::string error = FieldValueOf(line.tokens[at + field], database.fields[field], values[field]);
            !error.empty()) {
            return error;
        }
    }
    database.Add(static_cast<uint16_t>(number), std::move(values));
    return "";
}

}  // namespace awbuilder
