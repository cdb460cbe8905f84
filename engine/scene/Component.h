#pragma once

#include <memory>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace engine::time {
class Routine;
}

namespace engine::scene {

class Node;
class SceneTree;

// Behaviour attached to a Node. Lifecycle, driven by the SceneTree:
//   Awake()     when the component first becomes live (its node is active in the live tree): at
//               AddComponent / instantiation, or at the first activation. Configure-style calls come after it.
//   OnEnable()  each time it becomes live and enabled; OnDisable() when it stops being so.
//   Start()     once, in the first frame that begins after Awake (step "first frame"), in creation order.
//   Update()    every frame while live, enabled and started.
//   OnDestroy() when the node or the component is removed at the end of the frame.
// Routines started on a component stop when it is disabled, deactivated or destroyed.
//
// A single-instance manager claims its static Instance in Awake and marks its node persistent
// (Node::KeepAcrossScenes); a second copy destroys its own node there.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node& GetNode() const { return *node; }
    Node* NodePtr() const { return node; }
    SceneTree* Tree() const;

    // Registered type name (set by the type registry or AddComponent).
    const std::string& TypeName() const { return typeName; }

    bool enabled = true;
    void SetEnabled(bool value);

    // Live: attached to an active node of the live tree and enabled.
    bool IsLive() const;
    bool HasStarted() const { return started; }

    // Starts a timed routine owned by this component. Its first step runs now.
    void StartRoutine(std::unique_ptr<time::Routine> routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // The screen's size changed (a window resized, a phone turned); called on every awoken component in
    // creation order, after the screen metrics and the roots have the new size.
    virtual void OnScreenChanged() {}

    // Deep copy support: a fresh component of the same type (fields copied by the type registry).
    virtual std::unique_ptr<Component> CloneEmpty() const = 0;

private:
    friend class Node;
    friend class SceneTree;
    friend class ComponentTypeBase;

    Node* node = nullptr;
    std::string typeName;
    bool awoken = false;
    bool started = false;
    bool enabledLive = false;  // OnEnable delivered and not yet OnDisable
    bool destroying = false;
    std::uint64_t creationOrder = 0;
};

// Declares CloneEmpty for a concrete component type.
#define MAQ_COMPONENT(Type)                                                                                      \
public:                                                                                                          \
    std::unique_ptr<::engine::scene::Component> CloneEmpty() const override { return std::make_unique<Type>(); } \
                                                                                                                 \
private:

}  // namespace engine::scene
