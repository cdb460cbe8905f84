#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

namespace engine::scene {

// A display object. Geometry is in layout units (the screen is 720 wide, y grows upward):
// `position` is the offset of this node's centre from its anchor point in the parent's rectangle
// (anchor (0.5, 0.5) = the parent's centre, (0, 1) = its top-left corner), `size` its rectangle,
// `scale` and `rotation` (degrees, z is the 2D angle) apply to the node and its children.
// `tint` multiplies the colour of everything drawn by this node and its children.
class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    std::string name;
    std::string tag;
    Vector3 position;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Vector3 rotation;
    // The scale a waiting or running scale tween takes the node to (set by the tween service, which clears
    // it when the node's last scale tween ends): where the drawings below rasterise while they grow.
    std::optional<Vector3> scaleHeading;
    Vector2 size{0.0f, 0.0f};
    Vector2 anchor{0.5f, 0.5f};
    Color tint;
    int layer = 0;
    // Takes the parent's size whenever the node (or an ancestor) is placed under a parent (full-screen panels).
    bool fillParent = false;
    // Full-screen backgrounds and veils: fills the parent as fillParent does, widened by the side margins a
    // screen wider than the layouts' frame leaves (SceneTree::FrameMargin), and is neither clipped to the
    // frame when drawn nor refused touches there.
    bool fillScreen = false;
    // The subtree's drawings are clipped to this node's rectangle (scrolled lists).
    bool clipChildren = false;
    bool FillsParent() const { return fillParent || fillScreen; }
    // A fill node takes its parent's size (plus the frame margins for fillScreen); others keep theirs.
    void FillFromParent();
    // Gives the parent's size again to the fill-parent nodes of this subtree (after a resize).
    void RefreshFill();

    // Activity
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    // Hierarchy
    Node* Parent() const { return parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* Child(int index) const;
    Node& AddChild(std::unique_ptr<Node> child, int index = -1);
    Node& CreateChild(std::string childName);
    // Moves this node under newParent (keeps its local placement); index -1 = last.
    void SetParent(Node& newParent, int index = -1);
    int SiblingIndex() const;
    // Moves the node among its siblings; a negative index (or one past the end) makes it the last.
    void SetSiblingIndex(int index);
    Node* Root();

    // Relative path of names separated by '/', e.g. "CardMachine/Paper"; ".." goes up. Inactive nodes included.
    Node* Find(std::string_view path);
    // Depth-first search of the subtree (this node included) by name.
    Node* FindDeep(std::string_view nodeName);
    // Path from the tree root, for messages.
    std::string Path() const;

    // Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    void AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Node* n = this; n; n = n->parent)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) out.push_back(t);
        for (auto& child : children) child->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Lifetime: removal happens at the end of the frame; destroying twice is harmless.
    void Destroy();
    bool IsDestroying() const;

    // Persistent nodes (single-instance managers) survive scene switches. Only top-level nodes.
    void KeepAcrossScenes();
    bool IsPersistent() const { return persistent; }

    // The live tree this node belongs to, or null for a template (prototype) tree.
    SceneTree* Tree() const;

    // Deep copy of this subtree: components are copied field by field by the type registry and
    // references that pointed inside the subtree are remapped to the copies. The copy is detached.
    std::unique_ptr<Node> Clone() const;

    // Visits the subtree depth-first (pre-order); the visitor returns false to skip a node's children.
    void Visit(const std::function<bool(Node&)>& visitor);

private:
    friend class SceneTree;
    friend class Component;

    void SetTreeRecursive(SceneTree* newTree);
    void PropagateActivity(bool wasActive);

    bool activeSelf = true;
    bool destroying = false;
    bool persistent = false;
    Node* parent = nullptr;
    SceneTree* tree = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine::scene
