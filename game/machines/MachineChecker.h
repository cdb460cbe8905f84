#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// Sits on a machine display and, every CHECK_SECONDS of game time from its first frame, moves the
// game logo out while its machine stands in the middle of the screen and back in when it does not.
// With several checkers in the scene the one nearest the vertical centre line decides (tied ones all
// act). When the last checker goes, the logo comes back.
class MachineChecker : public engine::scene::Component {
    MAQ_COMPONENT(MachineChecker)
public:
    static constexpr float CHECK_SECONDS = 0.3f;
    // Centred: world x strictly inside (-CENTER_HALF_WIDTH, CENTER_HALF_WIDTH) and world y above 0.
    static constexpr float CENTER_HALF_WIDTH = 5.0f;

    static void Describe(engine::scene::ComponentType<MachineChecker>& type);

    void Start() override;
    void OnDestroy() override;

    // One pass of the check.
    void CheckIfItsOnCenter();

    // The live checkers of the current scene.
    static std::vector<MachineChecker*> FindAll();
};

}  // namespace game
