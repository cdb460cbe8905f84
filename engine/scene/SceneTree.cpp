/*
 * Keeps two node trees, one replaced on a scene load and one that outlives it, and drives their
 * components through awake, enable, start, update, disable and destroy. Activation appends
 * components to one list in creation order, and Step walks that list each frame, then resumes
 * timed routines and runs the frame stages. Removal has two phases: QueueDestroy marks a subtree
 * at once, and FlushDestroyed deletes it near the end of the frame. Callbacks may awaken
 * components, start routines or queue destruction, so the loops use indexes, handles and dead
 * flags rather than references kept across a call.
 */
#include "engine/scene/SceneTree.h"

#include <algorithm>
#include <stdexcept>

#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

namespace engine::scene {

namespace {
SceneTree* currentTree = nullptr;

// Sizes are read again on every turn, so components or children that f appends are visited too.
// The top node's own active flag is not tested; callers pass a node that is already active.
template <class F>
void ForEachComponentPreOrder(Node& node, F&& f) {
    for (std::size_t i = 0; i < node.Components().size(); ++i) f(*node.Components()[i]);
    for (std::size_t i = 0; i < node.Children().size(); ++i) {
        Node& child = *node.Children()[i];
        if (child.ActiveSelf()) ForEachComponentPreOrder(child, f);
    }
}
}  // namespace

SceneTree::SceneTree()
    : sceneRoot(std::make_unique<Node>("Scene")), persistentRoot(std::make_unique<Node>("Persistent")) {
    sceneRoot->tree = this;
    persistentRoot->tree = this;
    SetScreenSize({720.0f, 1280.0f});
}

SceneTree::~SceneTree() {
    // Another tree may have become current since, so only this tree's own registration is cleared.
    if (currentTree == this) currentTree = nullptr;
    // Components see OnDestroy; nothing else runs.
    DestroyNow(*sceneRoot);
    DestroyNow(*persistentRoot);
    routines.clear();
    sceneRoot.reset();
    persistentRoot.reset();
}

SceneTree* SceneTree::Current() { return currentTree; }
void SceneTree::SetCurrent(SceneTree* tree) { currentTree = tree; }

// Example: 720 x 960 gives a content scale of 0.75 and a frame of 720 x 1280, while 720 x 1560
// keeps scale 1 and a frame of 720 x 1560. A height of zero or less also keeps scale 1, so later
// divisions by the scale hold.
void SceneTree::SetScreenSize(Vector2 layoutSize) {
    const bool changed = !(layoutSize.x == screenSize.x && layoutSize.y == screenSize.y);
    screenSize = layoutSize;
    Vector2 frame = layoutSize;
    contentScale = 1.0f;
    if (layoutSize.y > 0.0f && layoutSize.y < DESIGN_HEIGHT) {
        contentScale = layoutSize.y / DESIGN_HEIGHT;
        frame = {layoutSize.x, DESIGN_HEIGHT};
    }
    for (Node* root : {sceneRoot.get(), persistentRoot.get()}) {
        root->size = frame;
        root->scale = {contentScale, contentScale, 1.0f};
    }
    auto refresh = [](Node& n) {
        n.FillFromParent();
        return true;
    };
    // Nodes are refitted before the notifications below, so OnScreenChanged handlers see the new
    // sizes. This happens even when the size is unchanged.
    sceneRoot->Visit(refresh);
    persistentRoot->Visit(refresh);
    if (!changed) return;
    // The count is fixed first: components awoken by a handler are appended past it and are not
    // notified, as they already awoke under the new size.
    std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->awoken && c->node && !c->node->IsDestroying()) c->OnScreenChanged();
    }
}

// On a 720 x 960 screen the width is 720 / 0.75 = 960 frame units, so the margin is 240 across and
// 0 down.
Vector2 SceneTree::FrameMargin() const {
    Vector2 frame = FrameSize();
    return {std::max(0.0f, screenSize.x / contentScale - frame.x),
            std::max(0.0f, screenSize.y / contentScale - frame.y)};
}

// Edges count as inside. With scale 0.75 and a 720 x 1280 frame, x may run from -270 to 270 and y
// from -480 to 480.
bool SceneTree::FrameContains(Vector2 screenPoint) const {
    Vector2 half{FrameSize().x * contentScale * 0.5f, FrameSize().y * contentScale * 0.5f};
    return screenPoint.x >= -half.x && screenPoint.x <= half.x && screenPoint.y >= -half.y && screenPoint.y <= half.y;
}

Node& SceneTree::AddToScene(std::unique_ptr<Node> node, int index) {
    return sceneRoot->AddChild(std::move(node), index);
}

// A later request in the same frame replaces an earlier one.
void SceneTree::RequestScene(std::string name) { pendingScene = std::move(name); }

void SceneTree::LoadSceneNow(const std::string& name) {
    // Cleared before the old scene goes, so a request made by an OnDestroy or by the loader
    // survives for a later Step.
    pendingScene.reset();
    DestroyScene();
    sceneName = name;
    if (sceneLoader) sceneLoader(*this, name);
}

