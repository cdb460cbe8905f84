/*
 * Turns class descriptions, strings, arrays and null runs into MS-NRBF bytes at the end of the
 * caller's vector. A class definition is encoded once into its own block through the two static
 * append helpers, and Class copies that block behind a record kind and object id. The writer keeps
 * no state between calls except the output, so the caller writes Header first, follows each class
 * or array record with its values in declared order, and finishes with MessageEnd.
 */
#include "engine/serial/NrbfWriter.h"

namespace engine::serial {

// Low byte first on any host: 0x0102 in 4 bytes gives 02 01 00 00. `bytes` must be at most 8, the
// size of the buffer.
void NrbfWriter::AppendLittle(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    std::uint8_t buffer[8];
    for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<std::uint8_t>(v >> (8 * i));
    out.insert(out.end(), buffer, buffer + bytes);
}

void NrbfWriter::AppendLengthPrefixed(std::vector<std::uint8_t>& out, std::string_view text) {
    // Seven bits per byte, lowest group first, with the high bit set while more follow: length 300
    // becomes AC 02. The loop body runs once even for empty text, which still needs its single 0
    // byte.
    auto n = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        out.push_back(n ? (b | 0x80) : b);
    } while (n);
    out.insert(out.end(), text.begin(), text.end());
}

NrbfClassDefinition::NrbfClassDefinition(std::string_view name, std::span<const NrbfMember> members,
                                         std::int32_t libraryId)
    : system(libraryId == 0) {
    NrbfWriter::AppendLengthPrefixed(encoded, name);
    NrbfWriter::AppendLittle(encoded, members.size(), 4);
    // The format stores members by column: all names, then all type bytes, then the extra type
    // details, so these loops can't be merged.
    for (const NrbfMember& m : members) NrbfWriter::AppendLengthPrefixed(encoded, m.name);
    for (const NrbfMember& m : members) encoded.push_back(static_cast<std::uint8_t>(m.type.binaryType));
    for (const NrbfMember& m : members) {
        switch (m.type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: encoded.push_back(static_cast<std::uint8_t>(m.type.primitive)); break;
            case BinaryType::SystemClass: NrbfWriter::AppendLengthPrefixed(encoded, m.type.className); break;
            case BinaryType::Class:
                NrbfWriter::AppendLengthPrefixed(encoded, m.type.className);
                NrbfWriter::AppendLittle(encoded, static_cast<std::uint32_t>(m.type.libraryId), 4);
                break;
            // The remaining types are complete with their type byte alone.
            default: break;
        }
    }
    if (!system) NrbfWriter::AppendLittle(encoded, static_cast<std::uint32_t>(libraryId), 4);
}

void NrbfWriter::Header(std::int32_t rootId) {
    Byte(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1);  // header id
    Int32(1);   // major version
    Int32(0);   // minor version
}

void NrbfWriter::Library(std::int32_t id, std::string_view name) {
    Byte(RecordType::BinaryLibrary);
    Int32(id);
    AppendLengthPrefixed(out, name);
}

void NrbfWriter::Class(std::int32_t objectId, const NrbfClassDefinition& definition) {
    // The kind must match the block's ending: only a non-system class ends with a library id.
    Record(definition.System() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes,
           static_cast<std::uint32_t>(objectId));
    out.insert(out.end(), definition.Encoded().begin(), definition.Encoded().end());
}

void NrbfWriter::ClassArray(std::int32_t objectId, std::uint32_t length, BinaryType elementType,
                            std::string_view elementClass, std::int32_t libraryId) {
    Byte(RecordType::BinaryArray);
    Int32(objectId);
    out.push_back(static_cast<std::uint8_t>(BinaryArrayType::Single));
    Int32(1);  // rank
    // Counts elements, not records: Nulls(300) fills 300 of them.
    Int32(static_cast<std::int32_t>(length));
    out.push_back(static_cast<std::uint8_t>(elementType));
    AppendLengthPrefixed(out, elementClass);
    if (elementType == BinaryType::Class) Int32(libraryId);
}

void NrbfWriter::String(std::int32_t id, std::string_view text) {
    Record(RecordType::BinaryObjectString, static_cast<std::uint32_t>(id));
    AppendLengthPrefixed(out, text);
}

void NrbfWriter::Nulls(std::uint32_t count) {
    if (count == 0) return;
    if (count == 1) {
        Byte(RecordType::ObjectNull);
    } else if (count < 256) {
        Byte(RecordType::ObjectNullMultiple256);
        out.push_back(static_cast<std::uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple, count);
    }
}

void NrbfWriter::MessageEnd() { Byte(RecordType::MessageEnd); }

}  // namespace engine::serial
