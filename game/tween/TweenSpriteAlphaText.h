#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/tween/TweenBase.h"

namespace game {

// Fades the Text on its node: its colour keeps red, green and blue and takes the eased
// alpha, held within 0..1 during a run; the final alpha is written as given.
class TweenSpriteAlphaText : public TweenBase {
    MAQ_COMPONENT(TweenSpriteAlphaText)
public:
    engine::scene::Node* myTransform = nullptr;
    engine::scene::Handle<engine::ui::Text> myText;
    float AlphaInitial = 0.0f;
    float AlphaFinal = 0.0f;
    float AlphaDelta = 0.0f;

    static void Describe(engine::scene::ComponentType<TweenSpriteAlphaText>& type);

    // Stores the curve, values, duration, destroy-on-end and callback (may be empty) and the delta.
    // A run in progress goes on from its start time with the new values.
    void Configure(TweenStatic::TweenType type, float alphaInitial, float alphaFinal, float duration, bool destroy,
                   std::function<void()> callback = nullptr);

protected:
    void Bind() override;
    void Apply(float elapsed) override;
    void ApplyFinal() override;

private:
    engine::ui::Text& Label();
};

}  // namespace game
