/*
 * Drives a text field through typing, focus, caret and hit-testing. The fixture keeps one field in
 * a scene tree and records what its two listeners report. Taps, text and keys are queued as
 * events, pass through the pointer dispatch and then take effect with a step of the tree, while
 * the content cases skip that path and call the typing methods directly. The frames run on the
 * process-wide Input::Main(), so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiTypes.h"

using namespace engine::scene;
using namespace engine::input;
using engine::ui::Text;
using engine::ui::TextInput;

namespace {

class TextInputTest : public ::testing::Test {
protected:
    // RegisterUiTypes runs again for every test of this fixture, so it has to tolerate repeated
    // calls. The listeners go on `field` alone: what another field does is not recorded in changes
    // or ends.
    void SetUp() override {
        engine::ui::RegisterUiTypes();
        Input::Main().Reset();
        dispatch.Reset();
        field = &MakeField("InputName", {0, 0});
        field->AddValueChangedListener([this](const std::string& v) { changes.push_back(v); });
        field->AddEndEditListener([this](const std::string& v) { ends.push_back(v); });
    }
    void TearDown() override { Input::Main().Reset(); }
    // The node is centred on `at`, so a field at {0, 300} covers x -250..250 and y 250..350; the
    // taps in the tests rely on these bounds.
    TextInput& MakeField(const std::string& name, Vector2 at) {
        Node& node = tree.SceneRoot().CreateChild(name);
        node.position = {at.x, at.y, 0};
        node.size = {500, 100};
        Node& label = node.CreateChild("Text");
        Node& hint = node.CreateChild("Placeholder");
        auto& hintText = hint.AddComponent<Text>();
        hintText.SetText("Nome");
        auto& input = node.AddComponent<TextInput>();
        input.textComponent = &label.AddComponent<Text>();
        input.placeholder = &hintText;
        return input;
    }
    // One frame with these events, as the host delivers them.
    void Frame(std::vector<InputEvent> events = {}) {
        auto& input = Input::Main();
        // Events are queued before BeginFrame so that they belong to this frame, and the dispatch
        // handles them before the tree steps. Texts passed together share one frame, which is why
        // two pieces can lead to a single change report.
        for (auto& e : events) input.Push(e);
        input.BeginFrame();
        dispatch.Process(tree, input);
        tree.Step();
        input.EndFrame();
    }
    // Layout positions count from the screen centre and events carry pixels, so half of a 720 x
    // 1280 screen is added: {0, 300} becomes {360, 940}. Down and up share a frame, so one Frame
    // is a whole tap.
    static std::vector<InputEvent> Tap(Vector2 layout) {
        Vector2 px{layout.x + 360, layout.y + 640};
        return {{InputEvent::Type::FingerDown, 1, px}, {InputEvent::Type::FingerUp, 1, px}};
    }
    // Key::Escape only fills the slot before the text, since the initialiser goes by position.
    static InputEvent Typed(std::string text) { return {InputEvent::Type::Text, 0, {}, Key::Escape, std::move(text)}; }
    static InputEvent KeyDown(Key key) { return {InputEvent::Type::KeyDown, 0, {}, key}; }
    std::string Shown() const { return field->textComponent->GetText(); }
    bool HintShown() const { return field->placeholder->enabled; }

    SceneTree tree;
    PointerDispatch dispatch;
    TextInput* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(TextInputTest, TypingKeepsToTheLimitAndTheContentType) {
    struct Case {
        const char* what;
        TextInput::ContentType type;
        int limit;
        std::vector<std::string> typed;  // "\b" = backspace
        std::string expected;
    };
    using CT = TextInput::ContentType;
    // A literal is split where B follows a hex escape, because B is a hex digit and would be read
    // as part of it. In the family case A, the joined people and B make three characters, so C
    // falls away. In the case joined at the limit, A and the first emoji already make two; the
    // joiner and the next emoji extend the second and are accepted, but C is not.
    const std::vector<Case> cases = {
        {"plain", CT::Standard, 0, {"Ana ", "Maria"}, "Ana Maria"},
        {"accents count as one character", CT::Standard, 5, {"João", "Zé"}, "JoãoZ"},
        {"limit reached mid-word", CT::Standard, 3, {"Beatriz"}, "Bea"},
        {"backspace removes one character", CT::Standard, 0, {"Zé", "\b"}, "Z"},
        {"backspace on empty", CT::Standard, 0, {"\b", "\b", "a"}, "a"},
        {"backspace then type again at the limit", CT::Standard, 2, {"ab", "c", "\b", "d"}, "ad"},
        {"control characters dropped", CT::Standard, 0, {"a\tb\nc"}, "abc"},
        {"broken UTF-8 dropped", CT::Standard, 0, {"a\xC3", "b\xFF"}, "ab"},
        // The limit counts what a reader sees as one character and never cuts one.
        {"a family emoji is one character",
         CT::Standard,
         3,
         {"A\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
          "BC"},
         "A\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
         "B"},
        {"the cut stops before a sequence, no joiner left",
         CT::Standard,
         2,
         {"AB\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"},
         "AB"},
        {"a joined part typed later still joins at the limit",
         CT::Standard,
         2,
         {"A\xF0\x9F\x91\xA8", "\xE2\x80\x8D", "\xF0\x9F\x91\xA9", "C"},
         "A\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"},
        {"combining accent and skin tone stay with their base",
         CT::Standard,
         2,
         {"e\xCC\x81\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx"},
         "e\xCC\x81\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
        {"a flag is two indicators",
         CT::Standard,
         2,
         {"\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7\xF0\x9F\x87\xB5\xF0\x9F\x87\xB9!"},
         "\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7\xF0\x9F\x87\xB5\xF0\x9F\x87\xB9"},
        {"CJK characters count one each",
         CT::Standard,
         2,
         {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"},
         "\xE4\xB8\xAD\xE6\x96\x87"},
        {"backspace removes a whole sequence",
         CT::Standard,
         0,
         {"A\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "\b"},
         "A"},
        {"endless combining marks are bounded",
         CT::Standard,
         12,
         {"a" +
          [] {
              std::string marks;
              for (int i = 0; i < 200; ++i) marks += "\xCC\x81";
              return marks;
          }()},
         "a" +
             [] {
                 // The letter takes 1 byte and each mark 2, so this many marks still fit in one
                 // character. The rest are dropped rather than starting new characters, which the
                 // limit of 12 would have let in.
                 std::string marks;
                 for (std::size_t i = 0; i < (TextInput::MAX_CHARACTER_BYTES - 1) / 2; ++i) marks += "\xCC\x81";
                 return marks;
             }()},
        {"integer keeps digits", CT::Integer, 0, {"1a2.3", "4 5"}, "12345"},
        {"integer minus only first", CT::Integer, 0, {"-1-2"}, "-12"},
        {"integer minus after backspace to empty", CT::Integer, 0, {"7", "\b", "-", "5"}, "-5"},
        {"integer with a limit", CT::Integer, 4, {"123456"}, "1234"},
    };
    for (auto& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // One field serves all cases, so each begins by clearing it. Type and Backspace work here
        // without focus or a frame.
        field->SetText("");
        for (auto& t : c.typed) {
            if (t == "\b")
                field->Backspace();
            else
                field->Type(t);
        }
        EXPECT_EQ(field->GetText(), c.expected) << c.what;
    }
    // Text set from code keeps to the same rules.
    field->SetText("98-7x6");
    // The last case's settings, Integer and a limit of 4, still apply: the minus is not first and
    // x is no digit, which leaves exactly four digits.
    EXPECT_EQ(field->GetText(), "9876");
}

TEST_F(TextInputTest, TapFocusesThenTypedTextAndBackspaceArriveUntilReturn) {
    Frame();
    EXPECT_TRUE(HintShown());
    Frame({Typed("x")});  // not focused: ignored
    EXPECT_EQ(field->GetText(), "");

    Frame(Tap({0, 0}));
    EXPECT_EQ(TextInput::Focused(), field);
    Frame({Typed("Lu"), Typed("iz")});
    EXPECT_EQ(Shown(), "Luiz");
    EXPECT_FALSE(HintShown());
    Frame({KeyDown(Key::Backspace)});
    Frame({Typed("s")});
    EXPECT_EQ(changes, (std::vector<std::string>{"Luiz", "Lui", "Luis"}));  // once per frame's typing
    Frame({KeyDown(Key::Return)});
    EXPECT_EQ(TextInput::Focused(), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"Luis"}));
    Frame({Typed("!")});
    EXPECT_EQ(field->GetText(), "Luis");

    field->SetTextWithoutNotify("");
    // The hint returns without a frame in between, and the silent change adds no fourth entry.
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(changes.size(), 3u);
}

// The label shows a caret while the field has the focus, blinking from the moment of the focus.
TEST_F(TextInputTest, TheCaretShowsWhileFocusedAndBlinks) {
    Text& label = *field->textComponent.Get();
    auto pass = [](double seconds) {  // the clock takes steps of at most 0.1 s
        for (long i = 0; i < std::lround(seconds / 0.05); ++i) engine::time::Clock::Main().Advance(0.05);
    };
    Frame();
    EXPECT_FALSE(label.showCaret);
    Frame(Tap({0, 0}));
    EXPECT_TRUE(label.showCaret) << "shown at once";
    // The waits of 0.6 and 0.5 add up to 1.1 periods: the first ends shortly after the caret goes
    // dark, the second shortly after the next period begins. Checking away from the switching
    // points leaves room for the rounding to whole steps in pass.
    pass(TextInput::CARET_PERIOD * 0.6);
    Frame();
    EXPECT_FALSE(label.showCaret) << "second half of the period";
    pass(TextInput::CARET_PERIOD * 0.5);
    Frame();
    EXPECT_TRUE(label.showCaret);
    Frame({KeyDown(Key::Return)});
    EXPECT_FALSE(label.showCaret) << "gone with the focus";
    Frame(Tap({0, 0}));
    EXPECT_TRUE(label.showCaret);
    field->GetNode().SetActive(false);
    EXPECT_FALSE(label.showCaret) << "hidden while focused";
}

TEST_F(TextInputTest, FocusMovesAndEndsWithAPressElsewhereOrWhenHidden) {
    TextInput& other = MakeField("InputValue", {0, 300});
    Frame(Tap({0, 0}));
    Frame(Tap({0, 300}));  // the other field takes the focus: this edit ends
    EXPECT_EQ(TextInput::Focused(), &other);
    // The edit ends with the current text even though nothing was typed, hence one empty string.
    EXPECT_EQ(ends, (std::vector<std::string>{""}));
    Frame(Tap({0, 0}));
    Frame(Tap({0, -400}));  // a press on nothing
    EXPECT_EQ(TextInput::Focused(), nullptr);
    EXPECT_EQ(ends.size(), 2u);

    Frame(Tap({0, 0}));
    field->GetNode().SetActive(false);  // hidden while focused: no callbacks
    EXPECT_EQ(TextInput::Focused(), nullptr);
    EXPECT_EQ(ends.size(), 2u);
    field->GetNode().SetActive(true);
    field->interactable = false;
    Frame(Tap({0, 0}));
    EXPECT_EQ(TextInput::Focused(), nullptr);

    field->interactable = true;
    Frame(Tap({0, 0}));
    // Text that comes after the node is destroyed must find no focus. The field pointer is not
    // used from here on.
    field->GetNode().Destroy();
    Frame({Typed("late")});
    EXPECT_EQ(TextInput::Focused(), nullptr);
}

// What a page asks from inside its touch handler, before the app has seen the tap: the field that
// tap will focus, through its label, never through something drawn over it.
TEST_F(TextInputTest, AtFindsTheFieldATapWouldFocus) {
    TextInput& locked = MakeField("Locked", {0, 300});
    locked.interactable = false;
    MakeField("Covered", {0, -300});
    // The cover spans y -400..-200 and so hides all of Covered, which spans -350..-250. It holds
    // no text field, yet it still stops the search from reaching the one below.
    Node& cover = tree.SceneRoot().CreateChild("Cover");  // later, so drawn above
    cover.position = {0, -300, 0};
    cover.size = {600, 200};
    cover.AddComponent<engine::ui::Shape>();
    Frame();
    auto pixels = [](Vector2 layout) { return Vector2{layout.x + 360, layout.y + 640}; };
    EXPECT_EQ(TextInput::At(tree, pixels({0, 0})), field);
    EXPECT_EQ(TextInput::At(tree, pixels({240, 40})), field);    // near the corner, over the label
    EXPECT_EQ(TextInput::At(tree, pixels({0, 150})), nullptr);   // between the fields
    EXPECT_EQ(TextInput::At(tree, pixels({0, 300})), nullptr);   // not interactable
    EXPECT_EQ(TextInput::At(tree, pixels({0, -300})), nullptr);  // under the cover
    field->GetNode().SetActive(false);
    EXPECT_EQ(TextInput::At(tree, pixels({0, 0})), nullptr);
}

}  // namespace
