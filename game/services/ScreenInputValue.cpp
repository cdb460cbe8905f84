/*
 * Builds an amount digit by digit from taps or keyboard keys and hands it to a callback. Both
 * inputs end in the same OnClick methods, so sounds and limits are the same for them. The digits
 * live in `value`; ShowValue derives the display and the caption from it and must follow each
 * change, because OnClickDigit measures its length limit on the displayed text. Configure and
 * SetSubject may be called before Start, which resets only the digits.
 */
#include "game/services/ScreenInputValue.h"

#include <charconv>
#include <system_error>

#include "engine/input/HitTest.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/TextInput.h"
#include "game/core/MyUtil.h"
#include "game/services/ManagerAudio.h"

namespace game {

namespace {

// Whether the digits still make a number that the grouped display can show (it reads them as a
// signed 32-bit value), so that a keypad given a longer `maxChars` cannot overflow.
bool FitsDisplay(const std::string& digits) {
    // 2147483647 passes, while 2147483648 gives an out-of-range error. The pointer test also
    // demands that the whole string was read, and an empty string fails.
    std::int32_t number = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return ec == std::errc() && ptr == digits.data() + digits.size();
}

}  // namespace

// The strings are the names by which fields and handlers are registered, so they must change
// together with whatever refers to them.
void ScreenInputValue::Describe(engine::scene::ComponentType<ScreenInputValue>& type) {
    type.Field("textValue", &ScreenInputValue::textValue)
        .Field("textCaption", &ScreenInputValue::textCaption)
        .Field("keyProbe", &ScreenInputValue::keyProbe)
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

// With an empty function OK still clicks, but delivers nothing.
void ScreenInputValue::Configure(std::function<void(std::int64_t)> newCallback) { callback = std::move(newCallback); }

void ScreenInputValue::SetSubject(std::string newSubject) {
    subject = std::move(newSubject);
    ShowValue();
}

// Keys are refused while a text field has the focus, so that a digit meant for the field is not
// typed here too. The rest imitates a tap at the centre of the probe key.
bool ScreenInputValue::TakesKeys() const {
    const engine::scene::Node* probe = keyProbe.Get();
    engine::scene::SceneTree* tree = engine::scene::SceneTree::Current();
    if (!probe || !tree || !probe->ActiveInHierarchy() || engine::ui::TextInput::Focused()) return false;
    const engine::scene::Vector2 centre = engine::scene::WorldTransform(*probe).Apply({0.0f, 0.0f});
    if (!tree->FrameContains(centre)) return false;  // a keypad parked beside the screen, or sliding away
    const engine::scene::Node* hit = engine::input::HitTest::Pick(*tree, centre);
    // The node hit may be a key or something inside it, so the search climbs through its parents
    // until it meets the keypad's own node. A popup lying over the probe key leads to another
    // branch and ends in false.
    for (; hit; hit = hit->Parent())
        if (hit == &GetNode()) return true;
    return false;
}

void ScreenInputValue::Update() {
    auto& input = engine::input::Input::Main();
    using engine::input::Key;
    // The cheap key test comes first, so the hit test runs only in frames where a relevant key
    // went down.
    bool any = input.GetKeyDown(Key::Backspace) || input.GetKeyDown(Key::Return);
    for (int d = 0; d <= 9 && !any; ++d) any = input.GetKeyDown(static_cast<Key>(static_cast<int>(Key::Digit0) + d));
    if (!any || !TakesKeys()) return;
    // Keys that go down in the same frame are taken in a fixed order: 5 and 2 together type "25".
    // Return comes last, so the amount includes that frame's digits. The key codes of the ten
    // digits must be consecutive for the cast to work.
    for (int d = 0; d <= 9; ++d)
        if (input.GetKeyDown(static_cast<Key>(static_cast<int>(Key::Digit0) + d)))
            OnClickDigit(static_cast<char>('0' + d));
    if (input.GetKeyDown(Key::Backspace)) OnClickBackspace();
    if (input.GetKeyDown(Key::Return)) OnClickOk();
}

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
    // Each zero passes the limits by itself, so fewer than three may be added: with maxChars 10,
    // "1.234.567" takes one and becomes "12.345.670", which is full.
    for (int i = 0; i < 3; ++i) OnClickDigit('0');
}

void ScreenInputValue::OnClickDigit(char digit) {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::InputNumber);
    engine::ui::Text* text = textValue.Get();
    // Without a display the length is worked out from the formatted digits, so the same limit
    // applies.
    std::size_t shown = text ? text->GetText().size() : value.empty() ? 0 : MyUtil::FormatTextMoney(value).size();
    // The sign is tested before the cast, since a negative maxChars would turn into a huge
    // unsigned limit.
    if (maxChars <= 0 || shown >= static_cast<std::size_t>(maxChars)) return;
    if (!FitsDisplay(value + digit)) return;
    value += digit;
    ShowValue();
}

void ScreenInputValue::OnClickBackspace() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click2);
    if (value.empty()) return;
    value.pop_back();
    ShowValue();
}

void ScreenInputValue::OnClickOk() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // `value` is public and may have been set with separators; "15.000" becomes 15000 here.
    std::erase(value, '.');
    if (value.empty()) return;
    std::int64_t amount = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), amount);
    if (ec != std::errc() || ptr != value.data() + value.size()) return;
    // Typed zeros count as an amount, so "000" delivers 0, whereas an empty display delivers
    // nothing. The digits stay in place afterwards, and a second OK delivers the same amount again
    // unless they change.
    if (callback) callback(amount);
}

void ScreenInputValue::ShowValue() {
    // An empty value stays blank instead of being formatted; only the caption puts a 0 in its
    // place.
    const std::string shown = value.empty() ? "" : MyUtil::FormatTextMoney(value);
    if (engine::ui::Text* text = textValue.Get()) text->SetText(shown);
    if (engine::ui::Text* caption = textCaption.Get()) {
        caption->GetNode().SetActive(!subject.empty());
        caption->SetText(subject.empty() ? "" : subject + " $ " + (shown.empty() ? "0" : shown));
    }
}

}  // namespace game
