/*
 * Edits one line of UTF-8 text and mirrors it into a label and a placeholder. SetText,
 * SetTextWithoutNotify and Type filter their input through Accept, then meet Backspace in Changed,
 * which stores the value, refreshes the labels and notifies. A single handle shared by all fields
 * holds the focus, so focusing one field ends the edit of another. Update runs the input of the
 * frame through the same methods and also picks up direct writes to `text`, which reach the labels
 * without filtering or callbacks.
 */
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/HitTest.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"
#include "engine/ui/Graphemes.h"

namespace engine::ui {

namespace {

// One slot for the whole program, which is what limits the focus to one field at a time.
scene::Handle<TextInput> focused;

// Length of the UTF-8 sequence starting with `lead`, or 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass the end of
    // Unicode, so both give 0.
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

void TextInput::Describe(scene::ComponentType<TextInput>& type) {
    type.Field("text", &TextInput::text)
        .Field("textComponent", &TextInput::textComponent)
        .Field("placeholder", &TextInput::placeholder)
        .Field("characterLimit", &TextInput::characterLimit)
        .Field("contentType", &TextInput::contentType)
        .Field("interactable", &TextInput::interactable)
        .Field("onValueChanged", &TextInput::onValueChanged)
        .Field("onEndEdit", &TextInput::onEndEdit);
}

TextInput::ListenerId TextInput::AddValueChangedListener(Listener listener) {
    // Both kinds of listener draw ids from one counter, so RemoveListener needs no kind.
    listeners.push_back({nextListenerId, false, std::move(listener)});
    return nextListenerId++;
}

TextInput::ListenerId TextInput::AddEndEditListener(Listener listener) {
    listeners.push_back({nextListenerId, true, std::move(listener)});
    return nextListenerId++;
}

bool TextInput::RemoveListener(ListenerId id) {
    return std::erase_if(listeners, [id](const Entry& e) { return e.id == id; }) > 0;
}

// Returns `current` with the acceptable part of `typed` added, and leaves the field itself
// untouched.
std::string TextInput::Accept(std::string current, std::string_view typed) const {
    const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0;
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(typed[i]));
        // The length is checked first, so a sequence cut off at the end is never read past it. A
        // lead byte followed by "a" loses only the lead, and the "a" is kept.
        bool whole = length > 0 && i + length <= typed.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
        if (!whole) {  // not UTF-8: skip the byte
            ++i;
            continue;
        }
        std::string_view character = typed.substr(i, length);
        i += length;
        unsigned char c = static_cast<unsigned char>(character[0]);
        if (length == 1 && (c < 0x20 || c == 0x7F)) continue;  // one line: no control characters
        if (contentType == ContentType::Integer) {
            bool digit = c >= '0' && c <= '9';
            // The sign is tested against what was accepted so far: "-5" stays whole, while "5-3"
            // becomes "53".
            bool sign = c == '-' && current.empty();
            if (length != 1 || !(digit || sign)) continue;
        }
        if (limit > 0) {
            // The limit counts user-perceived characters: what joins the last one is taken while that
            // one stays whole and of a sane length, and typing stops before a character beyond it.
            std::string candidate = current + std::string(character);
            // LastStart gives the byte where the last character begins, so the difference is its
            // length. An overlong one drops just this piece and the loop goes on, while passing
            // the limit stops it: "abcd" with a limit of 3 gives "abc".
            if (candidate.size() - Graphemes::LastStart(candidate) > MAX_CHARACTER_BYTES) continue;
            if (Graphemes::Count(candidate) > limit) break;
            current = std::move(candidate);
            continue;
        }
        current += character;
    }
    return current;
}

void TextInput::SetText(std::string_view value) { Changed(Accept("", value), true); }
void TextInput::SetTextWithoutNotify(std::string_view value) { Changed(Accept("", value), false); }
void TextInput::Type(std::string_view typed) { Changed(Accept(text, typed), true); }

void TextInput::Backspace() {
    if (text.empty()) return;
    Changed(text.substr(0, Graphemes::LastStart(text)), true);
}

