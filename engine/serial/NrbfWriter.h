#pragma once

#include <cstdint>
#include <cstring>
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
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
        Record(RecordType::ClassWithId, static_cast<std::uint32_t>(objectId), static_cast<std::uint32_t>(metadataId));
    }
    // A one-dimensional BinaryArray of class instances (Class or SystemClass element type); the elements follow.
    void ClassArray(std::int32_t objectId, std::uint32_t length, BinaryType elementType, std::string_view elementClass,
                    std::int32_t libraryId);
    void String(std::int32_t id, std::string_view text);
    void Reference(std::int32_t id) { Record(RecordType::MemberReference, static_cast<std::uint32_t>(id)); }
    // `count` nulls as ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple; nothing for 0.
    void Nulls(std::uint32_t count);
    void MessageEnd();

    // Raw member values of primitive members.
    void Boolean(bool v) { out.push_back(v ? 1 : 0); }
    void Int32(std::int32_t v) { Little<4>(static_cast<std::uint32_t>(v)); }
    void Int64(std::int64_t v) { Little<8>(static_cast<std::uint64_t>(v)); }
    void DateTime(std::uint64_t raw) { Little<8>(raw); }

    static void AppendLengthPrefixed(std::vector<std::uint8_t>& out, std::string_view text);
    static void AppendLittle(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes);

private:
    void Byte(RecordType type) { out.push_back(static_cast<std::uint8_t>(type)); }

    // Appends with a size known at compile time, which the compiler turns into a few moves.
    template <std::size_t N>
    void Put(const std::uint8_t (&bytes)[N]) {
        std::size_t at = out.size();
        out.resize(at + N);
        std::memcpy(out.data() + at, bytes, N);
    }

    template <std::size_t N>
    static void Store(std::uint8_t* at, std::uint64_t v) {
        for (std::size_t i = 0; i < N; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    template <std::size_t N>
    void Little(std::uint64_t v) {
        std::uint8_t bytes[N];
        Store<N>(bytes, v);
        Put(bytes);
    }

    // A record kind followed by one or two 32-bit values.
    void Record(RecordType type, std::uint32_t a) {
        std::uint8_t bytes[5] = {static_cast<std::uint8_t>(type)};
        Store<4>(bytes + 1, a);
        Put(bytes);
    }
    void Record(RecordType type, std::uint32_t a, std::uint32_t b) {
        std::uint8_t bytes[9] = {static_cast<std::uint8_t>(type)};
        Store<4>(bytes + 1, a);
        Store<4>(bytes + 5, b);
        Put(bytes);
    }

    std::vector<std::uint8_t>& out;
};

}  // namespace engine::serial
