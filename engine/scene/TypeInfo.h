#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"

namespace engine::scene {

// Maps the objects of a cloned subtree to their copies.
struct CloneMap {
    std::unordered_map<ObjectId, Object*> copies;
    // The copy of the object with this id, or the object itself when it lies outside the subtree.
    ObjectId Remap(ObjectId id) const {
        auto it = copies.find(id);
        return it == copies.end() ? id : it->second->Id();
    }
};

// A reference to a screen template (a prototype tree kept by the template library).
struct TemplateRef {
    std::string name;
    const Node* prototype = nullptr;
    explicit operator bool() const { return prototype != nullptr; }
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.prototype == b.prototype; }
};

// A handler bound by name, "Type.Method": resolved when invoked to the component of that type on the
// caller's node or its ancestors, or else to the first live component of that type (a manager).
struct HandlerRef {
    std::string typeName;
    std::string method;
    std::string FullName() const { return typeName + "." + method; }
    // Calls it from `from`. Returns false when no live component of the type is found.
    bool Invoke(Node& from) const;
};

// What a loader offers the field readers: path, template and handler resolution and error reporting.
// Node and component paths are resolved after the whole tree exists (Defer).
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual Node* ResolvePath(Node& from, std::string_view path) = 0;
    virtual TemplateRef ResolveTemplate(std::string_view name) = 0;
    virtual bool HandlerExists(std::string_view fullName) = 0;
    virtual void Defer(std::function<void()> step) = 0;
    // Reports a problem with the field being read; the loader adds file and node path.
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsHandleList : std::false_type {};
template <class T>
struct IsHandleList<std::vector<Handle<T>>> : std::true_type {};

// Enumeration names for layout files: specialise EnumNames<E>::names (index = value).
template <class E>
struct EnumNames {
    static constexpr const char* const* names = nullptr;
    static constexpr int count = 0;
};

// Reading one field value from JSON and copying it between instances.
template <class F>
struct FieldCodec {
    static void Load(F& out, const nlohmann::json& value, Node& owner, LoadContext& context);
    static void Copy(const F& from, F& to, const CloneMap& map) {
        if constexpr (IsHandle<F>::value) {
            to = from;
            if (auto* object = Object::Find(map.Remap(from.Id())))
                to = F(static_cast<typename std::remove_pointer_t<decltype(from.Get())>*>(object));
        } else if constexpr (IsVector<F>::value) {
            to.clear();
            for (auto& item : from) {
                to.emplace_back();
                FieldCodec<typename F::value_type>::Copy(item, to.back(), map);
            }
        } else {
            to = from;
        }
    }
};

void LoadBool(bool& out, const nlohmann::json& value, LoadContext& context);
void LoadInt(long long& out, const nlohmann::json& value, LoadContext& context);
void LoadFloat(double& out, const nlohmann::json& value, LoadContext& context);
void LoadString(std::string& out, const nlohmann::json& value, LoadContext& context);
void LoadFloats(float* out, int count, const nlohmann::json& value, LoadContext& context);
int LoadEnum(const nlohmann::json& value, const char* const* names, int count, LoadContext& context);
void LoadHandler(HandlerRef& out, const nlohmann::json& value, LoadContext& context);
// The items of a list field's value; fails unless it is a JSON list.
std::vector<const nlohmann::json*> LoadListItems(const nlohmann::json& value, LoadContext& context);
template <class T>
T* ComponentOn(Node* node) {
    return node ? node->GetComponent<T>() : nullptr;
}

template <class F>
void FieldCodec<F>::Load(F& out, const nlohmann::json& value, Node& owner, LoadContext& context) {
    if constexpr (std::is_same_v<F, bool>) {
        LoadBool(out, value, context);
    } else if constexpr (std::is_enum_v<F>) {
        out = static_cast<F>(LoadEnum(value, EnumNames<F>::names, EnumNames<F>::count, context));
    } else if constexpr (std::is_integral_v<F>) {
        long long v = 0;
        LoadInt(v, value, context);
        out = static_cast<F>(v);
    } else if constexpr (std::is_floating_point_v<F>) {
        double v = 0;
        LoadFloat(v, value, context);
        out = static_cast<F>(v);
    } else if constexpr (std::is_same_v<F, std::string>) {
        LoadString(out, value, context);
    } else if constexpr (std::is_same_v<F, Vector3>) {
        LoadFloats(&out.x, 3, value, context);
    } else if constexpr (std::is_same_v<F, Vector2>) {
        LoadFloats(&out.x, 2, value, context);
    } else if constexpr (std::is_same_v<F, Color>) {
        LoadFloats(&out.r, 4, value, context);
    } else if constexpr (std::is_same_v<F, TemplateRef>) {
        std::string name;
        LoadString(name, value, context);
        out = context.ResolveTemplate(name);
    } else if constexpr (std::is_same_v<F, HandlerRef>) {
        LoadHandler(out, value, context);
    } else if constexpr (IsHandle<F>::value) {
        using Target = std::remove_pointer_t<decltype(out.Get())>;
        std::string path;
        LoadString(path, value, context);
        Handle<Node> ownerHandle(&owner);
        F* slot = &out;
        context.Defer([slot, path, ownerHandle, &context] {
            Node* target = context.ResolvePath(*ownerHandle.Get(), path);
            if (!target) context.Fail("path not found: \"" + path + "\"");
            if constexpr (std::is_same_v<Target, Node>) {
                *slot = F(target);
            } else {
                Target* component = ComponentOn<Target>(target);
                if (!component) context.Fail("no such component at \"" + path + "\"");
                *slot = F(component);
            }
        });
    } else if constexpr (IsVector<F>::value) {
        const std::vector<const nlohmann::json*> items = LoadListItems(value, context);
        out.clear();
        out.reserve(items.size());  // deferred path slots point into the list: no reallocation after this
        for (const nlohmann::json* item : items) {
            out.emplace_back();
            FieldCodec<typename F::value_type>::Load(out.back(), *item, owner, context);
        }
    } else {
        static_assert(sizeof(F) == 0, "field type has no codec");
    }
}