void SceneTree::OnEnterTree(Node& node) {
    if (node.ActiveInHierarchy()) Activate(node);
}

// Handles are kept because an Awake may destroy or deactivate components already collected; the
// second pass skips those, and any that a nested activation has enabled.
void SceneTree::Activate(Node& node) {
    // Awake every component of the now-active subtree first, then enable them, in tree order.
    std::vector<Handle<Component>> awoken;
    ForEachComponentPreOrder(node, [&](Component& c) {
        if (!c.awoken) AwakeComponent(c);
        awoken.emplace_back(&c);
    });
    for (auto& handle : awoken)
        if (Component* c = handle.Get(); c && c->IsLive() && !c->enabledLive) EnableComponent(*c);
}

void SceneTree::Deactivate(Node& node) {
    std::function<void(Node&)> walk = [&](Node& n) {
        for (auto& c : n.Components()) DisableComponent(*c);
        for (auto& child : n.Children()) walk(*child);
    };
    walk(node);
}

// The flag is set before Awake runs, so a nested activation cannot awaken the component twice.
// Appending with a rising creationOrder keeps the list sorted.
void SceneTree::AwakeComponent(Component& component) {
    if (component.awoken) return;
    component.awoken = true;
    component.creationOrder = nextCreationOrder++;
    components.push_back(&component);
    pendingStart.emplace_back(&component);
    component.Awake();
}

void SceneTree::EnableComponent(Component& component) {
    if (component.enabledLive || component.destroying) return;
    component.enabledLive = true;
    component.OnEnable();
}

void SceneTree::DisableComponent(Component& component) {
    // Comes before the early return, so routines stop even for a component that was not enabled.
    StopRoutines(component);
    if (!component.enabledLive) return;
    component.enabledLive = false;
    component.OnDisable();
}

// Marks the whole subtree now but deletes nothing, so callers further up the stack can still use
// its nodes. Queuing a node twice, or along with its ancestor, is harmless: its handle reads empty
// after the first deletion.
void SceneTree::QueueDestroy(Node& node) {
    node.destroying = true;
    std::function<void(Node&)> mark = [&](Node& n) {
        for (auto& c : n.Components()) {
            c->destroying = true;
            StopRoutines(*c);
        }
        for (auto& child : n.Children()) mark(*child);
    };
    mark(node);
    destroyQueue.emplace_back(&node);
}

// The routine runs at once up to its first wait; an empty result means it has finished. The owner
// is checked afterwards because that first run may have ended it, and StopRoutines cannot reach a
// routine not yet in the list. The frame count plus one keeps a zero wait from resuming in the
// same frame.
void SceneTree::StartRoutine(Component& owner, std::unique_ptr<time::Routine> routine) {
    std::optional<float> wait = routine->Resume();
    if (!wait || !owner.IsLive()) return;
    auto& clock = time::Clock::Main();
    routines.push_back(
        {Handle<Component>(&owner), std::move(routine), clock.TimePrecise() + *wait, clock.FrameCount() + 1, false});
}

// Only marks entries, since the caller may be inside RunRoutines or inside the very routine being
// stopped; RunRoutines erases them after its loop.
void SceneTree::StopRoutines(Component& owner) {
    for (auto& r : routines)
        if (r.owner.Id() == owner.Id()) r.dead = true;
}

std::size_t SceneTree::RoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines.begin(), routines.end(), [](auto& r) { return !r.dead; }));
}

void SceneTree::Step() {
    RunStarts();
    RunUpdates();
    RunRoutines();
    for (auto& stage : frameStages) stage();
    FlushDestroyed();
    if (pendingScene) {
        // Moved to a local because LoadSceneNow resets pendingScene while still using the name.
        std::string name = std::move(*pendingScene);
        LoadSceneNow(name);
    }
}

void SceneTree::RunStarts() {
    // Only components awoken before this frame began: new ones from a Start wait for the next frame.
    std::vector<Handle<Component>> due;
    due.swap(pendingStart);
    std::vector<Handle<Component>> notYet;
    for (auto& handle : due) {
        Component* c = handle.Get();
        if (!c || c->destroying || c->started) continue;
        if (!c->IsLive()) {
            notYet.push_back(handle);  // starts when it first runs live
            continue;
        }
        c->started = true;
        c->Start();
    }
    // Waiting components go ahead of those awoken during this pass, which keeps creation order. If
    // A, B and C are due, B is inactive and A's Start awakens D, the list becomes B, D.
    pendingStart.insert(pendingStart.begin(), notYet.begin(), notYet.end());
}

void SceneTree::RunUpdates() {
    std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->started && c->IsLive()) c->Update();
    }
}

