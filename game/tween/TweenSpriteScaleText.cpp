/*
 * Scales a node that must carry a Text. Configure or the described fields supply the end values,
 * Bind works out the change and looks up the Text, and Label() turns each write into a checked
 * one: it throws when the Text is missing and otherwise yields the node to scale.
 */
#include "game/tween/TweenSpriteScaleText.h"

#include <algorithm>
#include <stdexcept>

namespace game {

void TweenSpriteScaleText::Describe(engine::scene::ComponentType<TweenSpriteScaleText>& t) {
    DescribeRun(t);
    t.Field("ScaleInitial", &TweenSpriteScaleText::ScaleInitial).Field("ScaleFinal", &TweenSpriteScaleText::ScaleFinal);
}

void TweenSpriteScaleText::Configure(TweenStatic::TweenType type, Vector3 scaleInitial, Vector3 scaleFinal,
                                     float duration, bool destroy, std::function<void()> callback) {
    SetRun(type, duration, destroy, std::move(callback));
    ScaleInitial = scaleInitial;
    ScaleFinal = scaleFinal;
    ScaleDelta = ScaleFinal - ScaleInitial;
}

void TweenSpriteScaleText::Bind() {
    myTransform = &GetNode();
    // Must precede the first Apply, which adds a share of this change to ScaleInitial; from 0.5 to
    // 2 each axis changes by 1.5.
    ScaleDelta = ScaleFinal - ScaleInitial;
    myText = GetNode().GetComponent<engine::ui::Text>();
}

engine::scene::Node& TweenSpriteScaleText::Label() {
    if (!myText)
        throw std::runtime_error("!!! ERRO !!! TweenSpriteScaleText - Texto inexistente em " + GetNode().Path());
    return *myTransform;
}

void TweenSpriteScaleText::Apply(float elapsed) {
    Vector3 value = TweenStatic::ChangeVector(TweenType, elapsed, Duration, ScaleInitial, ScaleDelta);
    Label().scale = {std::max(value.x, 0.0f), std::max(value.y, 0.0f), std::max(value.z, 0.0f)};
}

// Writes ScaleFinal directly, so the run ends on the exact value, free of the rounding in start
// plus change.
void TweenSpriteScaleText::ApplyFinal() { Label().scale = ScaleFinal; }

}  // namespace game
