/*
 * Pins down the shared helpers and constants of MyUtil: money and clock texts, colour tables,
 * player lookup, the card deck, the fixed messages and the logo animation. Most checks are tables
 * of input and expected text, chosen at the points where the format changes. The roster and the
 * logo flag are static, so the tests that use them call Reset first. The logo test also needs a
 * current scene tree, because the logo is found there by its tag.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "engine/ui/Animator.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"

using game::MyUtil;
using game::Player;
using Color = MyUtil::ColorPinType;

namespace {

TEST(MyUtil, MoneyText) {
    // The cases sit on both sides of a separator: 999 has none, 1000 has one, and 100000 must not
    // begin with a dot. The minus sign is not counted as a digit, so -999 stays without a dot.
    // INT64_MIN has no positive counterpart in 64 bits, so simply negating the value would
    // overflow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},          {999, "999"},           {1000, "1.000"},
        {25000, "25.000"}, {1234567, "1.234.567"}, {-2000, "-2.000"},
        {-999, "-999"},    {100000, "100.000"},    {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (auto [money, text] : cases) EXPECT_EQ(MyUtil::FormatTextMoney(money), text) << money;
}

TEST(MyUtil, MoneyTextOfTheKeypadDigits) {
    // Leading zeros are dropped, so "0012" gives "12". A lone "0" stays, but a run of zeros such
    // as "00" becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"}, {"00", ""}, {"000", ""}, {"0012", "12"}, {"12000", "12.000"}, {"99999999", "99.999.999"},
    };
    for (auto [digits, text] : cases) EXPECT_EQ(MyUtil::FormatTextMoney(std::string(digits)), text) << digits;
    // Input that is not made of digits, or is empty, raises an error; callers have to keep such
    // text away or catch it.
    EXPECT_THROW(MyUtil::FormatTextMoney(std::string("12a")), std::invalid_argument);
    EXPECT_THROW(MyUtil::FormatTextMoney(std::string("")), std::invalid_argument);
}

TEST(MyUtil, ClockText) {
    // Minutes are not folded into hours and may need three digits: 6000 seconds are 100 x 60,
    // hence "100:00". For 75 seconds, one minute is taken out and 15 remain.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"}, {9, "00:09"}, {75, "01:15"}, {599, "09:59"}, {600, "10:00"}, {605, "10:05"}, {6000, "100:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(MyUtil::ChangeTimeString(seconds), text) << seconds;
}

TEST(MyUtil, ColourLookups) {
    const struct {
        Color type;
        engine::scene::Color on, off;
    } cases[] = {
        {Color::Red, {0.8863f, 0.3412f, 0.2588f, 1}, {0.4627f, 0.1647f, 0.1216f, 1}},
        {Color::Green, {0.0862f, 0.4902f, 0.2745f, 1}, {0.0431f, 0.247f, 0.1372f, 1}},
        {Color::Blue, {0.1176f, 0.4706f, 0.5765f, 1}, {0.0549f, 0.2314f, 0.2902f, 1}},
        {Color::Purple, {0.5451f, 0.4039f, 0.6431f, 1}, {0.298f, 0.2235f, 0.3569f, 1}},
        {Color::Yellow, {0.5725f, 0.4902f, 0.1255f, 1}, {0.3059f, 0.2588f, 0.0627f, 1}},
        {Color::Grey, {0.4584f, 0.4627f, 0.4588f, 1}, {0.2588f, 0.2431f, 0.2392f, 1}},
    };
    // Compared exactly, without a tolerance, so changing even the last decimal of a table colour
    // fails here.
    for (const auto& c : cases) {
        EXPECT_EQ(MyUtil::GetColorByEnum(c.type), c.on);
        EXPECT_EQ(MyUtil::GetDisabledColorByEnum(c.type), c.off);
    }
    // TOTAL is the count and not a colour, so it must fail just like values below and above the
    // range.
    for (Color impossible : {Color::TOTAL, static_cast<Color>(-1), static_cast<Color>(42)}) {
        for (auto lookup : {&MyUtil::GetColorByEnum, &MyUtil::GetDisabledColorByEnum}) {
            // Caught by hand because the message is checked as well as the type; both lookups
            // share the same text.
            try {
                lookup(impossible);
                ADD_FAILURE() << "no error for " << static_cast<int>(impossible);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "!!! ERRO !!! MyUtil - Tipo da cor inexistente");
            }
        }
    }
}

TEST(MyUtil, PlayerByColourIsTheFirstWithIt) {
    MyUtil::Reset();
    EXPECT_EQ(MyUtil::GetPlayerByColorEnum(Color::Red), nullptr);
    auto make = [](int id, Color c) {
        return std::make_shared<Player>(id, "P" + std::to_string(id), 0, MyUtil::GetColorByEnum(c),
                                        MyUtil::GetDisabledColorByEnum(c), c);
    };
    // Two players share blue on purpose: the lookup goes in roster order and must return the one
    // with id 1.
    MyUtil::players = {make(1, Color::Blue), make(2, Color::Red), make(3, Color::Blue)};
    EXPECT_EQ(MyUtil::GetPlayerByColorEnum(Color::Red), MyUtil::players[1]);
    EXPECT_EQ(MyUtil::GetPlayerByColorEnum(Color::Blue), MyUtil::players[0]);
    EXPECT_EQ(MyUtil::GetPlayerByColorEnum(Color::Grey), nullptr);
    MyUtil::Reset();
    EXPECT_TRUE(MyUtil::players.empty());
    // Reset gives the logo its starting state, in, and turns the card mode off; code that wants
    // cards must set the flag after Reset.
    EXPECT_TRUE(MyUtil::isLogoIn);
    EXPECT_FALSE(MyUtil::playWithCards);
}

TEST(MyUtil, DeckOfTwentyCards) {
    using PayType = game::CardUnexpected::PayType;
    ASSERT_EQ(MyUtil::CARDS.size(), 20u);
    int good = 0, recive = 0, pay = 0, none = 0;
    for (const auto& card : MyUtil::CARDS) {
        // Each bool adds 0 or 1, so these are counts. The three pay types below sum to 8 + 4 + 8 =
        // 20, the whole deck.
        good += card.good;
        recive += card.payType == PayType::recive;
        pay += card.payType == PayType::pay;
        none += card.payType == PayType::none;
        // Holds in both directions: a card without payment has value 0, and a card that pays or
        // receives has a value other than 0.
        EXPECT_EQ(card.value == 0, card.payType == PayType::none) << card.title;
    }
    EXPECT_EQ(good, 10);
    EXPECT_EQ(recive, 8);
    EXPECT_EQ(pay, 4);
    EXPECT_EQ(none, 8);
    const auto& first = MyUtil::CARDS.front();
    EXPECT_EQ(first.title, "Sorte Canina");
    EXPECT_EQ(first.textButton, "RECEBER DO BANCO");
    EXPECT_EQ(first.action, "Receba $ 2.000");
    EXPECT_EQ(first.value, 2000);
    const auto& last = MyUtil::CARDS.back();
    EXPECT_EQ(last.title, "Tanque Vazio");
    EXPECT_EQ(last.message, "A gasolina do seu carro está acabando e você não encontrou nenhum posto por perto!");
    // Spot checks in the middle and near the end notice a card that was moved or inserted, which
    // the counts would miss.
    EXPECT_EQ(MyUtil::CARDS[9].value, 10000);
    EXPECT_EQ(MyUtil::CARDS[18].title, "Emergência Canina");
}

TEST(MyUtil, SharedTextsUseTheNamePlaceholder) {
    for (const std::string* text : {&MyUtil::TEXT_MACHINE_HELP_MESSAGE, &MyUtil::TEXT_MACHINE_HELP_MESSAGE_2,
                                    &MyUtil::TEXT_NO_MONEY, &MyUtil::TEXT_HAS_SAVED_GAME})
        EXPECT_NE(text->find("###############"), std::string::npos) << *text;
    const std::string ending = "título\n\nTente novamente após obter mais fundos.";
    // Takes the tail with the length of the expected ending. A text shorter than that would make
    // the unsigned start position wrap and substr throw.
    EXPECT_EQ(MyUtil::TEXT_NO_MONEY.substr(MyUtil::TEXT_NO_MONEY.size() - ending.size()), ending);
    EXPECT_EQ(MyUtil::GAME_VERSION, "v1.0.3");
}

}  // namespace

namespace {

TEST(MyUtil, LogoMovesOnlyWhenItsStateChanges) {
    using namespace engine::scene;
    MyUtil::Reset();
    SceneTree tree;
    SceneTree::SetCurrent(&tree);
    tree.SetSceneLoader([](SceneTree&, const std::string&) {});
    tree.LoadSceneNow("Game");

    // The flag must follow the animation: if it turned false without a logo to move, a logo added
    // later would be taken as already out.
    MyUtil::AnimateLogo(false);  // no logo in the scene: nothing changes
    EXPECT_TRUE(MyUtil::isLogoIn);

    auto node = std::make_unique<Node>("Logo");
    node->tag = "LogoGame";
    auto& animator = node->AddComponent<engine::ui::Animator>();
    for (const char* name : {"LogoGameEntering", "LogoGameLeaving"})
        animator.clips.push_back({name, "", "", false, {{0.0f}, {0.5f}}});
    // Ownership moves to the tree, but the node stays at the same address, so the animator
    // reference remains usable.
    tree.AddToScene(std::move(node));

    MyUtil::AnimateLogo(true);  // already in
    EXPECT_EQ(animator.CurrentClip(), "");
    MyUtil::AnimateLogo(false);
    EXPECT_EQ(animator.CurrentClip(), "LogoGameLeaving");
    EXPECT_FALSE(MyUtil::isLogoIn);
    MyUtil::AnimateLogo(true);
    // Lets the clip run a little, so that a restart would show as a clip time of 0 below.
    engine::time::Clock::Main().Advance(0.1);
    tree.Step();
    MyUtil::AnimateLogo(true);  // not played again: the clip goes on from where it is
    EXPECT_EQ(animator.CurrentClip(), "LogoGameEntering");
    EXPECT_GT(animator.ClipTime(), 0.0f);
    EXPECT_TRUE(MyUtil::isLogoIn);
    // The tree is a local object; the global pointer has to be cleared before it is destroyed.
    SceneTree::SetCurrent(nullptr);
}

}  // namespace
