/*
 * Checks the two popups that list players by balance, the one shown during a match and the one at
 * its end. Both are opened on a roster made by the fixture, and both sort that shared roster in
 * place, so the expected names and colours are read from it after opening. A common set of
 * pointers to the row lists lets the same checks run on either popup.
 */
#include <algorithm>
#include <set>

#include "game/popups/PopupGameOver.h"
#include "game/popups/PopupPlayerBalances.h"
#include "tests/game/popups/ResultPopupsFixture.h"

using game::MyUtil;
using game::PopupGameOver;
using game::PopupPlayerBalances;

namespace {

class RankingPopupsTest : public ResultPopupsFixture {
protected:
    // Points into the lists of a live popup, so it must not be used once that popup has been
    // destroyed.
    struct Rows {
        PopupPlayerBalances::ImageList* colors;
        PopupPlayerBalances::TextList* names;
        PopupPlayerBalances::TextList* balances;
        PopupPlayerBalances::NodeList* rows;
    };
    // Opens one of the two ranking popups and gives its rows.
    Rows OpenRanking(bool gameOver) {
        if (gameOver) {
            auto& p = Open<PopupGameOver>(game::ManagerPopup::Instance->TemplatePopupGameOver);
            // Set for the game over popup only, for the winner fields that the other popup does
            // not have.
            over = &p;
            return {&p.playerColors, &p.playerNames, &p.playerBalances, &p.playerRows};
        }
        auto& p = Open<PopupPlayerBalances>(game::ManagerPopup::Instance->TemplatePopupPlayerBalances);
        return {&p.playerColors, &p.playerNames, &p.playerBalances, &p.playerRows};
    }
    PopupGameOver* over = nullptr;
};

TEST_F(RankingPopupsTest, RanksTheRosterByBalanceAndHidesUnusedRows) {
    for (bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver ? "game over" : "balances");
        // Made anew in each round, because the popup of the round before has already sorted the
        // players.
        Roster({3000, 25000, -2000});
        auto& ledger = MyUtil::transactions;
        // Bruno has id 2, so this goes to his list. It also makes his ledger add up: 10000 at the
        // start plus 15000 gives the 25000 he holds.
        ledger[2].push_back({MyUtil::players[1], game::Transaction::TransactionType::ReceiveBank, 15000, nullptr});
        Rows rows = OpenRanking(gameOver);

        // The roster itself is reordered; each player still finds his own ledger list by id.
        std::vector<std::string> order;
        for (auto& p : MyUtil::players) order.push_back(p->name);
        EXPECT_EQ(order, (std::vector<std::string>{"Bruno", "Ana", "Carla"}));
        for (auto& p : MyUtil::players)
            for (auto& record : ledger[static_cast<std::size_t>(p->id)]) EXPECT_EQ(record.player, p);

        // The template has six rows whatever the roster; with three players, rows 0 to 2 are
        // filled and 3 to 5 must be hidden.
        ASSERT_EQ(rows.names->size(), 6u);
        // Thousands are split by a dot, and the minus sign comes after the currency sign.
        const char* balances[] = {"$ 25.000", "$ 3.000", "$ -2.000"};
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            bool used = i < 3;
            EXPECT_EQ((*rows.names)[i]->GetNode().ActiveInHierarchy(), used);
            EXPECT_EQ((*rows.balances)[i]->GetNode().ActiveInHierarchy(), used);
            EXPECT_EQ((*rows.colors)[i]->GetNode().ActiveInHierarchy(), used);
            EXPECT_EQ((*rows.rows)[i]->ActiveInHierarchy(), used);
            if (!used) continue;
            EXPECT_EQ(TextOf((*rows.names)[i]), order[i]);
            EXPECT_EQ(TextOf((*rows.balances)[i]), balances[i]);
            EXPECT_EQ((*rows.colors)[i]->color, MyUtil::players[i]->pinColor);
        }
        if (gameOver) {
            EXPECT_EQ(TextOf(over->textTitle), "Bruno");
            EXPECT_EQ(TextOf(over->textPlayerWinnerBalance), "$ 25.000");
            // Bruno was second in the roster and got the second colour; he must keep it although
            // he is now first.
            EXPECT_EQ(over->iconPlayerWinnerColor->color, MyUtil::GetColorByEnum(Color::Green));
        }
        // The popup is the only child of the layer. Removing it leaves the layer empty for the
        // second round.
        tree->SceneRoot().FindDeep("CanvasPopup")->Child(0)->Destroy();
        Frame();
    }
}

// Three players hold 9000, two hold 5000 and one holds 1000. Names are compared as sets within
// each group, so the test does not depend on how the sort orders equal balances.
TEST_F(RankingPopupsTest, EqualBalancesComeInEitherOrderAboveLowerOnes) {
    Roster({5000, 9000, 1000, 9000, 5000, 9000});
    Rows rows = OpenRanking(true);
    std::set<std::string> top, middle;
    for (std::size_t i = 0; i < 3; ++i) top.insert(TextOf((*rows.names)[i]));
    for (std::size_t i = 3; i < 5; ++i) middle.insert(TextOf((*rows.names)[i]));
    EXPECT_EQ(top, (std::set<std::string>{"Bruno", "Davi", "Fábio"}));
    EXPECT_EQ(middle, (std::set<std::string>{"Ana", "Elisa"}));
    EXPECT_EQ(TextOf((*rows.names)[5]), "Carla");
    EXPECT_TRUE(top.count(TextOf(over->textTitle)));
    // With a tie for first place, the title and the first row must still name the same player.
    EXPECT_EQ(TextOf(over->textTitle), MyUtil::players[0]->name);
}

TEST_F(RankingPopupsTest, ButtonsCloseOrGoBackToTheMenu) {
    Roster({1000, 2000});
    auto& balances = Open<PopupPlayerBalances>(game::ManagerPopup::Instance->TemplatePopupPlayerBalances);
    // The handle turns empty when its node is destroyed, so it can be tested after the close, when
    // the reference must no longer be used.
    engine::scene::Handle<Node> shown(&balances.GetNode());
    device.ClearCalls();
    ASSERT_TRUE(Press(balances.GetNode(), "PopupPlayerBalances.OnClickOk"));
    Frame();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(Effects().empty());

    // Cleared before opening this time, because the sound of the opening is itself checked.
    device.ClearCalls();
    auto& result = Open<PopupGameOver>(game::ManagerPopup::Instance->TemplatePopupGameOver);
    EXPECT_EQ(Effects(), std::vector<std::string>{"Click1"});
    ASSERT_TRUE(Press(result.GetNode(), "PopupGameOver.OnClickBackStart"));
    Frame();
    EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu"});
}

}  // namespace
