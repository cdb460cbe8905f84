/*
 * Tests the popup where the starting amount is typed, from single key events to the stored value,
 * the players, the ledger and the saved file. OpenEntry chooses between its two modes: finishing
 * at the end of registration rewrites the match and loads Game, while elsewhere it just stores the
 * amount. RegisteredMatch prepares the state such a change works on, and ExpectMatchStartsWith
 * checks that memory and file agree afterwards. Text goes to the focused field, so a popup must be
 * open before Type is called.
 */
#include <filesystem>

#include "engine/ui/TextInput.h"
#include "game/popups/PopupChangeInitialValue.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/storage/InitialMoney.h"
#include "tests/game/popups/ResultPopupsFixture.h"

using game::MyUtil;
using game::PopupChangeInitialValue;
using TransactionType = game::Transaction::TransactionType;

namespace {

class PopupChangeInitialValueTest : public ResultPopupsFixture {
protected:
    // Config comes before the first frame so the popup starts in the right mode. True lets Finish
    // change the match and open the table; false shows the extra message and leaves the players
    // alone.
    PopupChangeInitialValue& OpenEntry(bool sceneChangeValue) {
        Node* node = game::ManagerPopup::InstantiatePopupCanvas(
            game::ManagerPopup::Instance->templateChangeInitialValue);
        auto* popup = node->GetComponent<PopupChangeInitialValue>();
        popup->Config(sceneChangeValue);
        Frame();
        return *popup;
    }
    // Types as a keyboard does, one character a frame, into the focused field.
    void Type(const std::string& text) {
        // Goes byte by byte, which suits the plain ASCII used here; an accented letter in UTF-8
        // would be split into broken events.
        for (char c : text) {
            engine::input::InputEvent event;
            event.type = engine::input::InputEvent::Type::Text;
            event.text = std::string(1, c);
            engine::input::Input::Main().Push(event);
            Frame();
        }
    }
    static std::string FieldText(const PopupChangeInitialValue& popup) { return popup.inputInitialValue->GetText(); }
    static std::string Hint(const PopupChangeInitialValue& popup) {
        return TextOf(popup.inputInitialValue->placeholder);
    }

    // Registration has ended: three players with the amount of registration, the ledger opened, saved.
    void RegisteredMatch(std::int64_t stored) {
        // The order follows the game: the amount is stored, the players receive it, the ledger is
        // opened and then the whole is saved, so the file holds the old amount that Finish has to
        // replace.
        Storage().SetInitialMoney(stored);
        Roster({stored, stored, stored});
        game::Ledger::Open(stored);
        ASSERT_TRUE(Storage().SaveGame());
    }
    void ExpectMatchStartsWith(std::int64_t amount) {
        EXPECT_EQ(Storage().GetInitialMoney(), amount);
        for (auto& player : MyUtil::players) {
            EXPECT_EQ(player->money, amount);
            auto& list = MyUtil::transactions[static_cast<std::size_t>(player->id)];
            // Exactly one entry: the change must rewrite the opening transaction, as adding a
            // second would leave the old amount in the history.
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].transactionType, TransactionType::InitialMoney);
            EXPECT_EQ(list[0].valuePrice, amount);
        }
        auto saved = Storage().GetSavedGameData();
        ASSERT_TRUE(saved && saved.Value());
        for (auto& model : saved.Value()->players) EXPECT_EQ(model.money, amount);
        // Lists are indexed by player id and slot 0 belongs to no player, so the check starts at
        // 1. An empty list makes at(0) throw, which fails the test.
        for (std::size_t id = 1; id < saved.Value()->transactions.size(); ++id)
            EXPECT_EQ(saved.Value()->transactions[id].at(0).valuePrice, amount);
    }
};

TEST_F(PopupChangeInitialValueTest, TypedDigitsAreGroupedAndTooLongAmountsCannotBeTyped) {
    // The limit is eight digits. From 2147483648 the first eight stay, giving 21.474.836, and
    // later keys are ignored. Letters are dropped, and leading zeros vanish so that 007 becomes 7
    // while a lone 0 remains.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1500", "1.500"},
        {"0", "0"},
        {"000", "0"},
        {"12a3", "123"},
        {"007", "7"},
        {"99999999", "99.999.999"},
        {"999999999", "99.999.999"},
        {"2147483648", "21.474.836"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PopupChangeInitialValue& popup = OpenEntry(true);
        Type(c.typed);
        EXPECT_EQ(FieldText(popup), c.shown);
        popup.GetNode().Destroy();
        Frame();
    }
    // A paste of a long amount at once is refused whole.
    PopupChangeInitialValue& popup = OpenEntry(true);
    Type("12");
    // Hands ten digits over in one go. The field keeps 12 and does not cut the result to
    // 12.345.678, unlike single keys, which are accepted until the limit.
    popup.inputInitialValue->Type("3456789012");
    EXPECT_EQ(FieldText(popup), "12");
}