void SceneTree::RunRoutines() {
    auto& clock = time::Clock::Main();
    std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto& r = routines[i];
        if (r.dead) continue;
        Component* owner = r.owner.Get();
        if (!owner || !owner->IsLive()) {
            r.dead = true;
            continue;
        }
        if (clock.FrameCount() < r.dueFrame || clock.TimePrecise() < r.dueTime) continue;
        std::optional<float> wait = routines[i].routine->Resume();  // may start routines: re-index after
        // A routine started during Resume can reallocate the vector, leaving r dangling. The
        // routine object itself stays put, being held by pointer.
        auto& again = routines[i];
        if (!wait || again.dead) {
            again.dead = true;
            continue;
        }
        // The wait counts from now, not from the old due time: a routine due at 1.0 but resumed at
        // 1.02 with a wait of 0.5 is next due at 1.52.
        again.dueTime = clock.TimePrecise() + *wait;
        again.dueFrame = clock.FrameCount() + 1;
    }
    std::erase_if(routines, [](auto& r) { return r.dead; });
}

void SceneTree::FlushDestroyed() {
    // Destroying can queue more (OnDestroy destroying others): loop until empty.
    while (!destroyQueue.empty()) {
        std::vector<Handle<Node>> queue;
        queue.swap(destroyQueue);
        for (auto& handle : queue)
            if (Node* node = handle.Get()) DestroyNow(*node);
    }
    Compact();
}

// Notifies the whole subtree, children before parents, while every node still exists, and only
// then deletes. OnDestroy goes only to components that had awoken.
void SceneTree::DestroyNow(Node& node) {
    std::function<void(Node&)> notify = [&](Node& n) {
        for (auto& child : n.Children()) notify(*child);
        for (auto& c : n.Components()) {
            c->destroying = true;
            StopRoutines(*c);
            if (c->enabledLive) {
                c->enabledLive = false;
                c->OnDisable();
            }
            if (c->awoken) c->OnDestroy();
        }
    };
    notify(node);
    componentsDirty = true;
    if (node.parent) {
        auto& siblings = node.parent->children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &node; });
        // The node reference is invalid from here on.
        if (it != siblings.end()) siblings.erase(it);  // deletes the subtree
    } else {
        // A root has no parent to remove it from, so it is emptied and stays in place.
        node.children.clear();
        node.components.clear();
    }
}

void SceneTree::DestroyScene() {
    // Queuing leaves the child list unchanged during the loop. The flush then also removes
    // anything else already queued, persistent nodes included.
    for (auto& child : sceneRoot->Children()) QueueDestroy(*child);
    FlushDestroyed();
}

// Inactive nodes are visited too, since their awoken components stay registered. Sorting restores
// creation order, which the tree walk does not follow.
void SceneTree::Compact() {
    if (!componentsDirty) return;
    componentsDirty = false;
    // Rebuild from the live trees: pointers of deleted components must not survive.
    std::vector<Component*> live;
    live.reserve(components.size());
    auto collect = [&](Node& root) {
        root.Visit([&](Node& n) {
            for (auto& c : n.Components())
                if (c->awoken) live.push_back(c.get());
            return true;
        });
    };
    collect(*persistentRoot);
    collect(*sceneRoot);
    std::sort(live.begin(), live.end(), [](Component* a, Component* b) { return a->creationOrder < b->creationOrder; });
    components.swap(live);
}

// Returning false skips a node's subtree, so nodes below an inactive one are not found. The two
// roots never match, even by their own names.
Node* SceneTree::FindByName(std::string_view name) {
    Node* found = nullptr;
    auto visit = [&](Node& n) {
        if (found || !n.ActiveSelf() || n.IsDestroying()) return false;
        if (&n != sceneRoot.get() && &n != persistentRoot.get() && n.name == name) found = &n;
        return !found;
    };
    sceneRoot->Visit(visit);
    if (!found) persistentRoot->Visit(visit);
    return found;
}

// With several matches, scene nodes win over persistent ones.
Node* SceneTree::FindWithTag(std::string_view tag) {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> SceneTree::FindAllWithTag(std::string_view tag) {
    std::vector<Node*> found;
    auto visit = [&](Node& n) {
        if (!n.ActiveSelf() || n.destroying) return false;
        if (n.tag == tag) found.push_back(&n);
        return true;
    };
    sceneRoot->Visit(visit);
    persistentRoot->Visit(visit);
    return found;
}

// Searches persistent nodes first, the reverse of FindByName. Only node activity and pending
// destruction are checked, not whether the component is enabled.
Component* SceneTree::FindComponentByTypeName(std::string_view typeName) {
    Component* found = nullptr;
    auto visit = [&](Node& n) {
        if (found || !n.ActiveSelf() || n.destroying) return false;
        for (auto& c : n.Components())
            if (c->TypeName() == typeName && !c->destroying) {
                found = c.get();
                break;
            }
        return !found;
    };
    persistentRoot->Visit(visit);
    if (!found) sceneRoot->Visit(visit);
    return found;
}

}  // namespace engine::scene
