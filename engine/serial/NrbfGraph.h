#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfFormat.h"

namespace engine::serial {

// One member or array element of a read stream.
struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, String, Object };

    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;  // for Primitive
    std::uint32_t index = 0;                        // string index (String) or object index (Object)
    std::uint64_t bits = 0;                         // little-endian payload of a Primitive (floats as raw bits)

    bool IsNull() const { return kind == Kind::Null; }
};

// A class as the stream describes it: name, library and member names in stream order.
struct NrbfClass {
    std::string name;
    std::string library;  // empty for system classes (mscorlib)
    bool system = false;
    std::vector<std::string> memberNames;
};

// A class instance or a one-dimensional array. Its values are a slice of NrbfGraph::values.
struct NrbfObject {
    std::int32_t id = 0;
    std::int32_t classIndex = -1;   // into NrbfGraph::classes; -1 for arrays
    std::int32_t elementType = -1;  // arrays: index of the element class name in NrbfGraph::typeNames, or -1
    std::uint32_t firstValue = 0;
    std::uint32_t valueCount = 0;

    bool IsArray() const { return classIndex < 0; }
};

// The object graph of one stream, with every reference resolved to an index. Acyclic.
class NrbfGraph {
public:
    std::vector<NrbfClass> classes;
    std::vector<NrbfObject> objects;
    std::vector<std::string> strings;
    std::vector<std::string> typeNames;  // element class names of typed arrays
    std::vector<NrbfValue> values;
    std::uint32_t root = 0;  // object index

    const NrbfObject& Root() const { return objects[root]; }
    const NrbfObject& Object(const NrbfValue& value) const { return objects[value.index]; }
    const std::string& String(const NrbfValue& value) const { return strings[value.index]; }

    // The class name of an object; empty for arrays.
    const std::string& ClassName(const NrbfObject& object) const;
    // The element class name of an array; empty for primitives, strings, objects and class instances.
    const std::string& ElementType(const NrbfObject& object) const;

    // The value of a member, found by its plain name or by the name of the field the C# compiler
    // generates for an auto-property ("<name>k__BackingField"). Null when there is no such member.
    const NrbfValue* Member(const NrbfObject& object, std::string_view name) const;

    const NrbfValue& Element(const NrbfObject& array, std::uint32_t i) const { return values[array.firstValue + i]; }
};

}  // namespace engine::serial
