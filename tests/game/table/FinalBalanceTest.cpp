/*
 * Drives the final-balance screen through the table rig and checks the players' money, the strip's
 * position, the ledger and the saved file. FinalBalance opens the screen at step 2; a sign button
 * brings the keypad at step 3, digits and OK deliver a signed amount to that row, and the strip
 * slides back. Between such actions the slides must settle, except where a test acts during a
 * slide. Corrections change money without a record or a saving; finishing then erases the saved
 * match and opens the ranking. Unless a test sets otherwise, Ana has 1000, Beto 5000 and Caio 300.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "game/popups/PopupGameOver.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/table/PlayerFinalBalance.h"
#include "game/table/ScreenGameOver.h"
#include "tests/game/table/TableRig.h"

using namespace table_test;
using Vector3 = engine::scene::Vector3;

namespace {

// Rows are numbered from 1 in the node names and from 0 in code, so row 2 is the node Row3.
const std::string ROWS = "Table/Strip/ScreenGameOver/Panel/Row";

// The final-balance screen opened from the menu and settled at step 2.
class FinalBalance {
public:
    explicit FinalBalance(TableRig& rig) : rig(rig) {
        // The start popup is dismissed only if it is still open; a test that already pressed its
        // button comes here without one.
        if (rig.Find("CanvasPopup/PopupStart")) rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
        rig.PressMenu("ButtonFinalBalance");
        rig.Settle();
    }

    // Looks the screen up on every call instead of keeping a pointer, so it gives null once step 2
    // has been cleared.
    game::ScreenGameOver* Screen() {
        Node* screen = rig.Table().popupStep2.Get();
        return screen ? screen->GetComponentInChildren<game::ScreenGameOver>() : nullptr;
    }
    // Works only for a row with a player, as Row gives null for an empty seat.
    std::string Name(int row) { return TableRig::TextOf(Screen()->Row(row)->textPlayerName); }
    std::string Balance(int row) { return TableRig::TextOf(Screen()->Row(row)->textPlayerBalance); }

    // The row's plus or minus, pressed as a player presses it.
    void PressSign(int row, bool plus) {
        rig.Press(ROWS + std::to_string(row + 1) + (plus ? "/ButtonPlus" : "/ButtonMinus"));
    }
    game::ScreenInputValue* Keypad() {
        Node* screen = rig.Table().popupStep3.Get();
        return screen ? screen->GetComponentInChildren<game::ScreenInputValue>() : nullptr;
    }
    // Digits on the step-3 keypad, without OK.
    void Type(const std::string& digits) {
        game::ScreenInputValue* keypad = Keypad();
        // A failed check here leaves only this function; the calling test goes on.
        ASSERT_NE(keypad, nullptr);
        for (char d : digits) {
            switch (d) {
                case '0': keypad->OnClick0(); break;
                case '1': keypad->OnClick1(); break;
                case '5': keypad->OnClick5(); break;
                case '9': keypad->OnClick9(); break;
                default: FAIL() << "no key for " << d << " in these tests";
            }
        }
    }
    // A whole correction: sign, amount, OK, the strip back at step 2.
    void Correct(int row, bool plus, const std::string& digits) {
        PressSign(row, plus);
        // The keypad must have arrived before the digits, and the strip must be back before the
        // next press.
        rig.Settle();
        Type(digits);
        Keypad()->OnClickOk();
        rig.Settle();
    }

    TableRig& rig;
};

Vector3 StripAt(TableRig& rig) { return rig.Table().tweenMain->GetNode().position; }

// One size for each list of records, in order, so two calls compare equal when no list grew or
// shrank.
std::vector<std::size_t> LedgerSizes() {
    std::vector<std::size_t> sizes;
    for (const auto& list : MyUtil::transactions) sizes.push_back(list.size());
    return sizes;
}

std::string FileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are; a missing file gives an empty string, so a test
    // that compares contents must first have saved a match.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A destroyed popup can stay among the children until a frame runs, so those being destroyed are
// skipped. With two of the same name the later one wins.
Node* OpenPopup(TableRig& rig, const std::string& name) {
    Node* layer = rig.Find("CanvasPopup");
    Node* found = nullptr;
    for (auto& child : layer->Children())
        if (child->name == name && !child->IsDestroying()) found = child.get();
    return found;
}

// Rows in the roster's current order (registration order, or balance order after a ranking), and no
// row for a seat nobody takes.
TEST(FinalBalanceTest, RowsFollowTheRosterAndSeatsWithoutPlayersGo) {
    for (bool rankedFirst : {false, true}) {
        SCOPED_TRACE(rankedFirst ? "after a ranking" : "registration order");
        TableRig rig(false);
        if (rankedFirst) {
            rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
            rig.Press("Table/Strip/Menu/Footer/ButtonRanking");
            rig.Frames(2);
            // Closing the ranking leaves the roster in balance order, which the rows must then
            // follow.
            rig.Table().popupInstantiate->Destroy();
            rig.Frame();
        }
        FinalBalance screen(rig);
        ManagerGame& table = rig.Table();
        EXPECT_EQ(table.step, 2);
        EXPECT_TRUE(table.buttonBack->ActiveSelf());
        EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_2);
        EXPECT_EQ(table.popupStep2->position, ManagerGame::POS_POPUP_STEP_2);
        ASSERT_NE(screen.Screen(), nullptr);
        // The list keeps its six places; the three without a player hold null and their nodes are
        // gone.
        ASSERT_EQ(screen.Screen()->playerFinalBalance.size(), 6u);
        for (int row = 3; row < 6; ++row) {
            EXPECT_EQ(screen.Screen()->Row(row), nullptr) << row;
            EXPECT_EQ(rig.Find(ROWS + std::to_string(row + 1)), nullptr) << row;
        }
        const std::vector<std::string> names = rankedFirst ? std::vector<std::string>{"Beto", "Ana", "Caio"}
                                                           : std::vector<std::string>{"Ana", "Beto", "Caio"};
        const std::vector<std::string> balances = rankedFirst ? std::vector<std::string>{"$ 5.000", "$ 1.000", "$ 300"}
                                                              : std::vector<std::string>{"$ 1.000", "$ 5.000", "$ 300"};
        for (int row = 0; row < 3; ++row) {
            game::PlayerFinalBalance* line = screen.Screen()->Row(row);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->index, row);
            EXPECT_EQ(line->player, MyUtil::players[row]);
            EXPECT_EQ(screen.Name(row), names[row]);
            EXPECT_EQ(screen.Balance(row), balances[row]);
            EXPECT_EQ(line->spritePlayerColor->color, MyUtil::players[row]->pinColor);
        }
    }
}

struct CorrectionCase {
    const char* name;
    int row;  // Ana 1000, Beto 5000, Caio 3000
    bool plus;
    const char* digits;
    std::int64_t after;
};

// A correction goes to its row only, may leave a negative balance, and adds no record and no saving.
TEST(FinalBalanceTest, CorrectionsChangeTheirRowOnly) {
    const CorrectionCase cases[] = {
        {"minus 5000 on 3000", 2, false, "5000", -2000},
        {"plus 1500", 1, true, "1500", 6500},
        {"plus 0", 0, true, "0", 1000},
        {"minus 0", 2, false, "0", 3000},
        {"minus the whole balance", 0, false, "1000", 0},
    };
    for (const CorrectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableRig rig(false);
        rig.caio->money = 3000;
        // Saved before the correction, with Caio at 3000, so that a later saving of a changed
        // balance would show in the bytes compared at the end.
        game::ManagerStorage::Instance->SaveGame();
        const std::string fileBefore = FileBytes(rig.SavePath());
        const std::vector<std::size_t> ledgerBefore = LedgerSizes();
        std::vector<std::int64_t> moneyBefore;
        for (auto& p : MyUtil::players) moneyBefore.push_back(p->money);

        FinalBalance screen(rig);
        ManagerGame& table = rig.Table();
        // Forgets the effects played while opening the screen, so the Click1 expected below comes
        // from the sign button.
        rig.device.ClearCalls();
        screen.PressSign(c.row, c.plus);
        EXPECT_EQ(rig.Effects(), std::vector<std::string>{"Click1"});
        EXPECT_EQ(table.step, 3);
        EXPECT_TRUE(table.buttonBack->ActiveSelf());
        rig.Settle();
        EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_3);
        EXPECT_EQ(table.popupStep3->position, ManagerGame::POS_POPUP_STEP_3);
        // A handle turns false when its node is destroyed, which a plain pointer could not tell.
        Handle<Node> keypad = table.popupStep3;
        screen.Type(c.digits);
        screen.Keypad()->OnClickOk();
        // The step falls to 2 at once on OK, while the keypad is checked to be gone only after the
        // slide has settled.
        EXPECT_EQ(table.step, 2);
        EXPECT_TRUE(table.buttonBack->ActiveSelf());
        rig.Settle();
        EXPECT_FALSE(keypad);
        EXPECT_FALSE(table.popupStep3);
        EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_2);

        for (std::size_t i = 0; i < MyUtil::players.size(); ++i)
            EXPECT_EQ(MyUtil::players[i]->money, static_cast<int>(i) == c.row ? c.after : moneyBefore[i]) << i;
        EXPECT_EQ(screen.Balance(c.row), "$ " + MyUtil::FormatTextMoney(c.after));
        EXPECT_EQ(LedgerSizes(), ledgerBefore);
        EXPECT_EQ(FileBytes(rig.SavePath()), fileBefore);
    }
}

TEST(FinalBalanceTest, BalancesGoNegativeAndHoldAtTheEndsOfTheRange) {
    TableRig rig(false);
    rig.caio->money = 3000;
    FinalBalance screen(rig);
    screen.Correct(2, false, "5000");
    EXPECT_EQ(rig.caio->money, -2000);
    EXPECT_EQ(screen.Balance(2), "$ -2.000");
    // Back up through zero.
    screen.Correct(2, true, "1000");
    // -2000 + 1000 + 1000 = 0: two corrections, each starting from the balance the last one left.
    screen.Correct(2, true, "1000");
    EXPECT_EQ(screen.Balance(2), "$ 0");

    // A sum past the 64-bit range stays at its end instead of wrapping to the other sign.
    game::PlayerFinalBalance* row = screen.Screen()->Row(0);
    // The amount is far above the 5 left before the end of the range, so a plain sum would
    // overflow, which is undefined for signed integers in C++; UpdateBalance has to stop at the
    // end.
    rig.ana->money = std::numeric_limits<std::int64_t>::max() - 5;
    row->UpdateBalance(99999999);
    EXPECT_EQ(rig.ana->money, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(screen.Balance(0), "$ 9.223.372.036.854.775.807");
    rig.ana->money = std::numeric_limits<std::int64_t>::min() + 5;
    row->UpdateBalance(-99999999);
    EXPECT_EQ(rig.ana->money, std::numeric_limits<std::int64_t>::min());
}

// Back from the keypad changes nothing; back from the rows returns to the menu keeping the corrections
// already made, unsaved.
TEST(FinalBalanceTest, BackFromTheKeypadAndFromTheRows) {
    TableRig rig(false);
    FinalBalance screen(rig);
    ManagerGame& table = rig.Table();
    screen.Correct(0, false, "100");
    ASSERT_EQ(rig.ana->money, 900);

    screen.PressSign(1, true);
    rig.Settle();
    // The 5 is typed but not confirmed, so back must drop it.
    screen.Type("5");
    Handle<Node> keypad = table.popupStep3;
    rig.Press("CanvasPopup/Hud/ButtonBack");
    EXPECT_EQ(table.step, 2);
    EXPECT_TRUE(table.buttonBack->ActiveSelf());
    rig.Settle();
    EXPECT_FALSE(keypad);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_2);
    EXPECT_EQ(rig.beto->money, 5000);
    EXPECT_EQ(screen.Balance(1), "$ 5.000");

    // The keypad opens again after back.
    screen.Correct(1, true, "5");
    // 5005 shows that the 5 typed before back was not kept: with it the keypad would have
    // delivered 55.
    EXPECT_EQ(rig.beto->money, 5005);

    Handle<Node> rows = table.popupStep2;
    rig.Press("CanvasPopup/Hud/ButtonBack");
    EXPECT_EQ(table.step, 1);
    EXPECT_FALSE(table.buttonBack->ActiveSelf());
    rig.Settle();
    EXPECT_FALSE(rows);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
    EXPECT_EQ(rig.ana->money, 900);
    EXPECT_EQ(rig.beto->money, 5005);
    // No file exists at all, as this test never saves: leaving the rows did not write one.
    EXPECT_FALSE(std::filesystem::exists(rig.SavePath()));
    EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), 1u);
}

// Taps that come late or twice change a balance at most once.
TEST(FinalBalanceTest, LateAndDoubleTapsCorrectOnce) {
    TableRig rig(false);
    FinalBalance screen(rig);
    ManagerGame& table = rig.Table();

    // Two OKs.
    screen.PressSign(0, true);
    rig.Settle();
    screen.Type("100");
    screen.Keypad()->OnClickOk();
    // The second OK comes before the keypad has gone; counted twice, the balance would be 1200.
    screen.Keypad()->OnClickOk();
    rig.Settle();
    EXPECT_EQ(rig.ana->money, 1100);

    // A second plus, of another row, while the keypad slides in: the first row's keypad stays.
    screen.PressSign(0, true);
    Handle<Node> keypad = table.popupStep3;
    rig.Frames(10);
    // Row 1 asks for a keypad while step 3 is taken; the handle must still be the first one's, and
    // the 1 typed next goes to Ana.
    screen.Screen()->Row(1)->OnClickPlus();
    EXPECT_EQ(table.popupStep3, keypad);
    rig.Settle();
    screen.Type("1");
    screen.Keypad()->OnClickOk();
    rig.Settle();
    EXPECT_EQ(rig.ana->money, 1101);
    EXPECT_EQ(rig.beto->money, 5000);

    // OK on a keypad that back is taking away.
    screen.PressSign(2, false);
    rig.Settle();
    screen.Type("50");
    // Taken before back, since the pointer is needed after the keypad starts to leave.
    game::ScreenInputValue* leaving = screen.Keypad();
    rig.Press("CanvasPopup/Hud/ButtonBack");
    leaving->OnClickOk();
    rig.Settle();
    EXPECT_EQ(rig.caio->money, 300);
    EXPECT_EQ(table.step, 2);

    // A plus while the keypad goes back after its OK opens a fresh keypad that the old slide leaves alone.
    screen.PressSign(2, false);
    rig.Settle();
    screen.Type("50");
    screen.Keypad()->OnClickOk();
    rig.Frames(10);
    screen.PressSign(1, false);
    // The old keypad's slide is still running here; its end must not clear the fresh keypad or
    // move the strip back to step 2.
    Handle<Node> fresh = table.popupStep3;
    rig.Settle();
    EXPECT_TRUE(fresh);
    EXPECT_EQ(table.step, 3);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_3);
    screen.Type("1");
    screen.Keypad()->OnClickOk();
    rig.Settle();
    // Caio lost 50 by the first keypad (300 - 50) and Beto 1 by the fresh one (5000 - 1).
    EXPECT_EQ(rig.caio->money, 250);
    EXPECT_EQ(rig.beto->money, 4999);
}

// The keypad delivering once the rows are gone (help clears the steps, or the screen went) changes
// nothing and breaks nothing.
TEST(FinalBalanceTest, AKeypadWithoutItsScreenChangesNothing) {
    for (bool help : {true, false}) {
        SCOPED_TRACE(help ? "help cleared the steps" : "the rows went");
        TableRig rig(false);
        FinalBalance screen(rig);
        ManagerGame& table = rig.Table();
        screen.PressSign(0, true);
        rig.Settle();
        screen.Type("5");
        game::ScreenInputValue* keypad = screen.Keypad();
        // The callback is copied because the keypad may be destroyed before it is called; the copy
        // then plays a delivery that comes too late.
        auto deliver = keypad->callback;
        if (help) {
            rig.Press("Table/Strip/Menu/Footer/ButtonHelp");
            rig.Frame();
            deliver(5);
        } else {
            // Only the rows are cleared here, so the keypad's own OK is tried first, then the late
            // delivery once a frame has passed.
            table.ClearStep(2);
            keypad->OnClickOk();
            rig.Frame();
            deliver(5);
        }
        rig.Settle();
        EXPECT_EQ(rig.ana->money, 1000);
    }
}

// Finishing erases the saved match and ranks by the corrected balances; the ledger keeps the match's
// movements only.
TEST(FinalBalanceTest, FinishingRanksByTheCorrectedBalances) {
    TableRig rig(false);
    game::ManagerStorage::Instance->SaveGame();
    ASSERT_TRUE(std::filesystem::exists(rig.SavePath()));
    const std::vector<std::size_t> ledgerBefore = LedgerSizes();
    FinalBalance screen(rig);
    screen.Correct(2, true, "10000");  // Caio 10300
    screen.Correct(1, false, "5000");  // Beto 0
    screen.Correct(0, false, "1500");  // Ana -500

    rig.device.ClearCalls();
    rig.Press("Table/Strip/ScreenGameOver/Panel/ButtonFinish");
    // The file goes at the press itself, before the ranking has had its frames.
    EXPECT_FALSE(std::filesystem::exists(rig.SavePath()));
    screen.Screen()->OnClickFinishGame();  // a second tap opens no second ranking
    rig.Frames(2);
    EXPECT_EQ(rig.Effects(), (std::vector<std::string>{"Popup", "Popup", "Click1"}));
    Node* popup = OpenPopup(rig, "PopupGameOver");
    ASSERT_NE(popup, nullptr);
    int opened = 0;
    // Counts every child of that name, unlike OpenPopup, which gives one and would hide a
    // duplicate.
    for (auto& child : rig.Find("CanvasPopup")->Children()) opened += child->name == "PopupGameOver";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(OpenPopup(rig, "PopupMessageTitleOk"), nullptr);

    auto* ranking = popup->GetComponent<game::PopupGameOver>();
    EXPECT_EQ(TableRig::TextOf(ranking->textTitle), "Caio");
    EXPECT_EQ(TableRig::TextOf(ranking->textPlayerWinnerBalance), "$ 10.300");
    // Caio has 300 + 10000, Beto 5000 - 5000 and Ana 1000 - 1500, so the negative balance comes
    // last.
    const std::vector<std::string> names{"Caio", "Beto", "Ana"};
    const std::vector<std::string> balances{"$ 10.300", "$ 0", "$ -500"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TableRig::TextOf(ranking->playerNames[i]), names[i]);
        EXPECT_EQ(TableRig::TextOf(ranking->playerBalances[i]), balances[i]);
    }
    EXPECT_EQ(LedgerSizes(), ledgerBefore);
    EXPECT_FALSE(std::filesystem::exists(rig.SavePath()));

    // Closed by the back key, the ranking can be opened again.
    popup->Destroy();
    // The frame lets the destroyed ranking go, so that finishing again finds none open.
    rig.Frame();
    screen.Screen()->OnClickFinishGame();
    rig.Frame();
    EXPECT_NE(OpenPopup(rig, "PopupGameOver"), nullptr);
}

// A saved match that cannot be erased is told to the players above the ranking, which still shows.
TEST(FinalBalanceTest, AFailedEraseIsToldAndTheRankingStillShows) {
    TableRig rig(false);
    // A folder in the file's place cannot be deleted as a file.
    std::filesystem::create_directories(rig.SavePath() + "/keep");
    FinalBalance screen(rig);
    // 300 + 9000 = 9300 puts Caio above Beto's 5000, so his name in the title shows that the
    // ranking used the correction.
    screen.Correct(2, true, "9000");
    rig.Press("Table/Strip/ScreenGameOver/Panel/ButtonFinish");
    rig.Frames(2);

    Node* ranking = OpenPopup(rig, "PopupGameOver");
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(TableRig::TextOf(ranking->GetComponent<game::PopupGameOver>()->textTitle), "Caio");
    Node* message = OpenPopup(rig, "PopupMessageTitleOk");
    ASSERT_NE(message, nullptr);
    // The later sibling lies over the earlier one, so the message must come after the ranking.
    EXPECT_GT(message->SiblingIndex(), ranking->SiblingIndex());
    auto* notice = message->GetComponent<game::PopupMessageTitleOk>();
    EXPECT_EQ(TableRig::TextOf(notice->textTitle), "NÃO FOI POSSÍVEL APAGAR");
    EXPECT_EQ(TableRig::TextOf(notice->textDescription),
              "Não foi possível apagar a partida salva." + game::ScreenGameOver::TEXT_ERASE_FAILED_NEXT);

    notice->OnClickOk();
    rig.Frame();
    // OK closes the message alone; the ranking stays beneath.
    EXPECT_EQ(OpenPopup(rig, "PopupMessageTitleOk"), nullptr);
    EXPECT_NE(OpenPopup(rig, "PopupGameOver"), nullptr);
}

}  // namespace

// The keypad names the player and the sign; the row lists the corrections made under its balance
// (nothing for a correction of 0), the newest four when there are more.
TEST(FinalBalanceTest, TheKeypadAndTheRowsTellTheCorrections) {
    TableRig rig(false);
    rig.caio->money = 3000;
    FinalBalance screen(rig);
    auto corrections = [&](int row) { return TableRig::TextOf(screen.Screen()->Row(row)->textCorrections); };
    // The active state tells a hidden line from one that is shown but empty, which the text alone
    // cannot.
    auto shown = [&](int row) { return screen.Screen()->Row(row)->textCorrections->GetNode().ActiveSelf(); };
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(shown(row)) << row;

    screen.PressSign(2, false);
    rig.Settle();
    EXPECT_EQ(TableRig::TextOf(screen.Keypad()->textCaption), "Caio: − $ 0");
    screen.Type("15000");
    EXPECT_EQ(TableRig::TextOf(screen.Keypad()->textCaption), "Caio: − $ 15.000");
    screen.Keypad()->OnClickOk();
    rig.Settle();
    EXPECT_EQ(corrections(2), "− $ 15.000");
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(0));

    screen.PressSign(0, true);
    rig.Settle();
    EXPECT_EQ(TableRig::TextOf(screen.Keypad()->textCaption), "Ana: + $ 0");
    screen.Keypad()->OnClickOk();  // nothing typed: nothing delivered
    // OK on an empty keypad left it open, so the 0 can still be typed and confirmed.
    screen.Type("0");
    screen.Keypad()->OnClickOk();
    rig.Settle();
    EXPECT_FALSE(shown(0)) << "a correction of 0 is none";

    // With the 15000 this makes five corrections; the oldest drops out of the row and the … at the
    // front stands for it.
    for (const char* digits : {"1", "5", "10", "99"}) screen.Correct(2, true, digits);
    EXPECT_EQ(corrections(2), "…  + $ 1  + $ 5  + $ 10  + $ 99");
    // The balance still counts all five, the hidden one too: 3000 - 15000 + 115 = -11885.
    EXPECT_EQ(rig.caio->money, 3000 - 15000 + 1 + 5 + 10 + 99);
}

// The minimum has no positive counterpart in 64 bits: its size is 9223372036854775808, one more
// than the maximum, so the text stops at the maximum, ending in 807.
TEST(FinalBalanceTest, CorrectionTextsCarryTheirSign) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {15000, "+ $ 15.000"},
        {-15000, "− $ 15.000"},
        {1, "+ $ 1"},
        {-99999999, "− $ 99.999.999"},
        {std::numeric_limits<std::int64_t>::min(), "− $ 9.223.372.036.854.775.807"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::PlayerFinalBalance::CorrectionText(c.value), c.text) << c.value;
}
