#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"

namespace engine::layout {

// Screen templates: layouts/templates/<Name>.json, one root node each. A template is read on its first
// use and kept as a prototype tree (what TemplateRef::prototype points at); an instance is a Node::Clone
// of it. Templates may refer to templates; a template that refers back to itself is an error.
class TemplateLibrary {
public:
    static TemplateLibrary& Main();

    // The prototype, loaded on first use. Throws LayoutError when the template is missing or broken.
    const scene::Node& Prototype(std::string_view name);
    scene::TemplateRef Ref(std::string_view name);
    // A fresh detached copy of the template (enters the live tree with AddChild / AddToScene).
    std::unique_ptr<scene::Node> Instantiate(std::string_view name);

    // Whether layouts/templates/<name>.json exists.
    bool Exists(std::string_view name) const;
    bool IsLoaded(std::string_view name) const;
    // Whether the template is being read now (a reference to it from inside would be a cycle).
    bool IsLoading(std::string_view name) const;
    // The chain of templates being read, closed by `name`: "A -> B -> A".
    std::string CycleText(std::string_view name) const;
    // Forgets every prototype. Only when nothing refers to them any more (tests, a new asset root).
    void Clear();

private:
    std::map<std::string, std::unique_ptr<scene::Node>, std::less<>> prototypes;
    std::vector<std::string> loading;
};

}  // namespace engine::layout