void TextInput::Changed(std::string value, bool notify) {
    // Also ends the recursion when a handler sets the value the field already has.
    if (value == text) return;
    text = std::move(value);
    // The text and the labels are up to date before any callback runs, so a handler reads the new
    // state.
    Show();
    if (notify) Run(onValueChanged, false);
}

void TextInput::Run(const std::vector<scene::HandlerRef>& handlers, bool endEdit) {
    for (auto& handler : handlers) handler.Invoke(GetNode());
    // Listeners may add or remove others while they run, so the pass walks a list of ids. One
    // removed meanwhile is skipped, and one added by a listener waits for the next pass.
    std::vector<ListenerId> ids;
    for (auto& e : listeners)
        if (e.endEdit == endEdit) ids.push_back(e.id);
    std::string value = text;  // the same value for every listener, whatever they do
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Entry& e) { return e.id == id; });
        if (it == listeners.end()) continue;
        // Copied because a listener that removes itself would otherwise destroy the function being
        // run.
        Listener call = it->call;
        if (call) call(value);
    }
}

void TextInput::Focus() {
    if (!IsLive() || !interactable || IsFocused()) return;
    // The other field's onEndEdit callbacks run here, before this field holds the focus.
    if (TextInput* other = Focused()) other->EndEdit();
    focused = this;
    focusTime = time::Clock::Main().UnscaledTime();
    Show();
}

void TextInput::EndEdit() {
    if (!IsFocused()) return;
    // Released before the callbacks, so they see an unfocused field and a nested EndEdit returns
    // at once.
    focused.Reset();
    Show();
    Run(onEndEdit, true);
}

bool TextInput::IsFocused() const { return focused.Get() == this; }

TextInput* TextInput::Focused() {
    TextInput* field = focused.Get();
    return field && field->IsLive() ? field : nullptr;
}

TextInput* TextInput::At(scene::SceneTree& tree, scene::Vector2 pixels) {
    // Picking works in layout units, so the screen pixels are converted first.
    auto* node = input::HitTest::Pick(tree, input::Input::Main().PixelsToLayout(pixels));
    auto* field = dynamic_cast<TextInput*>(input::PointerDispatch::HandlerFor(node));
    return field && field->interactable ? field : nullptr;
}

void TextInput::OnPointerClick(const input::PointerEvent&) { Focus(); }
void TextInput::OnDeselect() { EndEdit(); }

void TextInput::OnEnable() { Show(); }

void TextInput::OnDisable() {
    // Resets the handle directly, because EndEdit would run the onEndEdit callbacks.
    if (IsFocused()) focused.Reset();
    if (Text* label = textComponent.Get()) label->showCaret = false;
}

void TextInput::Update() {
    Show();  // follows plain writes of `text`
    if (!IsFocused()) return;
    auto& input = input::Input::Main();
    // Typed text goes in before Return is looked at, so what arrives in the same frame is part of
    // the value that onEndEdit reports.
    if (!input.TypedText().empty()) Type(input.TypedText());
    if (input.BackspacePressed()) Backspace();
    if (input.GetKeyDown(input::Key::Return)) EndEdit();
}

void TextInput::Show() {
    if (Text* label = textComponent.Get()) {
        if (label->GetText() != text) label->SetText(text);
        // Blinks from the moment of the focus: shown for the first half of every period.
        bool caret = false;
        if (IsFocused()) {
            double since = time::Clock::Main().UnscaledTime() - focusTime;
            // With a period of 1 second, 2.3 seconds after the focus leaves 0.3 and shows the
            // caret, while 2.7 leaves 0.7 and hides it.
            caret = std::fmod(since, CARET_PERIOD) < CARET_PERIOD * 0.5;
        }
        label->showCaret = caret;
    }
    // Show runs on every Update, so SetEnabled is called only when the state really has to flip.
    if (Text* hint = placeholder.Get(); hint && hint->enabled != text.empty()) hint->SetEnabled(text.empty());
}

}  // namespace engine::ui
