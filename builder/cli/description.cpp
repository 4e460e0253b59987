#include "builder/cli/description.h"

#include <cstdio>
#include <map>

#include "builder/cli/description_cells.h"

namespace awbuilder {
namespace {

const std::map<std::string, DocumentKind> kKindNames = {
    {"drawing", DocumentKind::Drawing},         {"word-processing", DocumentKind::WordProcessing},
    {"spreadsheet", DocumentKind::Spreadsheet}, {"database", DocumentKind::Database},
    {"painting", DocumentKind::Painting},       {"other", DocumentKind::Other},
};

bool ReadWholeFile(const std::string& path, Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

class DescriptionParser {
public:
    DescriptionParser(std::vector<DescriptionLine> lines, std::string base_dir)
        : lines_(std::move(lines)), base_dir_(std::move(base_dir)) {}

    bool ParseTopLevel(Document& document) {
        if (!ParseDocument(document)) return false;
        if (next_ < lines_.size()) return Fail(lines_[next_], "\"end\" without a block to close");
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Reads document lines up to "end" or the end of the description.
    bool ParseDocument(Document& document) {
        StyleNames styles;
        while (next_ < lines_.size() && Keyword(lines_[next_]) != "end") {
            const DescriptionLine& line = lines_[next_++];
            if (!DocumentLine(line, document, styles)) return false;
        }
        return true;
    }

    bool DocumentLine(const DescriptionLine& line, Document& document, StyleNames& styles) {
        const std::string& keyword = Keyword(line);
        Header& header = document.header;
        const std::map<std::string, SummaryString*> summaries = {
            {"title", &header.title},   {"category", &header.category},         {"comment", &header.comment},
            {"author", &header.author}, {"version-info", &header.version_info}, {"keyword", &header.keyword},
        };
        uint64_t number = 0;
        if (auto summary = summaries.find(keyword); summary != summaries.end()) {
            if (!Arguments(line, 1)) return false;
            *summary->second = Joined(line, 1);
        } else if (keyword == "version") {
            if (!NumberArgument(line, 1, 255, number)) return false;
            header.version = static_cast<uint8_t>(number);
        } else if (keyword == "kind") {
            if (!Arguments(line, 1)) return false;
            if (auto kind = kKindNames.find(line.tokens[1].value); kind != kKindNames.end()) {
                header.kind = kind->second;
            } else {
                if (!NumberArgument(line, 1, 255, number)) return false;
                header.kind = static_cast<DocumentKind>(number);
            }
        } else if (keyword == "signature") {
            if (!Arguments(line, 1)) return false;
            header.signature = Joined(line, 1);
        } else if (keyword == "title-record") {
            header.title_record = ToBytes(Joined(line, 1));
        } else if (keyword == "garbage") {
            document.garbage_before_zones = ToBytes(Joined(line, 1));
        } else if (keyword == "zone-count") {
            if (!NumberArgument(line, 1, 0xFFFF, number)) return false;
            document.zone_count = static_cast<uint16_t>(number);
        } else if (keyword == "zone-list-end") {
            if (!Arguments(line, 1)) return false;
            document.zone_list_end = Joined(line, 1);
        } else if (keyword == "marker") {
            document.style.marker = Joined(line, 1);
        } else if (keyword == "no-style-section") {
            document.has_style_section = false;
        } else if (keyword == "style") {
            uint64_t value = 0;
            if (!NumberArgument(line, 1, 0xFFFF, number) || !NumberArgument(line, 2, 0xFFFF, value)) return false;
            document.style.styles.push_back({static_cast<uint16_t>(number), static_cast<uint16_t>(value)});
        } else if (keyword == "text") {
            return TextBlock(line, document);
        } else if (keyword == "object") {
            return ObjectBlock(line, document);
        } else if (keyword == "cell-format") {
            return Taken(line, ParseCellFormat(line, document, styles));
        } else if (keyword == "spreadsheet") {
            return SpreadsheetBlock(line, styles, document);
        } else if (keyword == "database") {
            return DatabaseBlock(line, styles, document);
        } else if (keyword == "skipped-a" || keyword == "skipped-b") {
            std::vector<Bytes> blocks;
            for (size_t i = 1; i < line.tokens.size(); ++i) blocks.push_back(ToBytes(line.tokens[i].value));
            document.AddZone(keyword == "skipped-a" ? SkippedZoneA(blocks) : SkippedZoneB(blocks));
        } else if (keyword == "zone") {
            if (!NumberArgument(line, 1, 255, number)) return false;
            document.AddZone(RawZone(static_cast<uint8_t>(number), ToBytes(Joined(line, 2))));
        } else {
            return Fail(line, "unknown keyword \"" + keyword + "\"");
        }
        return true;
    }

    bool TextBlock(const DescriptionLine& opening, Document& document) {
        std::vector<TextRun> runs;
        uint8_t subtype = 0;
        uint64_t number = 0;
        while (next_ < lines_.size() && Keyword(lines_[next_]) != "end") {
            const DescriptionLine& line = lines_[next_++];
            const std::string& keyword = Keyword(line);
            if (keyword == "run") {
                if (!Arguments(line, 1)) return false;
                runs.push_back(Text(Joined(line, 1)));
            } else if (keyword == "para") {
                runs.push_back(ParagraphEnd());
            } else if (keyword == "tab") {
                runs.push_back(Tab());
            } else if (keyword == "subtype") {
                if (!NumberArgument(line, 1, 255, number)) return false;
                subtype = static_cast<uint8_t>(number);
            } else {
                return Fail(line, "unknown keyword \"" + keyword + "\" in a text zone");
            }
        }
        document.AddTextZone(runs).entry.subtype = subtype;
        return Close(opening);
    }

    bool ObjectBlock(const DescriptionLine& opening, Document& document) {
        std::vector<ObjectEntry> objects;
        while (next_ < lines_.size() && Keyword(lines_[next_]) != "end") {
            const DescriptionLine& line = lines_[next_++];
            const std::string& keyword = Keyword(line);
            if (keyword == "embed") {
                Document inner;
                if (!ParseDocument(inner) || !Close(line)) return false;
                objects.push_back(EmbeddedDocument(inner));
            } else if (keyword == "embed-file") {
                if (!Arguments(line, 1)) return false;
                Bytes file;
                const std::string path = Joined(line, 1);
                if (!ReadWholeFile(path.starts_with('/') ? path : base_dir_ + "/" + path, file)) {
                    return Fail(line, "cannot read " + path);
                }
                objects.push_back(EmbeddedFile(std::move(file)));
            } else if (keyword == "embed-self") {
                objects.push_back(EmbeddedSelf());
            } else if (keyword == "block") {
                objects.push_back(BlockObject(ToBytes(Joined(line, 1))));
            } else if (keyword == "plain") {
                objects.push_back(PlainObject());
            } else if (keyword == "data-less") {
                objects.push_back(DataLessObject());
            } else {
                return Fail(line, "unknown keyword \"" + keyword + "\" in an object zone");
            }
        }
        document.AddObjectZone(objects);
        return Close(opening);
    }

    bool SpreadsheetBlock(const DescriptionLine& opening, const StyleNames& styles, Document& document) {
        Spreadsheet sheet;
        while (next_ < lines_.size() && Keyword(lines_[next_]) != "end") {
            const DescriptionLine& line = lines_[next_++];
            if (Keyword(line) != "cell")
                return Fail(line, "unknown keyword \"" + Keyword(line) + "\" in a spreadsheet");
            if (!Taken(line, ParseCell(line, styles, sheet))) return false;
        }
        document.AddSpreadsheetZone(sheet);
        return Close(opening);
    }

    bool DatabaseBlock(const DescriptionLine& opening, const StyleNames& styles, Document& document) {
        Database database;
        while (next_ < lines_.size() && Keyword(lines_[next_]) != "end") {
            const DescriptionLine& line = lines_[next_++];
            const std::string& keyword = Keyword(line);
            std::string error;
            if (keyword == "field") {
                error = ParseField(line, styles, database);
            } else if (keyword == "record") {
                error = ParseRecord(line, database);
            } else {
                error = "unknown keyword \"" + keyword + "\" in a database";
            }
            if (!Taken(line, error)) return false;
        }
        document.AddDatabaseZone(database);
        return Close(opening);
    }

    // True when a line parser took the line (no error).
    bool Taken(const DescriptionLine& line, const std::string& error) { return error.empty() || Fail(line, error); }

    // Consumes the "end" of the block opened at `opening`.
    bool Close(const DescriptionLine& opening) {
        if (next_ == lines_.size()) return Fail(opening, "block has no \"end\"");
        ++next_;
        return true;
    }

    static const std::string& Keyword(const DescriptionLine& line) { return line.tokens[0].value; }

    bool Arguments(const DescriptionLine& line, size_t count) {
        if (line.tokens.size() > count) return true;
        return Fail(line, "\"" + Keyword(line) + "\" needs " + std::to_string(count) + " argument(s)");
    }

    bool NumberArgument(const DescriptionLine& line, size_t index, uint64_t largest, uint64_t& value) {
        if (!Arguments(line, index)) return false;
        if (ParseNumber(line.tokens[index].value, value) && value <= largest) return true;
        return Fail(line, "\"" + line.tokens[index].value + "\" is not a number up to " + std::to_string(largest));
    }

    bool Fail(const DescriptionLine& line, const std::string& message) {
        error_ = "line " + std::to_string(line.number) + ": " + message;
        return false;
    }

    std::vector<DescriptionLine> lines_;
    std::string base_dir_;
    size_t next_ = 0;
    std::string error_;
};

}  // namespace

bool ParseDescription(std::string_view text, const std::string& base_dir, Document& document, std::string& error) {
    std::vector<DescriptionLine> lines;
    if (!SplitDescription(text, lines, error)) return false;
    DescriptionParser parser(std::move(lines), base_dir);
    if (parser.ParseTopLevel(document)) return true;
    error = parser.error();
    return false;
}

}  // namespace awbuilder
