// Object zones. The entry list in the directory entry classifies each object;
// the zone data holds a prelude, then per object its data and, for embedded
// documents and blocks, the object itself. Every piece is length-prefixed, so
// a reader that is not extracting objects can pass over all of it.
#include "builder/sections.h"

namespace awbuilder {
namespace {

constexpr uint16_t kObjectEntrySize = 16;
constexpr size_t kObjectHeaderSize = 24;  // after the object's length word

enum class Action { Embedded, SkipBlock, NoOwnData, None };

Action ActionOf(const ObjectEntry& object) {
    if (object.kind == 8 && object.variant == 5) return Action::Embedded;
    if (object.kind == 8 && object.variant == 0) return Action::SkipBlock;
    if (object.kind == 1 && object.variant == 1) return Action::NoOwnData;
    return Action::None;
}

ObjectEntry Object(uint8_t kind, uint8_t variant, Bytes payload = {}) {
    ObjectEntry object;
    object.kind = kind;
    object.variant = variant;
    object.payload = std::move(payload);
    return object;
}

}  // namespace

ObjectEntry EmbeddedDocument(const Document& document) { return EmbeddedFile(document.Build()); }
ObjectEntry EmbeddedFile(Bytes file) { return Object(8, 5, std::move(file)); }
ObjectEntry EmbeddedSelf() {
    ObjectEntry object = Object(8, 5);
    object.embeds_self = true;
    return object;
}
ObjectEntry BlockObject(Bytes block) { return Object(8, 0, std::move(block)); }
ObjectEntry DataLessObject() { return Object(1, 1); }
ObjectEntry PlainObject() { return Object(1, 0); }

Zone ObjectZone(const std::vector<ObjectEntry>& objects) {
    Zone zone;
    zone.entry.type = ZoneType::Object;
    zone.entry.own_entry_count = static_cast<uint16_t>(objects.size());
    zone.entry.own_entry_size = kObjectEntrySize;
    for (const ObjectEntry& object : objects) {
        Bytes entry(kObjectEntrySize);
        entry[0] = object.kind;
        entry[2] = object.variant;
        zone.entry.own_entries.insert(zone.entry.own_entries.end(), entry.begin(), entry.end());
    }
    zone.objects = objects;
    return zone;
}

void WriteObjectData(const std::vector<ObjectEntry>& objects, const Bytes& self, ByteWriter& out) {
    // Prelude: a size word, one count word of 1 inside it, and 2 x count empty blocks.
    out.U32(2);
    out.U16(1);
    out.U32(0);
    out.U32(0);

    // The data chunk of an object without an action is followed directly by the
    // next object that has one: a reader takes both in one round.
    for (size_t k = 0; k < objects.size(); ++k) {
        out.Block(objects[k].data);
        while (ActionOf(objects[k]) == Action::None && k + 1 < objects.size()) ++k;
        const ObjectEntry& object = objects[k];
        if (ActionOf(object) == Action::SkipBlock) out.Block(object.payload);
        if (ActionOf(object) == Action::Embedded) {
            const Bytes& file = object.embeds_self ? self : object.payload;
            out.U32(static_cast<uint32_t>(kObjectHeaderSize + file.size()));
            out.Zeros(kObjectHeaderSize);
            out.Append(file);
        }
    }
}

}  // namespace awbuilder
