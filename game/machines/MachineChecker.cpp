#include "game/machines/MachineChecker.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/time/Routine.h"
#include "game/core/MyUtil.h"

namespace game {

void MachineChecker::Describe(engine::scene::ComponentType<MachineChecker>&) {}

void MachineChecker::Start() {
    // The first pass now, then one every CHECK_SECONDS for as long as the component lives.
    StartRoutine(std::make_unique<engine::time::FunctionRoutine>([this]() -> std::optional<float> {
        CheckIfItsOnCenter();
        return CHECK_SECONDS;
    }));
}

std::vector<MachineChecker*> MachineChecker::FindAll() {
    std::vector<MachineChecker*> found;
    engine::scene::SceneTree* tree = engine::scene::SceneTree::Current();
    if (!tree) return found;
    tree->SceneRoot().Visit([&found](engine::scene::Node& node) {
        if (!node.ActiveSelf() || node.IsDestroying()) return false;
        for (const auto& component : node.Components())
            if (auto* checker = dynamic_cast<MachineChecker*>(component.get()); checker && checker->IsLive())
                found.push_back(checker);
        return true;
    });
    return found;
}

void MachineChecker::CheckIfItsOnCenter() {
    const engine::scene::Vector3 position = engine::scene::WorldPosition(GetNode());
    const std::vector<MachineChecker*> checkers = FindAll();
    if (checkers.size() >= 2) {
        for (MachineChecker* other : checkers)
            if (std::fabs(engine::scene::WorldPosition(other->GetNode()).x) < std::fabs(position.x)) return;
    }
    const bool centred = position.x > -CENTER_HALF_WIDTH && position.x < CENTER_HALF_WIDTH && position.y > 0.0f;
    MyUtil::AnimateLogo(!centred);
}

void MachineChecker::OnDestroy() {
    // A machine cleared while it stood in the middle (help, settings that end the match) must not leave
    // the logo out: the last checker to go brings it back.
    for (MachineChecker* other : FindAll())
        if (other != this) return;
    engine::scene::SceneTree* tree = engine::scene::SceneTree::Current();
    if (tree && tree->FindWithTag("LogoGame"))
        MyUtil::AnimateLogo(true);
    else
        MyUtil::isLogoIn = true;  // the scene is going: the next scene's logo starts in
}

}  // namespace game
