#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "engine/platform/Result.h"
#include "engine/serial/NrbfGraph.h"

namespace engine::serial {

// Fixed bounds that a stream must stay within. Lengths are also checked against the bytes left.
struct NrbfLimits {
    std::size_t maxStringBytes = 64 * 1024;
    std::size_t maxNameBytes = 4096;  // class, member and library names
    std::uint32_t maxMembers = 64;    // per class
    std::uint32_t maxArrayLength = 1u << 20;
    std::size_t maxValues = 1u << 22;   // members and elements of the whole stream
    std::size_t maxObjects = 1u << 20;  // class instances and arrays of the whole stream
    std::size_t maxStrings = 1u << 20;  // string records of the whole stream
    std::size_t maxLibraries = 1024;    // library records of the whole stream
    int maxDepth = 32;                  // records nested inside other records
};

// Reads one MS-NRBF stream into an object graph. Only the classes the filter accepts may appear,
// as class records or as declared member and element types. Every failure (damaged or hostile input)
// is returned as a reason; the reader never reads past the input, recurses without bound or allocates
// more than the limits allow: its memory grows with what the stream holds, not with its claims, and
// stops at a fixed multiple of the limits.
class NrbfReader {
public:
    // The class name as the stream gives it and whether it is a system (mscorlib) class.
    using ClassFilter = std::function<bool(std::string_view name, bool system)>;

    explicit NrbfReader(ClassFilter filter, NrbfLimits limits = {});

    platform::Result<NrbfGraph> Read(std::span<const std::uint8_t> bytes) const;

private:
    ClassFilter filter;
    NrbfLimits limits;
};

}  // namespace engine::serial