class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name(std::move(name)) {}
    virtual ~FieldInfo() = default;
    virtual void Load(Component& component, const nlohmann::json& value, LoadContext& context) const = 0;
    virtual void Copy(const Component& from, Component& to, const CloneMap& map) const = 0;
    // The node a Handle field points at (for the script runner's `press Type.field`), or null.
    virtual Node* TargetNode(const Component&) const { return nullptr; }
    // The nodes a list of Handles points at (empty slots as null); a single Handle gives one entry.
    virtual std::vector<Node*> TargetNodes(const Component& c) const {
        Node* one = TargetNode(c);
        return one ? std::vector<Node*>{one} : std::vector<Node*>{};
    }
    const std::string name;
};

// The description of one component type: its name, how to create it, its fields and handlers.
class ComponentTypeBase {
public:
    ComponentTypeBase(std::string name, std::type_index type) : name(std::move(name)), type(type) {}
    virtual ~ComponentTypeBase() = default;
    virtual std::unique_ptr<Component> Create() const = 0;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const std::function<void(Component&)>* FindHandler(std::string_view handler) const;
    void CopyFields(const Component& from, Component& to, const CloneMap& map) const;

    const std::string name;
    const std::type_index type;
    const ComponentTypeBase* base = nullptr;  // fields and handlers of a registered base type are inherited
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> handlers;

protected:
    static void SetTypeName(Component& component, const std::string& typeName) { component.typeName = typeName; }
};

template <class T>
class ComponentType : public ComponentTypeBase {
public:
    explicit ComponentType(std::string name) : ComponentTypeBase(std::move(name), typeid(T)) {}

    std::unique_ptr<Component> Create() const override {
        auto component = std::make_unique<T>();
        SetTypeName(*component, name);
        return component;
    }

    template <class F, class Owner>
    ComponentType& Field(std::string fieldName, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        class Info : public FieldInfo {
        public:
            Info(std::string n, F Owner::*m) : FieldInfo(std::move(n)), member(m) {}
            void Load(Component& c, const nlohmann::json& v, LoadContext& ctx) const override {
                FieldCodec<F>::Load(static_cast<T&>(c).*member, v, c.GetNode(), ctx);
            }
            void Copy(const Component& from, Component& to, const CloneMap& map) const override {
                FieldCodec<F>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
            }
            Node* TargetNode(const Component& c) const override {
                if constexpr (IsHandle<F>::value) {
                    auto* target = (static_cast<const T&>(c).*member).Get();
                    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(target)>, Node>)
                        return target;
                    else
                        return target ? target->NodePtr() : nullptr;
                }
                return nullptr;
            }
            std::vector<Node*> TargetNodes(const Component& c) const override {
                if constexpr (IsHandleList<F>::value) {
                    std::vector<Node*> out;
                    for (auto& h : static_cast<const T&>(c).*member) {
                        auto* target = h.Get();
                        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(target)>, Node>)
                            out.push_back(target);
                        else
                            out.push_back(target ? target->NodePtr() : nullptr);
                    }
                    return out;
                } else {
                    return FieldInfo::TargetNodes(c);
                }
            }

        private:
            F Owner::*member;
        };
        fields.push_back(std::make_unique<Info>(std::move(fieldName), member));
        return *this;
    }

    template <class Owner>
    ComponentType& Handler(std::string handlerName, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>);
        handlers.emplace(std::move(handlerName), [method](Component& c) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
};

// All component types, registered once at start-up (each type's static Describe fills its description).
class TypeRegistry {
public:
    static TypeRegistry& Main();

    template <class T>
    ComponentType<T>& Register(std::string name) {
        auto type = std::make_unique<ComponentType<T>>(name);
        auto& ref = *type;
        Add(std::move(type));
        T::Describe(ref);
        return ref;
    }
    // Declares that T's description includes the fields and handlers of its registered base B.
    template <class T, class B>
    void Inherit() {
        const_cast<ComponentTypeBase*>(Find(typeid(T)))->base = Find(typeid(B));
    }

    const ComponentTypeBase* Find(std::string_view name) const;
    const ComponentTypeBase* Find(std::type_index type) const;
    const ComponentTypeBase* Find(const Component& component) const { return Find(typeid(component)); }
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool HandlerExists(std::string_view fullName) const;
    std::vector<std::string> TypeNames() const;

private:
    void Add(std::unique_ptr<ComponentTypeBase> type);
    std::map<std::string, std::unique_ptr<ComponentTypeBase>, std::less<>> byName;
    std::unordered_map<std::type_index, ComponentTypeBase*> byType;
};

}  // namespace engine::scene
