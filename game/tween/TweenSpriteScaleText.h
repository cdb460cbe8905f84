#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Text.h"
#include "game/tween/TweenBase.h"

namespace game {

// Scales the Text on its node. A text has no drawing scale of its own here, so the node's
// scale is written; such nodes carry the text alone. No component goes below 0 during a run; the
// final value is exact.
class TweenSpriteScaleText : public TweenBase {
    MAQ_COMPONENT(TweenSpriteScaleText)
public:
    using Vector3 = engine::scene::Vector3;

    engine::scene::Node* myTransform = nullptr;
    engine::scene::Handle<engine::ui::Text> myText;
    Vector3 ScaleInitial;
    Vector3 ScaleFinal;
    Vector3 ScaleDelta;

    static void Describe(engine::scene::ComponentType<TweenSpriteScaleText>& type);

    // Stores the curve, values, duration, destroy-on-end and callback (may be empty) and the delta.
    // A run in progress goes on from its start time with the new values.
    void Configure(TweenStatic::TweenType type, Vector3 scaleInitial, Vector3 scaleFinal, float duration, bool destroy,
                   std::function<void()> callback = nullptr);

protected:
    void Bind() override;
    void Apply(float elapsed) override;
    void ApplyFinal() override;

private:
    engine::scene::Node& Label();
};

}  // namespace game
