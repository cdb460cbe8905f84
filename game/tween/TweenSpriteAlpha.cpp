/*
 * Fades the Image on a node by driving the alpha of its colour and leaving red, green and blue
 * alone. Bind looks the Image up once; Apply and ApplyFinal then reach it through Sprite(), which
 * throws when there is none.
 */
#include "game/tween/TweenSpriteAlpha.h"

#include <algorithm>
#include <stdexcept>

namespace game {

void TweenSpriteAlpha::Describe(engine::scene::ComponentType<TweenSpriteAlpha>& t) {
    DescribeRun(t);
    t.Field("AlphaInitial", &TweenSpriteAlpha::AlphaInitial).Field("AlphaFinal", &TweenSpriteAlpha::AlphaFinal);
}

void TweenSpriteAlpha::Configure(TweenStatic::TweenType type, float alphaInitial, float alphaFinal, float duration,
                                 bool destroy, std::function<void()> callback) {
    SetRun(type, duration, destroy, std::move(callback));
    AlphaInitial = alphaInitial;
    AlphaFinal = alphaFinal;
    AlphaDelta = AlphaFinal - AlphaInitial;
}

void TweenSpriteAlpha::Bind() {
    myTransform = &GetNode();
    // Computed again here because the start and end values can also come through the described
    // fields, without Configure.
    AlphaDelta = AlphaFinal - AlphaInitial;
    mySprite = GetNode().GetComponent<engine::ui::Image>();
}

engine::ui::Image& TweenSpriteAlpha::Sprite() {
    engine::ui::Image* sprite = mySprite.Get();
    if (!sprite) throw std::runtime_error("!!! ERRO !!! TweenSpriteAlpha - Sprite inexistente em " + GetNode().Path());
    return *sprite;
}

void TweenSpriteAlpha::Apply(float elapsed) {
    float alpha = TweenStatic::ChangeFloat(TweenType, elapsed, Duration, AlphaInitial, AlphaDelta);
    // Overshoot is cut to the valid alpha range: BackOut from 0 to 1 reaches about 1.088 half way,
    // written as 1.
    Sprite().color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void TweenSpriteAlpha::ApplyFinal() { Sprite().color.a = AlphaFinal; }

}  // namespace game
