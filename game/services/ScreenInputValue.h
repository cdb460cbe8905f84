#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Node.h"

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// The numeric keypad on which an amount of money is typed. The display shows the typed digits grouped
// in thousands ("1.234.567"); a digit is added only while the displayed text is shorter than
// `maxChars` (separators included: 10 allows "99.999.999"). OK hands the amount to `callback`.
// The keypad never closes itself; its caller removes it. A caller may name what the amount is for
// (SetSubject): the caption above the display then reads the subject and the amount ("Ana: − $ 15.000").
// While the keypad is on show and on top, the keyboard's top-row digits type, Backspace erases and
// Return is OK.
class ScreenInputValue : public engine::scene::Component {
    MAQ_COMPONENT(ScreenInputValue)
public:
    engine::scene::Handle<engine::ui::Text> textValue;
    // The caption above the display; hidden while there is no subject.
    engine::scene::Handle<engine::ui::Text> textCaption;
    // Any key of the keypad: the keyboard types only while a tap there would reach this keypad.
    engine::scene::Handle<engine::scene::Node> keyProbe;
    std::int32_t maxChars = 10;
    // The typed digits, without separators, exactly as typed (leading zeros kept).
    std::string value;
    std::function<void(std::int64_t)> callback;

    static void Describe(engine::scene::ComponentType<ScreenInputValue>& type);

    void Start() override;

    void Configure(std::function<void(std::int64_t)> newCallback);
    // "Ana: −" makes the caption "Ana: − $ " followed by the typed amount (0 while nothing is typed).
    void SetSubject(std::string newSubject);
    // Keys of a keyboard: the top-row digits, Backspace and Return.
    void Update() override;

    void OnClick0();
    void OnClick1();
    void OnClick2();
    void OnClick3();
    void OnClick4();
    void OnClick5();
    void OnClick6();
    void OnClick7();
    void OnClick8();
    void OnClick9();
    void OnClick000();
    void OnClickBackspace();
    void OnClickOk();

private:
    void OnClickDigit(char digit);
    void ShowValue();
    // On show and on top: a tap at the probe key would reach this keypad, and no text field is typing.
    bool TakesKeys() const;
    std::string subject;
};

}  // namespace game
