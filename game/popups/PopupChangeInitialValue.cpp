/*
 * Edits the stored starting amount: the field is rewritten after each change so that it holds only
 * grouped digits, and the buttons store the default, leave without storing, or take over what was
 * typed. Config sets sceneChangeValue, which decides whether finishing merely closes the popup or
 * also starts a match. Text flows from OnTextChange into the field, and TypedValue later reads the
 * number back from there. shownText remembers the last accepted text so that an overlong entry can
 * be undone.
 */
#include "game/popups/PopupChangeInitialValue.h"

#include <charconv>

#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "game/core/MyUtil.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/InitialMoney.h"
#include "game/storage/ManagerStorage.h"

namespace game {

namespace {

std::int64_t StoredAmount() {
    // Without a storage manager the default, 10000, stands in for the stored amount.
    return ManagerStorage::Instance ? ManagerStorage::Instance->GetInitialMoney()
                                    : PopupChangeInitialValue::DEFAULT_VALUE;
}

// The length in bytes of the UTF-8 character that starts with `lead` (1 for a stray byte).
std::size_t CharacterLength(unsigned char lead) {
    // The tests run from the highest lead byte down, as a four-byte lead would also pass the lower
    // limits. For example 0xC3 gives 2 and 0xE2 gives 3, while a continuation byte such as 0x80
    // falls through to 1.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::optional<std::int64_t> ReadDigits(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole string has to be one number that fits: "1500" gives 1500, but "12a" stops before
    // the end and an overflow sets ec, so both give none. from_chars accepts a minus sign, hence
    // the check for negatives.
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

void PopupChangeInitialValue::Describe(engine::scene::ComponentType<PopupChangeInitialValue>& type) {
    type.Field("inputInitialValue", &PopupChangeInitialValue::inputInitialValue)
        .Field("textMessage", &PopupChangeInitialValue::textMessage)
        .Field("sceneChangeValue", &PopupChangeInitialValue::sceneChangeValue)
        .Handler("OnTextChange", &PopupChangeInitialValue::OnTextChange)
        .Handler("OnClickDefault", &PopupChangeInitialValue::OnClickDefault)
        .Handler("OnClickClose", &PopupChangeInitialValue::OnClickClose)
        .Handler("OnClickFinish", &PopupChangeInitialValue::OnClickFinish);
}

void PopupChangeInitialValue::Config(bool newSceneChangeValue) {
    sceneChangeValue = newSceneChangeValue;
    if (auto* n = textMessage.Get()) n->SetActive(!sceneChangeValue);
}

void PopupChangeInitialValue::Start() {
    ShowStoredAmount();
    // Ready for typing at once (a phone shows its keyboard for the focused field).
    if (auto* field = inputInitialValue.Get()) field->Focus();
}

void PopupChangeInitialValue::ShowStoredAmount() {
    engine::ui::TextInput* field = inputInitialValue.Get();
    if (!field) return;
    if (auto* hint = field->placeholder.Get()) hint->SetText(MyUtil::FormatTextMoney(StoredAmount()));
    field->SetTextWithoutNotify("");
    // Kept in step with the emptied field, or undoing an overlong entry would bring back text from
    // before the reset.
    shownText.clear();
}

void PopupChangeInitialValue::OnTextChange() {
    engine::ui::TextInput* field = inputInitialValue.Get();
    if (!field) return;
    const std::string typed = field->GetText();
    engine::platform::Log::Write(typed);
    std::string digits;
    for (std::size_t i = 0; i < typed.size();) {
        // Steps by whole characters so that the log shows them complete; the limit keeps a
        // character cut off at the end of the text from running past it.
        std::size_t length = std::min(CharacterLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        std::string letter = typed.substr(i, length);
        bool isDigit = length == 1 && letter[0] >= '0' && letter[0] <= '9';
        engine::platform::Log::Write("letter: " + letter);
        engine::platform::Log::Write(isDigit ? "True" : "False");
        if (isDigit) digits += letter;
        i += length;
    }
    std::string shown;
    if (!digits.empty()) {
        std::size_t first = digits.find_first_not_of('0');
        // Leading zeros do not count towards the limit: "0012" has 4 - 2 = 2 significant digits,
        // and "000" has none but still reads as 0. At most eight significant digits always fit the
        // 64-bit value, so ReadDigits has a result to dereference here.
        std::size_t significant = first == std::string::npos ? 0 : digits.size() - first;
        // Too long an amount cannot be typed: the field keeps what it showed before.
        shown = significant > MAX_DIGITS ? shownText : MyUtil::FormatTextMoney(*ReadDigits(digits));
    }
    shownText = shown;
    // Written without notifying, since a notification would call OnTextChange again. With no
    // digits left the field becomes empty.
    field->SetTextWithoutNotify(shown);
}

std::optional<std::int64_t> PopupChangeInitialValue::TypedValue() const {
    const engine::ui::TextInput* field = inputInitialValue.Get();
    if (!field) return std::nullopt;
    std::string digits = field->GetText();
    // Removes the grouping dots that OnTextChange put in, so "1.500" reads as 1500.
    std::erase(digits, '.');
    return ReadDigits(digits);
}

void PopupChangeInitialValue::OnClickDefault() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // Stored at once, not on finishing: closing the popup afterwards does not bring the old amount
    // back.
    if (ManagerStorage::Instance) ManagerStorage::Instance->SetInitialMoney(DEFAULT_VALUE);
    ShowStoredAmount();
}

void PopupChangeInitialValue::OnClickClose() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
}

void PopupChangeInitialValue::OnClickFinish() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    const engine::ui::TextInput* field = inputInitialValue.Get();
    bool typedSomething = field && !field->GetText().empty();
    std::optional<std::int64_t> value = TypedValue();
    // Text that does not read as an amount (the field lets none through) keeps the popup open.
    if (typedSomething && !value) return;
    // Tests whether there is an amount, not whether it is nonzero: a typed 0 is stored too.
    if (value) {
        engine::platform::Log::Write("NewValue: " + std::to_string(*value));
        if (ManagerStorage::Instance) ManagerStorage::Instance->SetInitialMoney(*value);
    }
    GetNode().Destroy();
    // Nothing typed: the players get the amount the field showed, the stored one.
    if (sceneChangeValue) StartMatch(value ? *value : StoredAmount());
}

void PopupChangeInitialValue::StartMatch(std::int64_t amount) {
    // The callback captures nothing from the popup, so it can still run after OnClickFinish has
    // destroyed the node.
    SaveFailureNotice::After(InitialMoney::Apply(amount), [] {
        if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::Game);
    });
}

}  // namespace game
