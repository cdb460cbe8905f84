/*
 * Turns the bytes of a BinaryFormatter stream into an NrbfGraph in one forward pass, then fills in
 * references to later records and, if a reference points backwards, looks for cycles. Records
 * nest, so ReadClass and ReadArray recurse through ReadValue down to a depth limit. Each object
 * gets its index, its slots and its id entry before its values are read, which lets nested records
 * refer to it and gives them higher indices. Problems are thrown as ParseError, and
 * NrbfReader::Read turns them into a failed result.
 */
#include "engine/serial/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::serial {

namespace {

// Thrown by Fail and FailAt and caught in NrbfReader::Read.
struct ParseError {
    std::string reason;
};

// What the stream declared about a class's members. `inlined` holds, per member, the primitive type of
// a value written without a record, or None for a value written as a record (every member of a class
// record without member types).
struct ClassLayout {
    std::int32_t classIndex = -1;
    std::uint32_t memberCount = 0;
    std::vector<PrimitiveType> inlined;
};

// `index` counts in graph.strings when `isString` is set and otherwise in graph.objects; the
// layoutIds table uses it for positions in layoutList.
struct IdEntry {
    std::uint32_t index = 0;
    bool isString = false;
    // Tells a filled slot of the dense vector from one that exists only because the vector grew
    // past it.
    bool present = false;
};

// Object ids of a stream: the small positive ids that serializers use in a vector, any others in a map.
class IdTable {
public:
    // For 16000 the limit is 17024 and the vector starts with 16000 / 16 + 16 = 1016 entries.
    // `denseLimit` must stay declared before `dense`, whose initializer reads it.
    explicit IdTable(std::size_t streamSize)
        : denseLimit(std::min<std::size_t>(streamSize + 1024, 1u << 22)),
          dense(std::min(denseLimit, streamSize / 16 + 16)) {}

    const IdEntry* Find(std::int32_t id) const {
        // Add makes the same test; if the two differed, an id could be stored in one table and
        // sought in the other.
        if (id > 0 && static_cast<std::size_t>(id) < denseLimit) {
            auto i = static_cast<std::size_t>(id);
            return i < dense.size() && dense[i].present ? &dense[i] : nullptr;
        }
        auto it = sparse.find(id);
        return it == sparse.end() ? nullptr : &it->second;
    }
    bool Contains(std::int32_t id) const { return Find(id) != nullptr; }
    // Callers check for duplicates first, since a dense slot is overwritten while the map keeps
    // its first entry. Growing the vector invalidates pointers obtained from Find.
    void Add(std::int32_t id, std::uint32_t index, bool isString) {
        if (id > 0 && static_cast<std::size_t>(id) < denseLimit) {
            auto i = static_cast<std::size_t>(id);
            // Doubles up to the limit, or jumps further if the id needs it: from 1016 entries, id
            // 1016 leads to 2032 and id 5000 to 5001.
            if (i >= dense.size()) dense.resize(std::max(i + 1, std::min(denseLimit, dense.size() * 2)));
            dense[i] = {index, isString, true};
            return;
        }
        sparse.emplace(id, IdEntry{index, isString, true});
    }

private:
    std::size_t denseLimit;
    std::vector<IdEntry> dense;
    std::unordered_map<std::int32_t, IdEntry> sparse;
};

// The payload size in bytes, or 0 for a type this reader does not accept, which ReadPrimitiveType
// uses as its validity test.
int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        case PrimitiveType::Char: return 1;  // at least; UTF-8
        default: return 0;
    }
}

