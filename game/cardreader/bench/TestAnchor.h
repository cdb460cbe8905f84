#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"
#include "game/services/Anchor.h"

namespace game {

// Bench: keeps the screen awake and, when created, places its node at one of the nine anchor points
// of the screen, computed from the screen's own pixel size.
class TestAnchor : public engine::scene::Component {
    MAQ_COMPONENT(TestAnchor)
public:
    static constexpr int GAME_SCREEN_WIDTH = 720;
    static constexpr int CAMERA_PIXEL_PER_METER = 100;

    Anchor::AnchorType anchorType = Anchor::AnchorType::Center;
    float vistaWidth = 0.0f;
    float vistaHeight = 0.0f;

    static void Describe(engine::scene::ComponentType<TestAnchor>& type);
    // Raises "!!! ERRO !!! Anchor - Tipo de âncora inexistente" for a type outside the nine, leaving the node.
    void Awake() override;
};

}  // namespace game
