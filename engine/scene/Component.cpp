/*
 * Forwards a component's enable changes and timed routines to the SceneTree reached through its
 * node; while detached, enabling changes only the flag and routine calls do nothing.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Routine.h"

namespace engine::scene {

Component::~Component() = default;

SceneTree* Component::Tree() const { return node ? node->Tree() : nullptr; }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    SceneTree* tree = Tree();
    // Without a tree or before Awake the stored flag is the whole effect.
    if (!tree || !awoken) return;
    if (value && node->ActiveInHierarchy() && !destroying)
        tree->EnableComponent(*this);
    else if (!value)
        tree->DisableComponent(*this);
}

bool Component::IsLive() const {
    return node && node->Tree() && enabled && !destroying && node->ActiveInHierarchy() && !node->IsDestroying();
}

void Component::StartRoutine(std::unique_ptr<time::Routine> routine) {
    SceneTree* tree = Tree();
    // A refused routine is destroyed here, since the caller has already handed over ownership.
    if (!tree || !IsLive() || !routine) return;  // an inactive component cannot run routines
    tree->StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (SceneTree* tree = Tree()) tree->StopRoutines(*this);
}

}  // namespace engine::scene