// Besides broken sequences this refuses overlong forms, surrogates and code points above 0x10FFFF.
// An empty string is valid.
bool ValidUtf8(const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Must come before the loop below, which reads the len - 1 bytes after the lead byte.
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // The smallest code point that needs each length, indexed by `len`. C1 BF decodes to 0x7F,
        // below the 0x80 required of two bytes, so it is refused as overlong.
        static constexpr std::uint32_t MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < MIN_FOR_LENGTH[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Good for one call of Parse, which moves the graph out. It borrows the bytes, the filter and the
// limits, so they must outlive it.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const NrbfReader::ClassFilter& filter, const NrbfLimits& limits)
        : data(bytes.data()),
          size(bytes.size()),
          filter(filter),
          limits(limits),
          ids(std::min(bytes.size(), limits.maxObjects + limits.maxStrings)),
          layoutIds(std::min(bytes.size(), limits.maxObjects)) {
        // A run of nulls claims many slots with a few bytes, so the number of values is also tied
        // to the stream size: 1000 bytes allow at most 69536.
        valueBudget = std::min(limits.maxValues, 4 * size + 65536);
        // A typical stream holds a value per 5 to 6 bytes and an object per 30.
        graph.values.reserve(std::min(valueBudget, size / 5 + 16));
        graph.objects.reserve(std::min(limits.maxObjects, size / 30 + 16));
    }

    NrbfGraph Parse() {
        if (size == 0) Fail("the stream is empty");
        if (ReadByte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail("the stream does not start with a serialization header");
        std::int32_t rootId = ReadInt32();
        // Read only to step over it.
        ReadInt32();  // header id
        std::int32_t major = ReadInt32();
        std::int32_t minor = ReadInt32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

        for (;;) {
            // Taken before the kind byte, so the error names the start of the record.
            std::size_t at = pos;
            auto type = static_cast<RecordType>(ReadByte());
            // Ends the stream only here, between top-level records; in place of a value it is
            // refused by ReadValueRecord.
            if (type == RecordType::MessageEnd) break;
            switch (type) {
                case RecordType::BinaryLibrary: ReadLibrary(); break;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes: ReadClass(type, 0); break;
                case RecordType::BinaryObjectString: ReadStringRecord(); break;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString: ReadArray(type, 0); break;
                default: FailAt(at, "unexpected record kind " + std::to_string(static_cast<int>(type)));
            }
        }
        if (pos != size) FailAt(pos, std::to_string(size - pos) + " bytes after the end of the message");
        // Drops the spare slots that ReserveValues added in chunks.
        graph.values.resize(usedValues);

        ResolveReferences();
        // Looked up only now because the root may be any record of the stream.
        const IdEntry* root = ids.Find(rootId);
        if (!root || root->isString) Fail("the root object " + std::to_string(rootId) + " is missing");
        graph.root = root->index;
        // Nested records and references to later records point to higher object indices; without a
        // reference to an object at or before its holder no path can return to where it began.
        if (backReference) CheckAcyclic();
        // `graph` is a member, so a plain return would copy it.
        return std::move(graph);
    }

private:
    [[noreturn]] void Fail(const std::string& reason) { throw ParseError{reason}; }
    [[noreturn]] void FailAt(std::size_t offset, const std::string& reason) {
        throw ParseError{reason + " (at byte " + std::to_string(offset) + ")"};
    }

    // Cannot wrap, because `pos` never passes `size`.
    std::size_t Left() const { return size - pos; }

    // Comparing with the bytes left, rather than adding `n` to `pos`, keeps a huge `n` from
    // overflowing.
    void Need(std::size_t n) {
        if (Left() < n) [[unlikely]]
            EndsEarly(n);
    }

    // Kept out of line so that the message building does not swell each read that calls Need.
    [[noreturn]] [[gnu::noinline]] void EndsEarly(std::size_t n) {
        FailAt(pos,
               "the stream ends early: " + std::to_string(n) + " bytes needed, " + std::to_string(Left()) + " left");
    }

    std::uint8_t ReadByte() {
        Need(1);
        return data[pos++];
    }

    template <std::size_t N>
    std::uint64_t ReadLittle() {
        Need(N);
        std::uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Fills the low N bytes of `v`; the others stay zero.
            std::memcpy(&v, data + pos, N);
        } else {
            // Goes from the last byte to the first: 01 02 gives 0x02, then 0x0201.
            for (std::size_t i = N; i-- > 0;) v = (v << 8) | data[pos + i];
        }
        pos += N;
        return v;
    }

    // Counts and ids are signed, so FF FF FF FF reads as -1.
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittle<4>())); }

    // A count or length: not negative, within `limit` and, at `minBytesEach` bytes per item, within the bytes left.
    std::uint32_t ReadCount(const char* what, std::uint32_t limit, std::size_t minBytesEach) {
        std::size_t at = pos;
        std::int32_t n = ReadInt32();
        if (n < 0) FailAt(at, std::string("negative ") + what + " " + std::to_string(n));
        auto count = static_cast<std::uint32_t>(n);
        if (count > limit)
            FailAt(at,
                   std::string(what) + " " + std::to_string(count) + " exceeds the limit of " + std::to_string(limit));
        // Dividing avoids an overflow in count * minBytesEach. With 10 bytes left at one byte
        // each, 11 items fail at once instead of after a large allocation. Passing 0 turns the
        // test off for counts that bytes do not have to back.
        if (minBytesEach > 0 && count > Left() / minBytesEach)
            FailAt(at, std::string(what) + " " + std::to_string(count) + " is larger than the rest of the stream");
        return count;
    }

    std::string ReadLengthPrefixed(std::size_t maxBytes) {
        std::size_t at = pos;
        std::uint32_t length = 0;
        // Seven bits per byte, lowest group first, with the high bit set while more follow: AC 02
        // gives 44 + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            if (shift == 35) FailAt(at, "string length prefix is too long");
            std::uint8_t b = ReadByte();
            // The fifth byte may supply only bits 28 to 30, which keeps the length within 31 bits;
            // a continuation bit is refused here too.
            if (shift == 28 && (b & 0xF8) != 0) FailAt(at, "string length is out of range");
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > maxBytes)
            FailAt(at,
                   "string of " + std::to_string(length) + " bytes exceeds the limit of " + std::to_string(maxBytes));
        // Has to precede the UTF-8 check, which reads `length` bytes from `pos`.
        if (length > Left())
            FailAt(at, "string of " + std::to_string(length) + " bytes is longer than the rest of the stream");
        if (!ValidUtf8(data + pos, length)) FailAt(at, "string is not valid UTF-8");
        std::string s(reinterpret_cast<const char*>(data + pos), length);
        pos += length;
        return s;
    }

    // Strings, class instances and arrays share one id space, and negative ids are allowed. The id
    // is only checked here; the caller registers it once the record has an index.
    std::int32_t ReadObjectId() {
        std::size_t at = pos;
        std::int32_t id = ReadInt32();
        if (id == 0) FailAt(at, "object id 0");
        if (ids.Contains(id)) FailAt(at, "object id " + std::to_string(id) + " is defined twice");
        return id;
    }

    // An empty filter admits no class at all.
    void CheckClass(std::string_view name, bool system, std::size_t at) {
        if (!filter || !filter(name, system)) FailAt(at, "class not allowed: \"" + std::string(name) + "\"");
    }

    // `n` null slots, contiguous. The vector is sized a chunk at a time (its capacity doubles as usual),
    // so that its memory follows what the stream uses; slots past `usedValues` are still null.
    std::uint32_t ReserveValues(std::uint32_t n) {
        // `usedValues` never exceeds the budget, so the subtraction cannot wrap.
        if (n > valueBudget - usedValues)
            Fail("the stream holds more values than the limit of " + std::to_string(valueBudget));
        if (n > graph.values.size() - usedValues) {
            constexpr std::size_t CHUNK = 4096;
            // With 4000 of 4096 slots used, asking for 200 grows the vector to 8192 if the budget
            // allows. Growth may move the buffer, so callers keep slot numbers rather than
            // references across nested reads.
            graph.values.resize(std::max(usedValues + n, std::min(valueBudget, graph.values.size() + CHUNK)));
        }
        auto first = static_cast<std::uint32_t>(usedValues);
        usedValues += n;
        return first;
    }

    // Called before the object is appended, so exactly maxObjects objects are accepted.
    void CountObject(std::size_t at) {
        if (graph.objects.size() >= limits.maxObjects)
            FailAt(at, "more than " + std::to_string(limits.maxObjects) + " objects");
    }

    void ReadLibrary() {
        std::size_t at = pos;
        std::int32_t id = ReadInt32();
        // The id must be new among both the libraries and the objects read so far.
        if (libraries.count(id) || ids.Contains(id))
            FailAt(at, "library id " + std::to_string(id) + " is defined twice");
        if (libraries.size() >= limits.maxLibraries)
            FailAt(at, "more than " + std::to_string(limits.maxLibraries) + " libraries");
        libraries.emplace(id, ReadLengthPrefixed(limits.maxNameBytes));
    }

    // Doubles as a check: ReadTypeExtra calls it just to fail on an undefined id. `at` serves only
    // the message.
    const std::string& LibraryName(std::size_t at, std::int32_t id) {
        auto it = libraries.find(id);
        if (it == libraries.end()) FailAt(at, "reference to an undefined library " + std::to_string(id));
        return it->second;
    }

    PrimitiveType ReadPrimitiveType() {
        std::size_t at = pos;
        auto p = static_cast<PrimitiveType>(ReadByte());
        // Every type that passes has a size above zero, which ReadArray relies on when it divides
        // by it.
        if (PrimitiveSize(p) == 0) {
            if (p == PrimitiveType::Decimal) FailAt(at, "Decimal values are not supported");
            FailAt(at, "invalid primitive type " + std::to_string(static_cast<int>(p)));
        }
        return p;
    }

    // Keeps the payload as raw bits without sign extension: an Int16 of -1 is stored as 0xFFFF, so
    // a user of the value must narrow it according to `primitive`.
    void ReadPrimitive(PrimitiveType type, NrbfValue& out) {
        out.kind = NrbfValue::Kind::Primitive;
        out.primitive = type;
        // A Char takes one to four bytes, so it cannot go through the fixed sizes below.
        if (type == PrimitiveType::Char) {
            std::size_t at = pos;
            std::uint8_t lead = ReadByte();
            std::size_t len = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
            // The lead byte is already consumed, hence len - 1 more. Testing for 0 first keeps
            // that subtraction from wrapping.
            if (len == 0 || Left() < len - 1 || !ValidUtf8(data + at, len)) FailAt(at, "invalid UTF-8 character");
            std::uint64_t bits = 0;
            // The bits hold the UTF-8 bytes, first byte highest, and not the code point: C3 A9
            // becomes 0xC3A9.
            for (std::size_t i = 0; i < len; ++i) bits = (bits << 8) | data[at + i];
            pos = at + len;
            out.bits = bits;
            return;
        }
        switch (PrimitiveSize(type)) {
            case 1: out.bits = ReadLittle<1>(); break;
            case 2: out.bits = ReadLittle<2>(); break;
            case 4: out.bits = ReadLittle<4>(); break;
            default: out.bits = ReadLittle<8>(); break;
        }
    }

    // Reads a member's declared types: one kind per member, then the extra information of each.
    void ReadMemberTypes(ClassLayout& layout, std::uint32_t count) {
        std::vector<BinaryType> types(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t at = pos;
            auto t = static_cast<BinaryType>(ReadByte());
            if (static_cast<std::uint8_t>(t) > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                FailAt(at, "invalid member type " + std::to_string(static_cast<int>(t)));
            types[i] = t;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            PrimitiveType primitive = PrimitiveType::None;
            ReadTypeExtra(types[i], primitive, nullptr);
            // Only a Primitive member is written without a record. A PrimitiveArray also names a
            // primitive type, but its value is an array record, so its entry stays None.
            if (types[i] == BinaryType::Primitive) layout.inlined[i] = primitive;
        }
    }

    // The additional information of a declared type; `className` receives the class name if any.
    void ReadTypeExtra(BinaryType type, PrimitiveType& primitive, std::string* className) {
        std::size_t at = pos;
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: primitive = ReadPrimitiveType(); break;
            case BinaryType::SystemClass: {
                std::string name = ReadLengthPrefixed(limits.maxNameBytes);
                // The filter also sees classes that are merely declared as a member or element
                // type, so those must be allowed even if no instance follows.
                CheckClass(name, true, at);
                if (className) *className = std::move(name);
                break;
            }
            case BinaryType::Class: {
                std::string name = ReadLengthPrefixed(limits.maxNameBytes);
                CheckClass(name, false, at);
                // Consumes the library id and makes sure that it is defined; the name itself is
                // not needed.
                LibraryName(pos, ReadInt32());
                if (className) *className = std::move(name);
                break;
            }
            // Strings, plain objects and arrays of them carry no extra information.
            default: break;
        }
    }

    // Reads a class record whose kind byte is already consumed and returns its object index.
    // Top-level records have depth 0, and each level of nesting adds one.
    std::uint32_t ReadClass(RecordType type, int depth) {
        std::size_t at = pos - 1;
        // Bounds the recursion through ReadValue and so the use of the call stack.
        if (depth > limits.maxDepth) FailAt(at, "records nested deeper than " + std::to_string(limits.maxDepth));
        std::int32_t objectId;
        const ClassLayout* layout;
        if (type == RecordType::ClassWithId) {
            objectId = ReadObjectId();
            std::size_t metaAt = pos;
            std::int32_t metadataId = ReadInt32();
            // Only records that describe their class are entered in layoutIds, so the metadata id
            // must name one of those and not another ClassWithId record.
            const IdEntry* known = layoutIds.Find(metadataId);
            if (!known) FailAt(metaAt, "reference to an undefined class " + std::to_string(metadataId));
            layout = layoutList[known->index];
        } else {
            objectId = ReadObjectId();
            NrbfClass cls;
            cls.system = type == RecordType::SystemClassWithMembers ||
                         type == RecordType::SystemClassWithMembersAndTypes;
            cls.name = ReadLengthPrefixed(limits.maxNameBytes);
            // Each member name takes at least its length byte, hence a minimum of one byte per
            // member.
            std::uint32_t count = ReadCount("member count", limits.maxMembers, 1);
            cls.memberNames.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i)
                cls.memberNames.push_back(ReadLengthPrefixed(limits.maxNameBytes));
            ClassLayout fresh;
            fresh.memberCount = count;
            // This stays as it is for records without member types, whose values are all written
            // as records.
            fresh.inlined.assign(count, PrimitiveType::None);
            if (type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes)
                ReadMemberTypes(fresh, count);
            // The library id follows the member types in the stream, so this cannot move above
            // ReadMemberTypes.
            if (!cls.system) cls.library = LibraryName(pos, ReadInt32());
            // Done before the class enters the graph or its members are read.
            CheckClass(cls.name, cls.system, at);
            fresh.classIndex = static_cast<std::int32_t>(graph.classes.size());
            graph.classes.push_back(std::move(cls));
            // The layout is registered before the values are read, so that a nested object of the
            // same class, such as the next node of a list, can already refer to it.
            layoutIds.Add(objectId, static_cast<std::uint32_t>(layoutList.size()), false);
            layouts.push_back(std::move(fresh));
            layout = &layouts.back();
            layoutList.push_back(layout);
        }

        std::uint32_t count = layout->memberCount;
        CountObject(at);
        // Fixed before any member is read, so nested objects get higher indices; the shortcut
        // around CheckAcyclic in Parse depends on that order.
        auto objectIndex = static_cast<std::uint32_t>(graph.objects.size());
        NrbfObject object;
        object.id = objectId;
        object.classIndex = layout->classIndex;
        // Reserving all slots first keeps them contiguous: three members starting at slot 10 take
        // 10 to 12, and a nested object begins at 13 or later.
        object.firstValue = ReserveValues(count);
        object.valueCount = count;
        graph.objects.push_back(object);
        // From here on the object's own members can refer back to it.
        ids.Add(objectId, objectIndex, false);

        const PrimitiveType* inlined = layout->inlined.data();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t slot = object.firstValue + i;
            if (inlined[i] != PrimitiveType::None)
                ReadPrimitive(inlined[i], graph.values[slot]);
            else
                ReadValue(objectIndex, slot, depth + 1, nullptr);
        }
        return objectIndex;
    }

    // Strings have their own index space. They hold no references, so the id can wait until the
    // text is read.
    std::uint32_t ReadStringRecord() {
        if (graph.strings.size() >= limits.maxStrings)
            FailAt(pos - 1, "more than " + std::to_string(limits.maxStrings) + " strings");
        std::int32_t id = ReadObjectId();
        auto index = static_cast<std::uint32_t>(graph.strings.size());
        graph.strings.push_back(ReadLengthPrefixed(limits.maxStringBytes));
        ids.Add(id, index, true);
        return index;
    }

    // A reference back to a record already read is resolved now, others at the end.
    void ReadReference(std::uint32_t owner, std::uint32_t slot, NrbfValue& v) {
        std::int32_t id = ReadInt32();
        if (const IdEntry* entry = ids.Find(id)) {
            v.kind = entry->isString ? NrbfValue::Kind::String : NrbfValue::Kind::Object;
            v.index = entry->index;
            // Sharing an earlier object is legal, so this only asks for the cycle check. If object
            // 3 holds object 4 and then refers to it again, 4 > 3 and no check is needed; a
            // reference to itself counts as backward.
            if (!entry->isString && entry->index <= owner) backReference = true;
        } else {
            // A provisional kind: the id may turn out to be a string, and ResolveReferences then
            // corrects it.
            v.kind = NrbfValue::Kind::Object;
            pending.push_back({slot, owner, id});
        }
    }

    // ReadValueRecord with the two commonest records, a reference and a null, read in place.
    void ReadValue(std::uint32_t owner, std::uint32_t slot, int depth, std::uint32_t* nullRun) {
        // Only peeks at the kind byte. At the end of the data the call below reports the missing
        // byte.
        if (pos < size) {
            auto type = static_cast<RecordType>(data[pos]);
            if (type == RecordType::MemberReference) {
                ++pos;
                // Passing the slot itself works because ReadReference does not grow graph.values.
                ReadReference(owner, slot, graph.values[slot]);
                return;
            }
            if (type == RecordType::ObjectNull) {
                ++pos;  // the slot is already null
                return;
            }
        }
        ReadValueRecord(owner, slot, depth, nullRun);
    }

    // One value of object `owner` written as a record (members without a primitive type, array
    // elements). `nullRun`, for arrays, receives the length of a run of nulls; a run is not allowed elsewhere.
    void ReadValueRecord(std::uint32_t owner, std::uint32_t slot, int depth, std::uint32_t* nullRun) {
        // Loops because library records may stand before the value; each is stored and the next
        // record is tried.
        for (;;) {
            std::size_t at = pos;
            auto type = static_cast<RecordType>(ReadByte());
            // Built in a local, since reading a nested record may move graph.values while a
            // reference to the slot is held.
            NrbfValue v;
            switch (type) {
                case RecordType::BinaryLibrary: ReadLibrary(); continue;
                case RecordType::ObjectNull: break;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!nullRun) FailAt(at, "a run of nulls outside an array");
                    std::uint32_t n = type == RecordType::ObjectNullMultiple256 ? ReadByte()
                                                                                : ReadCount("null run", 0x7FFFFFFF, 0);
                    // ReadArray takes a run of 0 to mean one ordinary value, so an empty run would
                    // be miscounted as an element.
                    if (n == 0) FailAt(at, "an empty run of nulls");
                    *nullRun = n;
                    break;
                }
                case RecordType::MemberReference: ReadReference(owner, slot, v); break;
                case RecordType::BinaryObjectString:
                    v.kind = NrbfValue::Kind::String;
                    v.index = ReadStringRecord();
                    break;
                case RecordType::MemberPrimitiveTyped: ReadPrimitive(ReadPrimitiveType(), v); break;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    v.kind = NrbfValue::Kind::Object;
                    // The callers have already added one to `depth` for this level.
                    v.index = ReadClass(type, depth);
                    break;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    v.kind = NrbfValue::Kind::Object;
                    v.index = ReadArray(type, depth);
                    break;
                default:
                    FailAt(at, "unexpected record kind " + std::to_string(static_cast<int>(type)) + " for a value");
            }
            // For a run of nulls this writes just the first slot; ReadArray skips the others.
            graph.values[slot] = v;
            return;
        }
    }

    // Reads an array record after its kind byte and returns its object index. As in ReadClass, the
    // object and its id are registered before the elements are read.
    std::uint32_t ReadArray(RecordType type, int depth) {
        std::size_t at = pos - 1;
        if (depth > limits.maxDepth) FailAt(at, "records nested deeper than " + std::to_string(limits.maxDepth));
        std::int32_t objectId = ReadObjectId();
        bool primitive = false;
        PrimitiveType elementPrimitive = PrimitiveType::None;
        std::string elementType;
        std::uint32_t length;
        if (type == RecordType::BinaryArray) {
            std::size_t kindAt = pos;
            auto kind = static_cast<BinaryArrayType>(ReadByte());
            std::int32_t rank = ReadInt32();
            if (kind != BinaryArrayType::Single || rank != 1)
                FailAt(kindAt, "only one-dimensional arrays are supported");
            // Not compared with the bytes left, because a run of nulls can fill many elements from
            // a few bytes; maxArrayLength and the value budget bound it instead.
            length = ReadCount("array length", limits.maxArrayLength, 0);
            std::size_t typeAt = pos;
            auto t = static_cast<BinaryType>(ReadByte());
            if (static_cast<std::uint8_t>(t) > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                FailAt(typeAt, "invalid element type " + std::to_string(static_cast<int>(t)));
            ReadTypeExtra(t, elementPrimitive, &elementType);
            // An element type of PrimitiveArray also sets `elementPrimitive`, but its elements are
            // array records and must go through ReadValue.
            primitive = t == BinaryType::Primitive;
        } else {
            length = ReadCount("array length", limits.maxArrayLength, 0);
            if (type == RecordType::ArraySinglePrimitive) {
                elementPrimitive = ReadPrimitiveType();
                primitive = true;
            }
        }
        // An array of 100 Int32 values with 399 bytes left fails here, since 399 / 4 = 99, before
        // any slots are reserved.
        if (primitive && length > Left() / static_cast<std::size_t>(PrimitiveSize(elementPrimitive)))
            FailAt(at, "array of " + std::to_string(length) + " values is larger than the rest of the stream");

        CountObject(at);
        auto objectIndex = static_cast<std::uint32_t>(graph.objects.size());
        NrbfObject object;
        object.id = objectId;
        // The name is set only when the elements are declared as a class; other arrays keep -1.
        if (!elementType.empty()) {
            object.elementType = static_cast<std::int32_t>(graph.typeNames.size());
            graph.typeNames.push_back(std::move(elementType));
        }
        object.firstValue = ReserveValues(length);
        object.valueCount = length;
        std::uint32_t first = object.firstValue;
        graph.objects.push_back(object);
        ids.Add(objectId, objectIndex, false);

        for (std::uint32_t i = 0; i < length;) {
            if (primitive) {
                NrbfValue v;
                ReadPrimitive(elementPrimitive, v);
                graph.values[first + i] = v;
                ++i;
                continue;
            }
            // Stays 0 for a single value, including a single null.
            std::uint32_t run = 0;
            std::size_t elementAt = pos;
            ReadValue(objectIndex, first + i, depth + 1, &run);
            if (run == 0) {
                ++i;
            } else {
                // With length 5 and i = 3 a run may cover at most 2 elements. Written as a
                // subtraction, the test cannot overflow.
                if (run > length - i)
                    FailAt(elementAt, "a run of " + std::to_string(run) + " nulls overflows the array");
                i += run;  // the reserved slots are already null
            }
        }
        return objectIndex;
    }

    // Runs after the end of the message, when every id is known. An id that is still missing fails
    // the parse, so no reference is left unresolved in the returned graph.
    void ResolveReferences() {
        for (const Pending& p : pending) {
            const IdEntry* entry = ids.Find(p.id);
            if (!entry) Fail("reference to a missing object " + std::to_string(p.id));
            NrbfValue& v = graph.values[p.slot];
            v.kind = entry->isString ? NrbfValue::Kind::String : NrbfValue::Kind::Object;
            v.index = entry->index;
            if (!entry->isString && entry->index <= p.owner) backReference = true;
        }
    }

    // Depth-first walk from the root with an explicit stack; meeting an object that is still on the
    // stack means a cycle.
    void CheckAcyclic() {
        // NEW is not reached yet, OPEN is on the current path, and DONE is fully walked without a
        // cycle. Skipping DONE objects means that a shared object is walked just once.
        enum : std::uint8_t { NEW, OPEN, DONE };
        std::vector<std::uint8_t> state(graph.objects.size(), NEW);
        // Chains linked by references can be far longer than maxDepth, which limits only nested
        // records, so recursion could exhaust the call stack here.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> stack;  // object, next value
        stack.emplace_back(graph.root, 0);
        state[graph.root] = OPEN;
        while (!stack.empty()) {
            // Both names refer into the stack entry, so advancing `next` there lets the walk
            // resume after the child returns.
            auto& [objectIndex, next] = stack.back();
            const NrbfObject& object = graph.objects[objectIndex];
            const NrbfValue* values = graph.values.data() + object.firstValue;
            std::uint32_t child = 0;
            bool descend = false;
            while (next < object.valueCount) {
                const NrbfValue& v = values[next++];
                if (v.kind != NrbfValue::Kind::Object || state[v.index] == DONE) continue;
                // If object 1 holds 2 and 2 refers to 1, then 1 is still OPEN when 2 is scanned
                // and the parse fails. If 2 and 3 both refer to 4, it is DONE by the second visit
                // and passes.
                if (state[v.index] == OPEN)
                    Fail("the object graph has a cycle through object " + std::to_string(graph.objects[v.index].id));
                child = v.index;
                descend = true;
                break;
            }
            if (descend) {
                state[child] = OPEN;
                // Invalidates `objectIndex` and `next`, so it comes last in this round.
                stack.emplace_back(child, 0);
            } else {
                // Must precede the pop, which destroys the entry that `objectIndex` refers to.
                state[objectIndex] = DONE;
                stack.pop_back();
            }
        }
    }

    const std::uint8_t* data;
    std::size_t size;
    // The next unread byte.
    std::size_t pos = 0;
    const NrbfReader::ClassFilter& filter;
    const NrbfLimits& limits;
    std::size_t valueBudget;
    NrbfGraph graph;
    // Holds objects and strings together, which is how an id used twice is noticed.
    IdTable ids;
    std::unordered_map<std::int32_t, std::string> libraries;
    std::size_t usedValues = 0;                  // graph.values in use
    std::deque<ClassLayout> layouts;             // stable while nested records add more
    std::vector<const ClassLayout*> layoutList;  // by layout index
    IdTable layoutIds;                           // object id of a class record -> its layout index
    struct Pending {
        // A position in graph.values rather than a pointer, because the vector may move before the
        // reference is resolved.
        std::uint32_t slot;
        std::uint32_t owner;  // object index of the value's holder
        std::int32_t id;
    };
    std::vector<Pending> pending;  // references to records not read yet
    bool backReference = false;    // a reference to an object at or before its holder
};

}  // namespace

NrbfReader::NrbfReader(ClassFilter filter, NrbfLimits limits) : filter(std::move(filter)), limits(limits) {}

// Each call uses its own Parser, so nothing carries over from one stream to the next. Only
// ParseError becomes a failed result; other exceptions, such as running out of memory, pass
// through to the caller.
platform::Result<NrbfGraph> NrbfReader::Read(std::span<const std::uint8_t> bytes) const {
    try {
        Parser parser(bytes, filter, limits);
        return parser.Parse();
    } catch (const ParseError& e) {
        return platform::Result<NrbfGraph>::Failure(e.reason);
    }
}

}  // namespace engine::serial
