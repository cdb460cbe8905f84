#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfFormat.h"

namespace engine::serial {

// One member of a class as the writer declares it.
struct NrbfMember {
    std::string_view name;
    MemberType type;
};

// A class record's description, encoded once: name, member names and member types, and the library
// (0 for a system class). Written in full for the first object of the class, then by ClassWithId.
class NrbfClassDefinition {
public:
    NrbfClassDefinition(std::string_view name, std::span<const NrbfMember> members, std::int32_t libraryId);

    bool System() const { return system; }
    const std::vector<std::uint8_t>& Encoded() const { return encoded; }

private:
    bool system;
    std::vector<std::uint8_t> encoded;  // everything after the object id
};

// Appends MS-NRBF records to a byte buffer. It knows the records, not the graph: the caller decides
// ids and order.
class NrbfWriter {
public:
    explicit NrbfWriter(std::vector<std::uint8_t>& out) : out(out) {}

    void Header(std::int32_t rootId);
    void Library(std::int32_t id, std::string_view name);
    // ClassWithMembersAndTypes or SystemClassWithMembersAndTypes; the member values follow.
    void Class(std::int32_t objectId, const NrbfClassDefinition& definition);
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
    // A one-dimensional BinaryArray of class instances (Class or SystemClass element type); the elements follow.
    void ClassArray(std::int32_t objectId, std::uint32_t length, BinaryType elementType, std::string_view elementClass,
                    std::int32_t libraryId);
    void String(std::int32_t id, std::string_view text);
    void Reference(std::int32_t id);
    // `count` nulls as ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple; nothing for 0.
    void Nulls(std::uint32_t count);
    void MessageEnd();

    // Raw member values of primitive members.
    void Boolean(bool v) { out.push_back(v ? 1 : 0); }
    void Int32(std::int32_t v) { Little(static_cast<std::uint32_t>(v), 4); }
    void Int64(std::int64_t v) { Little(static_cast<std::uint64_t>(v), 8); }
    void DateTime(std::uint64_t raw) { Little(raw, 8); }

    static void AppendLengthPrefixed(std::vector<std::uint8_t>& out, std::string_view text);
    static void AppendLittle(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes);

private:
    void Byte(RecordType type) { out.push_back(static_cast<std::uint8_t>(type)); }
    void Little(std::uint64_t v, int bytes) { AppendLittle(out, v, bytes); }

    std::vector<std::uint8_t>& out;
};

}  // namespace engine::serial
