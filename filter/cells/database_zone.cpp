// The database zone: field definitions in block 1, the storage block in
// block 4, the block count from block 5, then the record list and the field
// format list at places that count follows from.
#include <cstring>

#include "contracts/result_codes.h"
#include "filter/cells/cell_tables.h"
#include "filter/cells/cells.h"
#include "filter/cells/database_fields.h"
#include "filter/cells/record_storage.h"
#include "filter/cells/zone_blocks.h"
#include "filter/core/input.h"

namespace cells {
namespace {

constexpr int kDefinitionBlock = 1;
constexpr int kUnusedBlock = 3;
constexpr int kStorageBlock = 4;
constexpr int kCountBlock = 5;
// A block 3 this long is the storage block: the zone leaves block 3 out.
constexpr int32_t kLongestUnusedBlock = 255;
// A block's bytes start with its length word.
constexpr uint32_t kBlockDataOffset = 4;
// Block 5's count E gives the zone 2E + 11 blocks: the record list is the
// block five before the last, the field format list the last.
constexpr int kBlocksPerCount = 2;
constexpr int kBlocksBesideCounted = 11;
constexpr int kRecordListBeforeLast = 5;

class DatabaseZone {
public:
    explicit DatabaseZone(FilterContext* context) : context_(context), reader_(context) {}

    [[nodiscard]] ZoneResult Read() {
        if (const int code = reader_.Allocate(); code != QM_OK) return code;
        for (int number = 1; number <= kMostZoneBlocks; ++number) {
            int32_t length = 0;
            if (const ZoneResult tag = reader_.ReadLength(&length); !tag.InsideZone()) return tag;
            if (number == kUnusedBlock && length > kLongestUnusedBlock) number = kStorageBlock;
            if (const int code = reader_.ReadData(length, number == kStorageBlock); code != QM_OK) return code;
            if (reader_.data_length() == 0) continue;
            if (const int code = UseBlock(number); code != QM_OK) return code;
        }
        return QM_ERR_FORMAT;
    }

private:
    [[nodiscard]] int UseBlock(int number) {
        const StorageBlock block = reader_.block();
        const bool database = context_->document_kind == kKindDatabase;
        if (number == kDefinitionBlock) {
            if (const int code = ReadFieldDefinitions(context_, block); code != QM_OK) return code;
        } else if (number == kStorageBlock) {
            if (!storage_.Allocate(block.length)) return QM_ERR_NO_MEMORY;
            std::memcpy(storage_.data(), block.bytes, block.length);
        } else if (number == kCountBlock) {
            if (reader_.data_length() < 2) return QM_ERR_FORMAT;
            const int count = Read16(block.bytes + kBlockDataOffset);
            if (count < 1) return QM_ERR_FORMAT;
            block_count_ = kBlocksPerCount * count + kBlocksBesideCounted;
        }
        if (database && number == block_count_ - kRecordListBeforeLast && storage_.size() > 0) {
            if (const int code = ReadRecordStorage(context_, block, {storage_.data(), storage_.size()}); code != QM_OK)
                return code;
        }
        if (database && number == block_count_) return ReadFieldFormats(context_, block);
        return QM_OK;
    }

    FilterContext* context_;
    ZoneBlockReader reader_;
    CdrArray<uint8_t> storage_;
    int block_count_ = kMostZoneBlocks;  // until block 5 tells
};

}  // namespace

ZoneResult ReadDatabaseZone(FilterContext* context, const ZoneEntry&) {
    const ZoneResult result = DatabaseZone(context).Read();
    CellTables& tables = TablesOf(context);
    if (tables.database_zone_order == 0) tables.database_zone_order = ++tables.zone_order_counter;
    return result;
}

}  // namespace cells
