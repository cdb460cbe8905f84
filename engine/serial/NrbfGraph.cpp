/*
 * Answers questions about a finished graph by following its indices into the shared tables. The
 * returned references and pointers lead into the graph or to a static empty string, so they last
 * no longer than the graph's tables stay unchanged.
 */
#include "engine/serial/NrbfGraph.h"

namespace engine::serial {

const std::string& NrbfGraph::ClassName(const NrbfObject& object) const {
    static const std::string none;
    return object.IsArray() ? none : classes[static_cast<std::size_t>(object.classIndex)].name;
}

const std::string& NrbfGraph::ElementType(const NrbfObject& object) const {
    static const std::string none;
    return object.elementType < 0 ? none : typeNames[static_cast<std::size_t>(object.elementType)];
}

const NrbfValue* NrbfGraph::Member(const NrbfObject& object, std::string_view name) const {
    if (object.IsArray()) return nullptr;
    const NrbfClass& cls = classes[static_cast<std::size_t>(object.classIndex)];
    constexpr std::string_view suffix = ">k__BackingField";
    for (std::size_t i = 0; i < cls.memberNames.size(); ++i) {
        std::string_view member = cls.memberNames[i];
        bool plain = member == name;
        // For "Gold" the length must be 4 + 16 + 1 = 21, which also keeps both substr calls within
        // range.
        bool decorated = member.size() == name.size() + suffix.size() + 1 && member.front() == '<' &&
                         member.substr(1, name.size()) == name && member.substr(1 + name.size()) == suffix;
        if (plain || decorated) return &values[object.firstValue + i];
    }
    return nullptr;
}

}  // namespace engine::serial
