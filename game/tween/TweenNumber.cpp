/*
 * Formats an eased float and writes it to the Text on the same node. Bind finds the Text and
 * computes the delta on the first frame; after that, Apply and ApplyFinal both go through Show,
 * which formats the value by the current flags.
 */
#include "game/tween/TweenNumber.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/platform/NumberText.h"
#include "game/core/MyUtil.h"

namespace game {

namespace {

// Truncated towards zero; values beyond the 32-bit range saturate and not-a-number gives 0.
std::int32_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    // The bound is 2 to the power 31, which a float holds exactly, while 2147483647 would be
    // rounded. Casting a float outside the integer's range is undefined, hence the checks before
    // the cast.
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The shortest text that reads back as the same float: plain digits for magnitudes from 1e-5 up to
// 1e15, an exponent ("1E+15", "1E-06") beyond.
std::string FloatText(float value) {
    float magnitude = std::fabs(value);
    // Zero and not-a-number need their own tests, as neither passes the range test below. 0.5
    // stays plain, while 0.000002 takes the exponent form.
    bool plain = magnitude == 0.0f || std::isnan(value) || std::isinf(value) ||
                 (magnitude >= 1e-5f && magnitude < 1e15f);
    using engine::platform::NumberText;
    std::string text = NumberText::Float(value, plain ? NumberText::Format::Fixed : NumberText::Format::Scientific);
    for (char& ch : text)
        if (ch == 'e') ch = 'E';
    return text;
}

}  // namespace

void TweenNumber::Describe(engine::scene::ComponentType<TweenNumber>& t) {
    DescribeRun(t);
    t.Field("NumberInitial", &TweenNumber::NumberInitial)
        .Field("NumberFinal", &TweenNumber::NumberFinal)
        .Field("IsInteger", &TweenNumber::IsInteger)
        .Field("IsTime", &TweenNumber::IsTime);
}

void TweenNumber::Configure(TweenStatic::TweenType type, float numberInitial, float numberFinal, float duration,
                            bool isInt, bool isTime, bool destroy, std::function<void()> callback) {
    SetRun(type, duration, destroy, std::move(callback));
    NumberInitial = numberInitial;
    NumberFinal = numberFinal;
    IsInteger = isInt;
    IsTime = isTime;
    // Computed here as well as in Bind, since Configure may be called after the first frame, when
    // Bind has already run. From 100 to 40 the delta is -60.
    NumberDelta = NumberFinal - NumberInitial;
}

std::string TweenNumber::Format(float value) const {
    // IsTime wins when both flags are set. 125.9 is cut to 125 before it becomes a clock text.
    if (IsTime) return MyUtil::ChangeTimeString(Truncate(value));
    if (IsInteger) return std::to_string(Truncate(value));
    return FloatText(value);
}

void TweenNumber::Bind() {
    myTransform = &GetNode();
    NumberDelta = NumberFinal - NumberInitial;
    myText = GetNode().GetComponent<engine::ui::Text>();
}

void TweenNumber::Show(float value) {
    engine::ui::Text* text = myText.Get();
    // A missing Text raises an error at the first write, not in Bind.
    if (!text) throw std::runtime_error("!!! ERRO !!! TweenNumber - Texto inexistente em " + GetNode().Path());
    text->SetText(Format(value));
}

void TweenNumber::Apply(float elapsed) {
    Show(TweenStatic::ChangeFloat(TweenType, elapsed, Duration, NumberInitial, NumberDelta));
}

// Uses NumberFinal itself, not initial plus delta, which could be off by float rounding.
void TweenNumber::ApplyFinal() { Show(NumberFinal); }

}  // namespace game
