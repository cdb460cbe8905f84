/*
 * Builds, moves, searches and copies the node hierarchy. Each node owns its children and
 * components through unique pointers, while the parent and tree pointers only refer back. Work
 * inside a live tree is handed to the SceneTree, which activates, deactivates, awakens and queues
 * for destruction. A detached subtree has a null tree pointer and runs no lifecycle. Operations
 * that can change effective activity read it before the change and compare afterwards, so the tree
 * hears only of real transitions.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/NodePath.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/TypeInfo.h"

namespace engine::scene {

Node::Node(std::string name) : name(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so handles to either read empty in the same order as in a flush.
    children.clear();
    components.clear();
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent)
        if (!n->activeSelf) return false;
    return true;
}

// Under an inactive ancestor only the flag changes: activity is false before and after, so
// PropagateActivity stops there.
void Node::SetActive(bool value) {
    if (activeSelf == value) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    PropagateActivity(wasActive);
}

void Node::PropagateActivity(bool wasActive) {
    if (!tree) return;
    bool isActive = ActiveInHierarchy();
    if (wasActive == isActive) return;
    if (isActive)
        tree->Activate(*this);
    else
        tree->Deactivate(*this);
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<std::size_t>(index)].get();
}

// Takes ownership of a detached child; a negative or too large index appends.
Node& Node::AddChild(std::unique_ptr<Node> child, int index) {
    if (!child) throw std::invalid_argument("Node::AddChild: null child");
    if (child->parent) throw std::logic_error("Node::AddChild: node already has a parent");
    Node& ref = *child;
    child->parent = this;
    if (index < 0 || index > ChildCount()) index = ChildCount();
    children.insert(children.begin() + index, std::move(child));
    bool entering = tree && !ref.tree;
    // The tree pointer must be set before the fill, because FillFromParent reads the frame margin
    // through it.
    if (entering) ref.SetTreeRecursive(tree);
    // Sizes first (the frame margins are the tree's), then the lifecycle sees the placed subtree.
    ref.FillFromParent();
    ref.RefreshFill();
    if (entering) tree->OnEnterTree(ref);
    return ref;
}

// A fillScreen node under a 720 x 1280 parent with a margin of (100, 0) becomes 820 x 1280.
// Detached, it takes the plain parent size until it enters a tree.
void Node::FillFromParent() {
    if (!parent || !FillsParent()) return;
    size = parent->size;
    if (fillScreen && tree) {
        Vector2 margin = tree->FrameMargin();
        size.x += margin.x;
        size.y += margin.y;
    }
}

// Each child is sized before its own children, so nested fill nodes read a size that is already up
// to date.
void Node::RefreshFill() {
    for (auto& child : children) {
        child->FillFromParent();
        child->RefreshFill();
    }
}

Node& Node::CreateChild(std::string childName) { return AddChild(std::make_unique<Node>(std::move(childName))); }

void Node::SetParent(Node& newParent, int index) {
    if (!parent) throw std::logic_error("Node::SetParent: a root cannot move");
    // Two detached nodes both have a null tree and pass this check.
    if (tree != newParent.tree) throw std::logic_error("Node::SetParent: nodes of different trees");
    // A node moved under its own descendant would form an ownership cycle cut off from the root,
    // and the parent walks would never end.
    for (Node* n = &newParent; n; n = n->parent)
        if (n == this) throw std::logic_error("Node::SetParent: cannot move a node under itself");
    // Read before the move, since the old and new parents may differ in activity.
    bool wasActive = ActiveInHierarchy();
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent = &newParent;
    auto& target = newParent.children;
    // The index counts positions after removal, which matters when the parent stays the same: in
    // A, B, C, moving A to 2 gives B, C, A.
    if (index < 0 || index > static_cast<int>(target.size())) index = static_cast<int>(target.size());
    target.insert(target.begin() + index, std::move(self));
    FillFromParent();
    RefreshFill();
    PropagateActivity(wasActive);
}

int Node::SiblingIndex() const {
    if (!parent) return 0;
    auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    int current = SiblingIndex();
    int last = static_cast<int>(siblings.size()) - 1;
    index = index < 0 ? last : std::min(index, last);  // -1 (any negative) = last, as for AddChild
    if (current == index) return;
    std::unique_ptr<Node> self = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    // After the erase the same index is still the final position: in A, B, C, D, moving A to 2
    // erases to B, C, D and inserts to B, C, A, D.
    siblings.insert(siblings.begin() + index, std::move(self));
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent) n = n->parent;
    return n;
}

// Returns null when a name is not found or ".." climbs above the root. A child marked for
// destruction is passed over, so a sibling of the same name can be found.
Node* Node::Find(std::string_view path) {
    Node* current = this;
    WalkPath(path, [&current](std::string_view part) {
        if (part == "..") {
            current = current->parent;
        } else {
            Node* next = nullptr;
            for (auto& child : current->children)
                if (child->name == part && !child->destroying) {
                    next = child.get();
                    break;
                }
            current = next;
        }
        // Returning false on null ends the walk before the next part would dereference it.
        return current != nullptr;
    });
    return current;
}

Node* Node::FindDeep(std::string_view nodeName) {
    if (name == nodeName && !destroying) return this;
    for (auto& child : children)
        if (Node* found = child->FindDeep(nodeName)) return found;
    return nullptr;
}

// The root's name is left out unless the node is the root itself: B under A under the root gives
// "A/B".
std::string Node::Path() const {
    std::string path = name;
    for (const Node* n = parent; n && n->parent; n = n->parent) path = n->name + "/" + path;
    return path;
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.node = this;
    if (ref.typeName.empty()) {
        if (auto* type = TypeRegistry::Main().Find(ref)) ref.typeName = type->name;
    }
    components.push_back(std::move(component));
    if (tree && ActiveInHierarchy()) {
        tree->AwakeComponent(ref);
        // Tested after Awake, which may have disabled or destroyed the component.
        if (ref.enabled && !ref.destroying) tree->EnableComponent(ref);
    }
}

void Node::Destroy() {
    if (destroying) return;
    if (tree)
        tree->QueueDestroy(*this);
    else
        destroying = true;
}

bool Node::IsDestroying() const {
    for (const Node* n = this; n; n = n->parent)
        if (n->destroying) return true;
    return false;
}

void Node::KeepAcrossScenes() {
    if (persistent || !tree) return;
    Node* top = this;
    // Climbs to the node directly under one of the two roots, so a manager deep in a scene keeps
    // its whole top-level branch.
    while (top->parent && top->parent != &tree->SceneRoot() && top->parent != &tree->PersistentRoot())
        top = top->parent;
    top->persistent = true;
    if (top->parent == &tree->SceneRoot()) top->SetParent(tree->PersistentRoot());
}

SceneTree* Node::Tree() const { return tree; }

// Sets pointers only; AddChild starts the lifecycle afterwards through OnEnterTree.
void Node::SetTreeRecursive(SceneTree* newTree) {
    tree = newTree;
    for (auto& child : children) child->SetTreeRecursive(newTree);
}

void Node::Visit(const std::function<bool(Node&)>& visitor) {
    if (!visitor(*this)) return;
    // Index loop: a visitor may add children.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->Visit(visitor);
}

namespace {

// First pass of Clone: builds nodes and empty components, and records which copy stands for each
// source id. The persistent mark is not carried over.
std::unique_ptr<Node> CloneStructure(const Node& source, CloneMap& map,
                                     std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<Node>(source.name);
    copy->tag = source.tag;
    copy->position = source.position;
    copy->scale = source.scale;
    copy->rotation = source.rotation;
    copy->size = source.size;
    copy->anchor = source.anchor;
    copy->tint = source.tint;
    copy->layer = source.layer;
    copy->fillParent = source.fillParent;
    copy->fillScreen = source.fillScreen;
    copy->clipChildren = source.clipChildren;
    if (!source.ActiveSelf()) copy->SetActive(false);
    map.copies.emplace(source.Id(), copy.get());
    for (auto& component : source.Components()) {
        auto fresh = component->CloneEmpty();
        fresh->enabled = component->enabled;
        Component* raw = fresh.get();
        map.copies.emplace(component->Id(), raw);
        pairs.emplace_back(component.get(), raw);
        // The copy is detached: no lifecycle runs before its fields are copied and it enters a live tree.
        copy->AttachComponent(std::move(fresh));
    }
    // The copy's size and fill flags are already set here, as AddChild resizes fill children from
    // them.
    for (auto& child : source.Children()) copy->AddChild(CloneStructure(*child, map, pairs));
    return copy;
}

}  // namespace

std::unique_ptr<Node> Node::Clone() const {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = CloneStructure(*this, map, pairs);
    // Fields are copied only once the whole structure exists, so a reference to a later sibling or
    // a deeper component already has its entry in the map.
    for (auto& [from, to] : pairs) {
        const ComponentTypeBase* type = TypeRegistry::Main().Find(*from);
        // On a throw the unfinished copy is freed by its unique pointer, and the source stays
        // unchanged.
        if (!type) throw std::logic_error("Node::Clone: component type not registered on node " + Path());
        type->CopyFields(*from, *to, map);
    }
    return copy;
}

}  // namespace engine::scene
