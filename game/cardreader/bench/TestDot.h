#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Bench: one touch marker, coloured by its finger id and numbered with it; it fades while no finger
// touches the screen.
class TestDot : public engine::scene::Component {
    MAQ_COMPONENT(TestDot)
public:
    static constexpr float ALPHA_STEP = 0.4f;

    engine::scene::Handle<engine::ui::Image> slicedSprite;
    engine::scene::Handle<engine::ui::Text> textMesh;

    static void Describe(engine::scene::ComponentType<TestDot>& type);

    // Colours the dot for finger ids 0 to 6 (others keep the template's colour) and shows the id.
    void Configure(std::int64_t i);
    // Both the dot and its number lose ALPHA_STEP of alpha, or go to 0 when the dot would not stay above 0.
    void DecreaseAlpha();
    // Both back to alpha 1.
    void RevertAlphaDefault();
};

}  // namespace game
