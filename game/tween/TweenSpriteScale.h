#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Image.h"
#include "game/tween/TweenBase.h"

namespace game {

// Scales the picture (Image) on its node. A picture has no drawing scale of its own here, so the node's
// scale is written; such nodes carry the picture alone. No component goes below 0 during a run; the
// final value is exact.
class TweenSpriteScale : public TweenBase {
    MAQ_COMPONENT(TweenSpriteScale)
public:
    using Vector3 = engine::scene::Vector3;

    engine::scene::Node* myTransform = nullptr;
    engine::scene::Handle<engine::ui::Image> mySprite;
    Vector3 ScaleInitial;
    Vector3 ScaleFinal;
    Vector3 ScaleDelta;

    static void Describe(engine::scene::ComponentType<TweenSpriteScale>& type);

    // Stores the curve, values, duration, destroy-on-end and callback (may be empty) and the delta.
    // A run in progress goes on from its start time with the new values.
    void Configure(TweenStatic::TweenType type, Vector3 scaleInitial, Vector3 scaleFinal, float duration, bool destroy,
                   std::function<void()> callback = nullptr);

protected:
    void Bind() override;
    void Apply(float elapsed) override;
    void ApplyFinal() override;

private:
    engine::scene::Node& Sprite();
};

}  // namespace game
