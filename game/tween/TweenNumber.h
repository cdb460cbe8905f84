#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/tween/TweenBase.h"

namespace game {

// Counts the number shown by the Text on its node from NumberInitial to NumberFinal. The value is
// written as a clock text ("02:05") when IsTime, else as a whole number when IsInteger (both truncated
// towards zero), else as the shortest decimal text of the float.
class TweenNumber : public TweenBase {
    MAQ_COMPONENT(TweenNumber)
public:
    engine::scene::Node* myTransform = nullptr;
    engine::scene::Handle<engine::ui::Text> myText;
    float NumberInitial = 0.0f;
    float NumberFinal = 0.0f;
    float NumberDelta = 0.0f;
    bool IsInteger = false;
    bool IsTime = false;

    static void Describe(engine::scene::ComponentType<TweenNumber>& type);

    // Stores the curve, values, duration, formatting flags, destroy-on-end and callback (may be empty)
    // and the delta. A run in progress goes on from its start time with the new values.
    void Configure(TweenStatic::TweenType type, float numberInitial, float numberFinal, float duration, bool isInt,
                   bool isTime, bool destroy, std::function<void()> callback = nullptr);

    // The text of a value under the current flags.
    std::string Format(float value) const;

protected:
    void Bind() override;
    void Apply(float elapsed) override;
    void ApplyFinal() override;

private:
    void Show(float value);
};

}  // namespace game
