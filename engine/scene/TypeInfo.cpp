/*
 * Looks up component types, fields and handlers by name and turns JSON values into field values.
 * The registry owns the descriptions under their names and keeps a second index by C++ type; field
 * and handler searches start at the type asked and climb its `base` links. The Load functions do
 * the work behind FieldCodec::Load and report bad input through LoadContext::Fail, which does not
 * return, so the lines after a check can rely on it.
 */
#include "engine/scene/TypeInfo.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/scene/SceneTree.h"

namespace engine::scene {

// Also returns false when the type name is not registered or the component found has no such
// handler. The walk upwards compares exact type names, so the nearest node wins.
bool HandlerRef::Invoke(Node& from) const {
    const ComponentTypeBase* type = TypeRegistry::Main().Find(typeName);
    if (!type) return false;
    Component* target = nullptr;
    for (Node* n = &from; n && !target; n = n->Parent())
        for (auto& c : n->Components())
            if (c->TypeName() == typeName && c->IsLive()) {
                target = c.get();
                break;
            }
    if (!target && from.Tree()) target = from.Tree()->FindComponentByTypeName(typeName);
    if (!target) return false;
    // The description comes from the target's runtime type, and FindHandler climbs from there to
    // its registered bases.
    const ComponentTypeBase* actual = TypeRegistry::Main().Find(*target);
    const std::function<void(Component&)>* handler = actual ? actual->FindHandler(method) : nullptr;
    if (!handler) return false;
    (*handler)(*target);
    return true;
}

void LoadBool(bool& out, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_boolean()) context.Fail("expected true or false");
    out = value.get<bool>();
}

// A number written with a fraction, even 3.0, is refused here, while LoadFloat accepts both forms.
void LoadInt(long long& out, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_number_integer()) context.Fail("expected a whole number");
    out = value.get<long long>();
}

void LoadFloat(double& out, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_number()) context.Fail("expected a number");
    out = value.get<double>();
}

void LoadString(std::string& out, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_string()) context.Fail("expected a string");
    out = value.get<std::string>();
}

// `out` points at the first of `count` adjacent floats. A shorter list leaves the rest as they
// were: [5, 6] read into a Vector3 keeps its z.
void LoadFloats(float* out, int count, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_array() || static_cast<int>(value.size()) < 2 || static_cast<int>(value.size()) > count)
        context.Fail("expected a list of 2 to " + std::to_string(count) + " numbers");
    for (int i = 0; i < static_cast<int>(value.size()); ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) context.Fail("expected numbers in the list");
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
    }
}

int LoadEnum(const nlohmann::json& value, const char* const* names, int count, LoadContext& context) {
    if (value.is_number_integer()) {
        int v = value.get<int>();
        // Without a name table there is no known range, so any integer passes.
        if (names && (v < 0 || v >= count)) context.Fail("value out of range: " + std::to_string(v));
        return v;
    }
    if (value.is_string() && names) {
        auto text = value.get<std::string>();
        for (int i = 0; i < count; ++i)
            if (text == names[i]) return i;
        context.Fail("unknown value \"" + text + "\"");
    }
    context.Fail(names ? "expected a value name or number" : "expected a number");
    return 0;
}

// The pointers borrow from `value`, which must outlive the returned list.
std::vector<const nlohmann::json*> LoadListItems(const nlohmann::json& value, LoadContext& context) {
    if (!value.is_array()) context.Fail("expected a list");
    std::vector<const nlohmann::json*> items;
    items.reserve(value.size());
    for (const nlohmann::json& item : value) items.push_back(&item);
    return items;
}

void LoadHandler(HandlerRef& out, const nlohmann::json& value, LoadContext& context) {
    std::string text;
    LoadString(text, value, context);
    // The first dot splits the text: "Menu.Open" has its dot at 4 and gives type "Menu" and method
    // "Open". `out` is written only after both checks pass.
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        context.Fail("handler must be Type.Method: \"" + text + "\"");
    if (!context.HandlerExists(text)) context.Fail("unknown handler \"" + text + "\"");
    out.typeName = text.substr(0, dot);
    out.method = text.substr(dot + 1);
}

// The most derived type is searched first, so its field hides a base field of the same name.
const FieldInfo* ComponentTypeBase::FindField(std::string_view fieldName) const {
    for (const ComponentTypeBase* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f->name == fieldName) return f.get();
    return nullptr;
}

const std::function<void(Component&)>* ComponentTypeBase::FindHandler(std::string_view handler) const {
    for (const ComponentTypeBase* t = this; t; t = t->base)
        if (auto it = t->handlers.find(handler); it != t->handlers.end()) return &it->second;
    return nullptr;
}

// `map` must already hold the copies, because a handle whose id is missing from it keeps pointing
// at the original object.
void ComponentTypeBase::CopyFields(const Component& from, Component& to, const CloneMap& map) const {
    for (const ComponentTypeBase* t = this; t; t = t->base)
        for (auto& f : t->fields) f->Copy(from, to, map);
}

TypeRegistry& TypeRegistry::Main() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(std::unique_ptr<ComponentTypeBase> type) {
    if (byName.count(type->name)) throw std::logic_error("component type registered twice: " + type->name);
    // Takes the raw pointer while `type` still owns the description; the next line moves it into
    // byName.
    byType[type->type] = type.get();
    byName.emplace(type->name, std::move(type));
}

const ComponentTypeBase* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const ComponentTypeBase* TypeRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const ComponentTypeBase* type = Find(name);
    return type ? type->Create() : nullptr;
}

// Splits at the first dot as LoadHandler does, and counts inherited handlers too.
bool TypeRegistry::HandlerExists(std::string_view fullName) const {
    auto dot = fullName.find('.');
    if (dot == std::string_view::npos) return false;
    const ComponentTypeBase* type = Find(fullName.substr(0, dot));
    return type && type->FindHandler(fullName.substr(dot + 1));
}

// The names come out sorted, since byName is an ordered map.
std::vector<std::string> TypeRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (auto& [name, type] : byName) names.push_back(name);
    return names;
}

}  // namespace engine::scene
