#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/core/MyUtil.h"
#include "game/services/ColorButtonName.h"
#include "game/services/ColorSymbol.h"
#include "game/storage/ManagerStorage.h"
#include "tests/support/AppTestFrame.h"

using engine::scene::Node;
using game::ColorButtonName;
using game::ColorSymbol;
using game::ManagerStorage;
using Colour = game::MyUtil::ColorPinType;

namespace {

// Six different shapes; the ink is the one of higher contrast on the colour (black on the red, the yellow and the
// grey, white on the others); a value outside the six raises.
TEST(ColorSymbolTest, EachColourHasItsOwnShapeAndAContrastingInk) {
    struct Case {
        Colour colour;
        const char* art;
        bool blackInk;
    } cases[] = {{Colour::Red, "symbol_circle", true},     {Colour::Green, "symbol_square", false},
                 {Colour::Blue, "symbol_triangle", false}, {Colour::Purple, "symbol_diamond", false},
                 {Colour::Yellow, "symbol_star", true},    {Colour::Grey, "symbol_cross", true}};
    std::set<std::string> arts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.art);
        EXPECT_EQ(ColorSymbol::ArtFor(c.colour), c.art);
        arts.insert(ColorSymbol::ArtFor(c.colour));
        engine::scene::Color ink = ColorSymbol::InkFor(c.colour);
        EXPECT_EQ(ink.r, c.blackInk ? 0.0f : 1.0f);
        EXPECT_EQ(ink.a, 1.0f);
    }
    EXPECT_EQ(arts.size(), 6u);
    EXPECT_THROW(ColorSymbol::ArtFor(Colour::TOTAL), std::runtime_error);
    EXPECT_THROW(ColorSymbol::InkFor(static_cast<Colour>(-1)), std::runtime_error);
}

// The symbol over a swatch follows a new colour and the setting, in the frame after it changes.
TEST(ColorSymbolTest, TheSymbolFollowsTheColourAndTheSetting) {
    test_support::AppTestFrame app;
    game::RegisterGameTypes();
    auto& settings = engine::platform::Settings::Default();
    settings.SetInt(ManagerStorage::KEY_COLOR_SYMBOLS, 1);
    Node& swatch = app.Tree().SceneRoot().CreateChild("Swatch");
    swatch.size = {112, 112};
    auto& image = swatch.AddComponent<engine::ui::Image>();
    ColorSymbol::Show(swatch, Colour::Green);
    ColorSymbol::Show(swatch, Colour::Blue);  // again: the same child, another shape
    Node* symbol = swatch.Find(ColorSymbol::CHILD_NAME);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(swatch.Children().size(), 1u);
    EXPECT_EQ(symbol->GetComponent<engine::ui::Image>()->sprite, "symbol_triangle");
    EXPECT_FALSE(symbol->GetComponent<engine::ui::Image>()->raycastTarget);
    EXPECT_FLOAT_EQ(symbol->size.x, 112 * ColorSymbol::SIZE_FRACTION);
    EXPECT_TRUE(symbol->ActiveSelf());
    app.Frame();
    settings.SetInt(ManagerStorage::KEY_COLOR_SYMBOLS, 0);
    app.Frame();
    EXPECT_FALSE(symbol->ActiveSelf());
    settings.SetInt(ManagerStorage::KEY_COLOR_SYMBOLS, 1);
    app.Frame();
    EXPECT_TRUE(symbol->ActiveSelf());
    (void)image;
}

// Names up to nine characters show whole; longer ones their first eight and a full stop, never cutting
// a character.
TEST(ColorButtonNameTest, LongNamesShowTheirFirstLetters) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {{"Ana", "Ana"},
                 {"Guilherme", "Guilherme"},
                 {"Maximiliano", "Maximili."},
                 {"Conceição Li", "Conceiçã."},
                 {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                  "abcde",
                  "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                  "abc."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorButtonName::ShortName(c.name), c.shown);
    }
}

}  // namespace
