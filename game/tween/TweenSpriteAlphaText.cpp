/*
 * Fades the Text on a node through its colour's alpha. The end values arrive by Configure or by
 * the described fields, Bind derives their difference and finds the Text, and each write passes
 * through Label(), so a missing Text stops the run with an error naming the node's path.
 */
#include "game/tween/TweenSpriteAlphaText.h"

#include <algorithm>
#include <stdexcept>

namespace game {

void TweenSpriteAlphaText::Describe(engine::scene::ComponentType<TweenSpriteAlphaText>& t) {
    DescribeRun(t);
    t.Field("AlphaInitial", &TweenSpriteAlphaText::AlphaInitial).Field("AlphaFinal", &TweenSpriteAlphaText::AlphaFinal);
}

void TweenSpriteAlphaText::Configure(TweenStatic::TweenType type, float alphaInitial, float alphaFinal, float duration,
                                     bool destroy, std::function<void()> callback) {
    SetRun(type, duration, destroy, std::move(callback));
    AlphaInitial = alphaInitial;
    AlphaFinal = alphaFinal;
    // A fade from 1 to 0.25 stores -0.75; the curves take a start and a change, not an end value.
    AlphaDelta = AlphaFinal - AlphaInitial;
}

void TweenSpriteAlphaText::Bind() {
    myTransform = &GetNode();
    AlphaDelta = AlphaFinal - AlphaInitial;
    myText = GetNode().GetComponent<engine::ui::Text>();
}

engine::ui::Text& TweenSpriteAlphaText::Label() {
    engine::ui::Text* label = myText.Get();
    if (!label)
        throw std::runtime_error("!!! ERRO !!! TweenSpriteAlphaText - Texto inexistente em " + GetNode().Path());
    return *label;
}

void TweenSpriteAlphaText::Apply(float elapsed) {
    float alpha = TweenStatic::ChangeFloat(TweenType, elapsed, Duration, AlphaInitial, AlphaDelta);
    Label().color.a = std::clamp(alpha, 0.0f, 1.0f);
}

// The end value is written as given, without the clamp that Apply uses.
void TweenSpriteAlphaText::ApplyFinal() { Label().color.a = AlphaFinal; }

}  // namespace game
