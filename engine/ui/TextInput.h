#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// A one-line text field. A tap focuses it; while focused it takes the text typed this frame and the
// backspace key from input::Input::Main(), and Return, a press elsewhere or another field taking the
// focus ends the edit. `textComponent` shows the text and `placeholder` is shown while it is empty.
// `characterLimit` counts user-perceived characters (ui::Graphemes; 0: no limit) and never cuts one, and
// backspace removes the last of them whole; the integer type accepts digits and a leading
// minus sign. Every change runs the `onValueChanged` handlers and listeners; the end of an edit runs
// `onEndEdit`. A field that is hidden or destroyed while focused loses the focus without callbacks.
// While focused, a blinking caret is drawn after the text (Text::showCaret).
class TextInput : public scene::Component, public input::PointerHandler {
    MAQ_COMPONENT(TextInput)
public:
    enum class ContentType { Standard, Integer, TOTAL };
    // The caret blinks with this period (seconds of real time) while the field has the focus.
    static constexpr double CARET_PERIOD = 1.0;
    // One user-perceived character holds at most this many bytes (a base and what extends it).
    static constexpr std::size_t MAX_CHARACTER_BYTES = 64;
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(const std::string&)>;

    std::string text;
    scene::Handle<Text> textComponent;
    scene::Handle<Text> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool interactable = true;
    std::vector<scene::HandlerRef> onValueChanged;
    std::vector<scene::HandlerRef> onEndEdit;

    static void Describe(scene::ComponentType<TextInput>& type);

    ListenerId AddValueChangedListener(Listener listener);
    ListenerId AddEndEditListener(Listener listener);
    bool RemoveListener(ListenerId id);

    // Replaces the text (kept to the content type and the limit); notifies when it changes.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    const std::string& GetText() const { return text; }

    // Adds what the content type and the limit allow of `typed` at the end; notifies once.
    void Type(std::string_view typed);
    // Removes the last user-perceived character.
    void Backspace();

    void Focus();
    // Ends the edit of a focused field: it loses the focus and runs onEndEdit.
    void EndEdit();
    bool IsFocused() const;
    // The focused live field, or null (the script runner types into it; a host shows its keyboard).
    static TextInput* Focused();
    // The field a tap at these screen pixels (y up) would focus, or null: for a page that must open
    // its keyboard from inside the touch handler, before the app has seen the tap.
    static TextInput* At(scene::SceneTree& tree, scene::Vector2 pixels);

    void OnPointerClick(const input::PointerEvent& event) override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Entry {
        ListenerId id;
        bool endEdit;
        Listener call;
    };

    std::string Accept(std::string current, std::string_view typed) const;
    void Changed(std::string value, bool notify);
    void Run(const std::vector<scene::HandlerRef>& handlers, bool endEdit);
    void Show();

    std::vector<Entry> listeners;
    ListenerId nextListenerId = 1;
    double focusTime = 0.0;
};

}  // namespace engine::ui

namespace engine::scene {
template <>
struct EnumNames<ui::TextInput::ContentType> {
    static constexpr const char* const NAMES[] = {"standard", "integer"};
    static constexpr const char* const* names = NAMES;
    static constexpr int count = 2;
};
}  // namespace engine::scene