TEST_F(PopupChangeInitialValueTest, EachChangeIsLogged) {
    PopupChangeInitialValue& popup = OpenEntry(true);
    // Cleared after opening, so the comparison sees the lines of this change alone: the whole
    // input first, then each character with its verdict.
    engine::platform::Log::Clear();
    popup.inputInitialValue->Type("5x");
    auto& lines = engine::platform::Log::Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
              (std::vector<std::string>{"5x", "letter: 5", "True", "letter: x", "False"}));
}

TEST_F(PopupChangeInitialValueTest, FinishingGivesEveryPlayerTheAmountAndOpensTheTable) {
    // An empty field means the stored amount, 15000, while a typed 0 is a real amount and must not
    // be taken for empty.
    const struct {
        const char* typed;
        std::int64_t amount;
    } cases[] = {{"25000", 25000}, {"", 15000}, {"0", 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        scenes.clear();
        RegisteredMatch(15000);
        PopupChangeInitialValue& popup = OpenEntry(true);
        EXPECT_EQ(Hint(popup), "15.000");
        EXPECT_EQ(FieldText(popup), "");
        EXPECT_FALSE(popup.textMessage->ActiveSelf());
        Type(c.typed);
        ASSERT_TRUE(Press(popup.GetNode(), "PopupChangeInitialValue.OnClickFinish"));
        Frame();
        EXPECT_EQ(scenes, std::vector<std::string>{"Game"});
        EXPECT_EQ(Shown<PopupChangeInitialValue>(), nullptr);
        ExpectMatchStartsWith(c.amount);
        if (*c.typed) {
            EXPECT_TRUE(engine::platform::Log::Contains("NewValue: " + std::to_string(c.amount)));
        }
    }
}

TEST_F(PopupChangeInitialValueTest, OutsideTheSceneFinishOnlyStoresAndDefaultStoresTenThousand) {
    Storage().SetInitialMoney(15000);
    Roster({15000, 15000});
    PopupChangeInitialValue& popup = OpenEntry(false);
    EXPECT_TRUE(popup.textMessage->ActiveInHierarchy());
    // Default stores 10000 at once and renews the hint but leaves the popup open; closing
    // afterwards must not put the old 15000 back.
    ASSERT_TRUE(Press(popup.GetNode(), "PopupChangeInitialValue.OnClickDefault"));
    EXPECT_EQ(Storage().GetInitialMoney(), 10000);
    EXPECT_EQ(Hint(popup), "10.000");
    EXPECT_EQ(FieldText(popup), "");
    ASSERT_TRUE(Press(popup.GetNode(), "PopupChangeInitialValue.OnClickClose"));
    Frame();
    EXPECT_EQ(Shown<PopupChangeInitialValue>(), nullptr);
    EXPECT_EQ(Storage().GetInitialMoney(), 10000);

    PopupChangeInitialValue& again = OpenEntry(false);
    Type("7500");
    ASSERT_TRUE(Press(again.GetNode(), "PopupChangeInitialValue.OnClickFinish"));
    Frame();
    EXPECT_EQ(Storage().GetInitialMoney(), 7500);
    // In this mode the new amount is for a later match, so the players keep the money they had.
    EXPECT_EQ(MyUtil::players[0]->money, 15000);
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(Shown<PopupChangeInitialValue>(), nullptr);
}

TEST_F(PopupChangeInitialValueTest, AFailedSaveIsToldBeforeTheTableOpens) {
    RegisteredMatch(10000);
    PopupChangeInitialValue& popup = OpenEntry(true);
    Type("30000");
    // Removing the folder makes the save fail. It is done after typing and before the press, so
    // the attempt made by Finish is the one that meets it.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(Press(popup.GetNode(), "PopupChangeInitialValue.OnClickFinish"));
    Frame();
    auto* notice = Shown<game::PopupMessageTitleOk>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(scenes.empty());
    // The amount has already reached the players in memory although it could not be written, and
    // the table waits until the notice is answered.
    EXPECT_EQ(MyUtil::players[0]->money, 30000);
    ASSERT_TRUE(Press(notice->GetNode(), "PopupMessageTitleOk.OnClickOk"));
    Frame();
    EXPECT_EQ(scenes, std::vector<std::string>{"Game"});
}

TEST_F(PopupChangeInitialValueTest, ANegativeAmountChangesNothing) {
    RegisteredMatch(10000);
    // Refused before anything is touched: neither the stored amount nor the players may change.
    EXPECT_FALSE(game::InitialMoney::Apply(-1));
    EXPECT_EQ(Storage().GetInitialMoney(), 10000);
    EXPECT_EQ(MyUtil::players[0]->money, 10000);
}

}  // namespace
