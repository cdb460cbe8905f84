/*
 * Exercises the keypad from key press to delivered amount. Type presses the buttons of the placed
 * template, the keypad updates its entry and its text, and OK passes the number to the callback
 * set in SetUp, which collects it in delivered. Tests therefore compare three outcomes: the text
 * shown, the amounts delivered and the sounds recorded by the fixture's device. One test works on
 * a second keypad through its fields and handlers, and another taps by screen position.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/ScreenInputValue.h"
#include "tests/game/services/ServicesFixture.h"

using engine::scene::Node;
using game::ScreenInputValue;

namespace {

// The keypad template in a scene, pressed through its own buttons.
class ScreenInputValueTest : public ServicesFixture {
protected:
    void SetUp() override {
        // The base registers the game types and must run before a template containing them is
        // placed.
        ServicesFixture::SetUp();
        screen = &Place("ScreenInputValue");
        keypad = screen->GetComponent<ScreenInputValue>();
        ASSERT_NE(keypad, nullptr);
        keypad->Configure([this](std::int64_t amount) { delivered.push_back(amount); });
        // A keypad clears its entry on its first frame, so that frame has to pass before anything
        // is typed.
        Frame();
    }
    // Presses the keys named by the characters: digits, 'T' for "000", '<' for backspace, 'K' for OK.
    void Type(const std::string& keys) {
        // A digit maps to its own key, so '7' presses "Key7". The assertions leave only this
        // helper when they fail, and the calling test goes on.
        for (char c : keys) {
            std::string name = c == 'T'   ? "Key000"
                               : c == '<' ? "KeyBackspace"
                               : c == 'K' ? "KeyOk"
                                          : "Key" + std::string(1, c);
            Node* key = screen->Find("Keypad/" + name);
            ASSERT_NE(key, nullptr) << name;
            ASSERT_TRUE(key->GetComponent<engine::ui::Button>()->Press()) << name;
        }
    }
    std::string Shown() const { return keypad->textValue->GetText(); }

    Node* screen = nullptr;
    ScreenInputValue* keypad = nullptr;
    std::vector<std::int64_t> delivered;
};

TEST_F(ScreenInputValueTest, TypedDigitsShowGroupedAndOkDeliversTheAmount) {
    struct Case {
        const char* keys;
        const char* shown;
        std::vector<std::int64_t> delivered;
    };
    // An entry holds at most eight digits. OK leaves it in place, so "12KK" delivers 12 twice,
    // while an entry erased back to nothing counts as nothing typed.
    const Case cases[] = {
        {"1234K", "1.234", {1234}},
        {"1TK", "1.000", {1000}},
        {"99999999", "99.999.999", {}},
        {"999999999K", "99.999.999", {99999999}},  // the ninth 9 is ignored
        {"9999999T", "99.999.990", {}},            // only one of the three zeros fits
        {"1234<", "123", {}},
        {"1234<<<<", "", {}},
        {"1234<<<<<", "", {}},  // one more backspace changes nothing
        {"05K", "5", {5}},
        {"0K", "0", {0}},  // a zero amount is delivered like any other
        {"12KK", "12", {12, 12}},
        {"K", "", {}},  // nothing typed: nothing delivered
        {"7<K", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // All cases use the same keypad, and the entry and the displayed text are separate, so
        // both are emptied.
        keypad->value.clear();
        keypad->textValue->SetText("");
        delivered.clear();
        Type(c.keys);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(delivered, c.delivered);
    }
}

TEST_F(ScreenInputValueTest, EveryKeySoundsAndTheTripleZeroSoundsForEachZero) {
    Type("1");
    Type("T");
    Type("<");
    Type("K");
    // The list is exact: five InputNumber entries for the four digits of 1 and 000, then one sound
    // each for backspace and OK.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"InputNumber", "InputNumber", "InputNumber", "InputNumber",
                                                   "InputNumber", "Click2", "Click1"}));
    device.ClearCalls();
    // The entry still holds 100 here (1000 less one digit), so five of these nines fill it to
    // eight digits and the rest are ignored.
    Type("99999999");
    device.ClearCalls();
    Type("9");  // ignored, still heard
    EXPECT_EQ(Effects(), (std::vector<std::string>{"InputNumber"}));
}

TEST_F(ScreenInputValueTest, TheFirstFrameClearsTheEntryAndALongerLimitCannotOverflowTheDisplay) {
    Node& other = Place("ScreenInputValue");
    auto* second = other.GetComponent<ScreenInputValue>();
    second->value = "42";
    second->textValue->SetText("42");
    // With room for 20 characters, the number range becomes the limit: 999999999 fits in a signed
    // 32-bit number, whose maximum is 2147483647, but a tenth 9 would not. The last three of the
    // twelve presses must change nothing.
    second->maxChars = 20;
    Frame();
    EXPECT_EQ(second->value, "");
    EXPECT_EQ(second->textValue->GetText(), "");

    std::vector<std::int64_t> got;
    second->Configure([&got](std::int64_t amount) { got.push_back(amount); });
    for (int i = 0; i < 12; ++i) second->OnClick9();
    // The display reads the digits as a 32-bit number: no digit that would not fit is taken.
    EXPECT_EQ(second->textValue->GetText(), "999.999.999");
    second->OnClickOk();
    EXPECT_EQ(got, (std::vector<std::int64_t>{999999999}));
}

TEST_F(ScreenInputValueTest, TheKeysAreLargeTouchTargetsTappedOnTheScreen) {
    std::vector<Node*> keys;
    screen->Visit([&keys](Node& n) {
        if (n.GetComponent<engine::ui::Button>()) keys.push_back(&n);
        return true;
    });
    // Ten digits, the triple zero, backspace and OK add up to thirteen.
    EXPECT_EQ(keys.size(), 13u);
    for (Node* key : keys) {
        EXPECT_GE(key->size.x, 96.0f) << key->name;
        EXPECT_GE(key->size.y, 96.0f) << key->name;
    }
    // A real tap on the 7 and on OK.
    for (const char* name : {"Keypad/Key7", "Keypad/KeyOk"}) {
        Node* key = screen->Find(name);
        // A key's position is relative to its parent, while Tap wants a layout point, so the
        // keypad's offset is added. Offsets above the keypad and scaling are not counted.
        engine::scene::Vector2 at{key->Parent()->position.x + key->position.x,
                                  key->Parent()->position.y + key->position.y};
        Tap(at);
    }
    EXPECT_EQ(Shown(), "7");
    EXPECT_EQ(delivered, (std::vector<std::int64_t>{7}));
}

}  // namespace
