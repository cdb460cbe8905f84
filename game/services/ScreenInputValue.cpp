/*
 * Typed digits are kept as a plain string, and the display is rebuilt from it after each accepted
 * change. Digit buttons all go through OnClickDigit, which checks the length limit and the 32-bit
 * range before it appends. OK parses the whole string as a 64-bit number and hands that to the
 * callback, leaving the string as it was.
 */
#include "game/services/ScreenInputValue.h"

#include <charconv>
#include <system_error>

#include "game/core/MyUtil.h"
#include "game/services/ManagerAudio.h"

namespace game {

namespace {

// Whether the digits still make a number that the grouped display can show (it reads them as a
// signed 32-bit value), so that a keypad given a longer `maxChars` cannot overflow.
bool FitsDisplay(const std::string& digits) {
    std::int32_t number = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // An overflow is reported in `ec`: "2147483647" passes and "2147483648" does not. Comparing
    // `ptr` with the end also refuses text that is only partly a number.
    return ec == std::errc() && ptr == digits.data() + digits.size();
}

}  // namespace

void ScreenInputValue::Describe(engine::scene::ComponentType<ScreenInputValue>& type) {
    type.Field("textValue", &ScreenInputValue::textValue)
        .Field("maxChars", &ScreenInputValue::maxChars)
        .Handler("OnClick0", &ScreenInputValue::OnClick0)
        .Handler("OnClick1", &ScreenInputValue::OnClick1)
        .Handler("OnClick2", &ScreenInputValue::OnClick2)
        .Handler("OnClick3", &ScreenInputValue::OnClick3)
        .Handler("OnClick4", &ScreenInputValue::OnClick4)
        .Handler("OnClick5", &ScreenInputValue::OnClick5)
        .Handler("OnClick6", &ScreenInputValue::OnClick6)
        .Handler("OnClick7", &ScreenInputValue::OnClick7)
        .Handler("OnClick8", &ScreenInputValue::OnClick8)
        .Handler("OnClick9", &ScreenInputValue::OnClick9)
        .Handler("OnClick000", &ScreenInputValue::OnClick000)
        .Handler("OnClickBackspace", &ScreenInputValue::OnClickBackspace)
        .Handler("OnClickOk", &ScreenInputValue::OnClickOk);
}

void ScreenInputValue::Start() {
    value.clear();
    ShowValue();
}

void ScreenInputValue::Configure(std::function<void(std::int64_t)> newCallback) { callback = std::move(newCallback); }

void ScreenInputValue::OnClick0() { OnClickDigit('0'); }
void ScreenInputValue::OnClick1() { OnClickDigit('1'); }
void ScreenInputValue::OnClick2() { OnClickDigit('2'); }
void ScreenInputValue::OnClick3() { OnClickDigit('3'); }
void ScreenInputValue::OnClick4() { OnClickDigit('4'); }
void ScreenInputValue::OnClick5() { OnClickDigit('5'); }
void ScreenInputValue::OnClick6() { OnClickDigit('6'); }
void ScreenInputValue::OnClick7() { OnClickDigit('7'); }
void ScreenInputValue::OnClick8() { OnClickDigit('8'); }
void ScreenInputValue::OnClick9() { OnClickDigit('9'); }

void ScreenInputValue::OnClick000() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::InputNumber);
    // The zeros pass the limits one by one, so some may be refused: with `maxChars` 10,
    // "1.234.567" takes one zero, becomes "12.345.670" and is full.
    for (int i = 0; i < 3; ++i) OnClickDigit('0');
}

void ScreenInputValue::OnClickDigit(char digit) {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::InputNumber);
    engine::ui::Text* text = textValue.Get();
    // Without a text component the length comes from formatting the digits, so the limit still
    // holds.
    std::size_t shown = text ? text->GetText().size() : value.empty() ? 0 : MyUtil::FormatTextMoney(value).size();
    // The early test for `maxChars <= 0` also keeps a negative limit from becoming a huge unsigned
    // number.
    if (maxChars <= 0 || shown >= static_cast<std::size_t>(maxChars)) return;
    if (!FitsDisplay(value + digit)) return;
    value += digit;
    ShowValue();
}

void ScreenInputValue::OnClickBackspace() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click2);
    // Removing a character from an empty string is undefined behaviour, so this stops first.
    if (value.empty()) return;
    value.pop_back();
    ShowValue();
}

void ScreenInputValue::OnClickOk() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // `value` is public and may be set to grouped text; dropping the dots lets "1.234" parse as
    // 1234.
    std::erase(value, '.');
    if (value.empty()) return;
    std::int64_t amount = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), amount);
    // Unless the entire string is a number that fits, the callback is not called.
    if (ec != std::errc() || ptr != value.data() + value.size()) return;
    if (callback) callback(amount);
}

void ScreenInputValue::ShowValue() {
    // With no digits the display is blank, and the formatter is not given an empty string.
    if (engine::ui::Text* text = textValue.Get()) text->SetText(value.empty() ? "" : MyUtil::FormatTextMoney(value));
}

}  // namespace game
