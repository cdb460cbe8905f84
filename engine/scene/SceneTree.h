#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

namespace engine::time {
class Routine;
}

namespace engine::scene {

// The live tree: the current scene, the persistent nodes that survive scene switches, the
// lifecycle of components, timed routines, deferred destruction and scene switching.
//
// One frame, after the host has delivered input (Step()):
//   1. Start for components awoken before this frame began, in creation order;
//   2. Update of every live, started component;
//   3. timed routines that are due;
//   4. frame stages (engine tweens, ...);
//   5. destroyed nodes are removed (their handles read empty);
//   6. a requested scene switch happens.
class SceneTree {
public:
    using SceneLoader = std::function<void(SceneTree&, const std::string& sceneName)>;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // The tree the app runs (set by the host; tests create their own).
    static SceneTree* Current();
    static void SetCurrent(SceneTree* tree);

    // Roots: the scene's top-level nodes are children of SceneRoot(); persistent nodes of PersistentRoot().
    Node& SceneRoot() { return *sceneRoot; }
    Node& PersistentRoot() { return *persistentRoot; }
    // The layouts are drawn on a frame of DESIGN_WIDTH x DESIGN_HEIGHT layout units. A screen taller than
    // that (aspect 9:16 or narrower) widens the frame to its height: content keeps its size and the spare
    // height goes to the margins. A shorter one (aspect wider than 9:16) shows the frame scaled to fit its
    // height and centred, with side margins that only fillScreen nodes (backgrounds, veils) cover: the
    // rest is clipped to the frame when drawn and takes no touches outside it.
    static constexpr float DESIGN_WIDTH = 720.0f;
    static constexpr float DESIGN_HEIGHT = 1280.0f;
    // The whole screen in layout units (720 wide, height by the aspect ratio); the roots take the frame,
    // nodes that fill their parent follow, and on a change every awoken component hears OnScreenChanged.
    void SetScreenSize(Vector2 layoutSize);
    Vector2 ScreenSize() const { return screenSize; }
    // The frame the layouts see: the roots' size, in their own units.
    Vector2 FrameSize() const { return sceneRoot->size; }
    // Screen layout units per frame unit: below 1 on a screen shorter than the frame, else 1.
    float ContentScale() const { return contentScale; }
    // What the screen has beyond the frame, in frame units (both sides together): what fillScreen adds.
    Vector2 FrameMargin() const;
    // Whether a point in screen layout units (origin at the centre) lies on the frame.
    bool FrameContains(Vector2 screenPoint) const;
    bool IsRoot(const Node& node) const { return &node == sceneRoot.get() || &node == persistentRoot.get(); }

    // Adds a detached subtree at the top level of the current scene.
    Node& AddToScene(std::unique_ptr<Node> node, int index = -1);

    // Scene switching: recorded now, applied at the end of the frame by the loader.
    void SetSceneLoader(SceneLoader loader) { sceneLoader = std::move(loader); }
    void RequestScene(std::string sceneName);
    const std::string& SceneName() const { return sceneName; }
    bool HasPendingScene() const { return pendingScene.has_value(); }
    // Loads a scene now (start-up, tests). Destroys the current scene first.
    void LoadSceneNow(const std::string& name);

    // Frame steps after input.
    void Step();
    // Additional per-frame work run after routines, in order of registration (engine tweens).
    void AddFrameStage(std::function<void()> stage) { frameStages.push_back(std::move(stage)); }

    // Finding (active nodes only for tags; by name: active nodes of the scene, then persistent ones).
    Node* FindByName(std::string_view name);
    Node* FindWithTag(std::string_view tag);
    std::vector<Node*> FindAllWithTag(std::string_view tag);
    Component* FindComponentByTypeName(std::string_view typeName);
    template <class T>
    T* FindComponent() {
        T* found = nullptr;
        auto visit = [&](Node& n) {
            if (found || !n.ActiveSelf()) return false;
            if (auto* t = n.GetComponent<T>(); t && !n.IsDestroying()) found = t;
            return !found;
        };
        persistentRoot->Visit(visit);
        if (!found) sceneRoot->Visit(visit);
        return found;
    }

    // Number of timed routines pending (for tests and diagnostics).
    std::size_t RoutineCount() const;

private:
    friend class Node;
    friend class Component;

    struct RunningRoutine {
        Handle<Component> owner;
        std::unique_ptr<time::Routine> routine;
        double dueTime = 0.0;
        std::uint64_t dueFrame = 0;
        bool dead = false;
    };

    void OnEnterTree(Node& node);  // subtree now in this tree
    void Activate(Node& node);     // subtree became active in hierarchy
    void Deactivate(Node& node);   // subtree stopped being active in hierarchy
    void AwakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void QueueDestroy(Node& node);
    void StartRoutine(Component& owner, std::unique_ptr<time::Routine> routine);
    void StopRoutines(Component& owner);
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void FlushDestroyed();
    void DestroyNow(Node& node);
    void DestroyScene();
    void Compact();

    std::unique_ptr<Node> sceneRoot;
    std::unique_ptr<Node> persistentRoot;
    Vector2 screenSize{DESIGN_WIDTH, DESIGN_HEIGHT};
    float contentScale = 1.0f;
    std::vector<Component*> components;  // awoken components, in creation order
    std::vector<Handle<Component>> pendingStart;
    std::vector<Handle<Node>> destroyQueue;
    std::vector<RunningRoutine> routines;
    std::vector<std::function<void()>> frameStages;
    std::optional<std::string> pendingScene;
    std::string sceneName;
    SceneLoader sceneLoader;
    std::uint64_t nextCreationOrder = 1;
    bool componentsDirty = false;
};

}  // namespace engine::scene
