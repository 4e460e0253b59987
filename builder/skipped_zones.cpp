// Zones the readers pass over (types 4 and 5) and zones of any type given as raw bytes.
#include "builder/byte_writer.h"

namespace awbuilder {

Zone SkippedZoneA(const std::vector<Bytes>& blocks) {
    Zone zone = RawZone(static_cast<uint8_t>(ZoneType::SkippedA), {});
    ByteWriter out(zone.data);
    for (const Bytes& block : blocks) {
        out.Block(block);
        // A length of 0 is passed over as 4 bytes.
        if (block.empty()) out.Zeros(4);
    }
    return zone;
}

Zone SkippedZoneB(const std::vector<Bytes>& blocks) {
    Zone zone = RawZone(static_cast<uint8_t>(ZoneType::SkippedB), {});
    ByteWriter out(zone.data);
    for (const Bytes& block : blocks) {
        out.U32(1);  // not 0: a record with data follows
        out.Zeros(8);
        out.Block(block);
    }
    return zone;
}

Zone RawZone(uint8_t type, Bytes data) {
    Zone zone;
    zone.entry.type = static_cast<ZoneType>(type);
    zone.data = std::move(data);
    return zone;
}

}  // namespace awbuilder
