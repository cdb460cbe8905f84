#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/TweenService.h"
#include "engine/input/HitTest.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Drawable.h"
#include "game/machines/ScreenMachine.h"
#include "game/popups/PopupHelpPayPlayer.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/popups/PopupSettings.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/services/ScreenInputValue.h"
#include "tests/game/cards/CardRig.h"

using namespace cards_test;
using game::ScreenMachine;
using game::Transaction;
using table_test::TableRig;
using TType = Transaction::TransactionType;

namespace {

class CardModes : public ::testing::TestWithParam<bool> {};

std::string ModeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Cards" : "Colours"; }

// Presses the button at a handle's node (which must be on).
void Tap(const Handle<Node>& node) {
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->ActiveInHierarchy()) << node->Path();
    TableRig::Press(*node);
}

// ---- The card ----

// Face down at first, with the popup sound and one vibration; a tap turns it with a real flip (its width
// closes and opens again) onto the lucky or unlucky face; the action button grows half a second later.
TEST(PopupCardTest, TurnsOntoItsLuckyOrUnluckyFace) {
    for (bool good : {true, false}) {
        CardRig cards(false);
        cards.rig.device.ClearCalls();
        const int vibrations = engine::platform::Device::Main().VibrationCount();
        const game::CardUnexpected& dealt = game::MyUtil::CARDS[good ? 9 : 12];
        PopupCard& card = cards.Deal(dealt);
        EXPECT_EQ(cards.rig.Effects(), std::vector<std::string>{"Popup"});
        EXPECT_EQ(engine::platform::Device::Main().VibrationCount(), vibrations + 1);
        EXPECT_TRUE(card.cardBack->ActiveSelf());
        EXPECT_FALSE(card.cardFace->ActiveSelf());
        EXPECT_EQ(card.textTitle->GetText(), dealt.title);
        EXPECT_EQ(card.textMessage->GetText(), dealt.message);
        EXPECT_EQ(card.textAction->GetText(), dealt.action);
        EXPECT_EQ(card.textButton->GetText(), dealt.textButton);
        EXPECT_EQ(card.backgroundCard->sprite, good ? "card_unexpected_front_good" : "card_unexpected_front_bad");
        EXPECT_EQ(card.imagemButton->color, good ? card.colorButtonGreen : card.colorButtonRed);
        EXPECT_EQ(card.textButton->color, good ? card.colorTextGreen : card.colorTextRed);
        EXPECT_NE(card.colorButtonGreen, card.colorButtonRed);
        Node& button = card.imagemButton->GetNode();
        EXPECT_EQ(button.scale.x, 0.0f);

        // The action button does nothing while the card is face down.
        card.OnClickPayReciveOK();
        EXPECT_EQ(cards.OpenCards(), 1);

        cards.rig.device.ClearCalls();
        TableRig::Press(*card.cardBack.Get());
        EXPECT_EQ(cards.rig.Effects(), std::vector<std::string>{"Click1"});
        EXPECT_EQ(card.popupAnimator->CurrentClip(), "Virar");
        Node& side = card.popupAnimator->GetNode();
        float narrowest = 1.0f;
        for (int frame = 0; frame < 28; ++frame) {
            cards.rig.Frame();
            narrowest = std::min(narrowest, side.scale.x);
            // While the face opens its texts wait (they would wrap anew at every width).
            if (card.cardFace->ActiveSelf() && side.scale.x < 0.9f) {
                EXPECT_FALSE(card.textMessage->GetNode().ActiveInHierarchy());
            }
        }
        EXPECT_TRUE(card.textMessage->GetNode().ActiveInHierarchy());
        EXPECT_TRUE(card.textTitle->GetNode().ActiveInHierarchy());
        EXPECT_LT(narrowest, 0.1f);
        EXPECT_FLOAT_EQ(side.scale.x, 1.0f);
        EXPECT_FALSE(card.cardBack->ActiveSelf());
        EXPECT_TRUE(card.cardFace->ActiveSelf());
        EXPECT_EQ(button.scale.x, 0.0f);  // under half a second after the tap: not yet growing
        cards.rig.app.Seconds(0.6);
        EXPECT_GT(button.scale.x, 0.0f);
        EXPECT_LT(button.scale.x, 1.0f);
        cards.rig.app.Seconds(1.0);
        EXPECT_FLOAT_EQ(button.scale.x, 1.0f);
    }
}

TEST(PopupCardTest, ANoneCardClosesOnOkAndRecordsNothing) {
    CardRig cards(false);
    const auto before = game::MyUtil::transactions;
    PopupCard& card = cards.Deal(game::MyUtil::CARDS[4]);
    cards.Turn(card);
    EXPECT_EQ(card.textButton->GetText(), "OK");
    Tap(Handle<Node>(&card.imagemButton->GetNode()));
    cards.rig.Frame();
    EXPECT_EQ(cards.OpenCards(), 0);
    EXPECT_EQ(game::MyUtil::transactions.size(), before.size());
    for (std::size_t id = 0; id < before.size(); ++id)
        EXPECT_EQ(game::MyUtil::transactions[id].size(), before[id].size());
    EXPECT_FALSE(cards.Saved(cards.rig.ana));
    EXPECT_EQ(cards.rig.ana->money, 1000);
}

// ---- Pay and receive from the bank ----

struct BankCase {
    int deckIndex;
    Colour player;
    std::int64_t money;
    TType record;
};

class BankCards : public ::testing::TestWithParam<std::tuple<bool, BankCase>> {};

// A recive card adds its value, a pay card takes it; one record each, and the match is saved.
TEST_P(BankCards, MoveTheValueRecordOnceAndSave) {
    const auto [withCards, bank] = GetParam();
    CardRig cards(withCards);
    PlayerRef player = game::MyUtil::GetPlayerByColorEnum(bank.player);
    const std::size_t records = cards.Records(player);
    const game::CardUnexpected& dealt = game::MyUtil::CARDS[static_cast<std::size_t>(bank.deckIndex)];
    PopupCard& card = cards.Act(dealt);
    ScreenMachine* machine = card.Machine();
    ASSERT_NE(machine, nullptr);
    // The machine has risen to its place inside the card popup.
    EXPECT_EQ(machine->GetNode().Parent(), card.GetNode().Child(0));
    EXPECT_FLOAT_EQ(machine->GetNode().position.y, 0.0f);
    EXPECT_EQ(card.GetNode().Find("Panel/Popup"), nullptr);

    cards.rig.Present(*machine, bank.player);
    cards.rig.app.Seconds(2.0);
    TableRig::PressDone(*machine);
    machine->OnClickDone();  // a second Done records nothing more
    card.OnClickPayReciveOK();
    cards.rig.Frame();

    EXPECT_EQ(player->money, bank.money);
    ASSERT_EQ(cards.Records(player), records + 1);
    EXPECT_EQ(cards.Last(player).transactionType, bank.record);
    EXPECT_EQ(cards.Last(player).valuePrice, dealt.value);
    EXPECT_EQ(cards.Last(player).playerDestiny, nullptr);
    EXPECT_EQ(cards.Saved(player), std::make_pair(bank.money, records + 1));
    EXPECT_EQ(cards.OpenCards(), 0);
    EXPECT_TRUE(cards.rig.Table().CanUnexpected());
}

INSTANTIATE_TEST_SUITE_P(Modes, BankCards,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(BankCase{9, Colour::Red, 11000, TType::ReceiveBank},
                                                              BankCase{5, Colour::Yellow, 3300, TType::ReceiveBank},
                                                              BankCase{12, Colour::Blue, 4000, TType::PayBank},
                                                              BankCase{18, Colour::Red, 0, TType::PayBank})));

// A pay card for a player with too little money: the refusal, Cancel closes the card, nothing moves.
TEST_P(CardModes, APayCardRefusedForLackOfMoneyClosesOnCancel) {
    CardRig cards(GetParam());
    PopupCard& card = cards.Act(game::MyUtil::CARDS[14]);
    ScreenMachine* machine = card.Machine();
    ASSERT_NE(machine, nullptr);
    cards.rig.Present(*machine, Colour::Yellow);
    cards.rig.app.Seconds(2.0);
    EXPECT_TRUE(machine->paperNoMoney->ActiveSelf());
    TableRig::PressDone(*machine);  // Done is not offered; pressing it anyway changes nothing
    EXPECT_EQ(cards.OpenCards(), 1);
    TableRig::PressCancel(*machine);
    cards.rig.Frame();
    EXPECT_EQ(cards.OpenCards(), 0);
    EXPECT_EQ(cards.rig.caio->money, 300);
    EXPECT_EQ(cards.Records(cards.rig.caio), 1u);
    EXPECT_FALSE(cards.Saved(cards.rig.caio));
}

// A machine left in transfer mode on the table does not make a card's machine charge without a receipt.
TEST(PopupCardTest, ALeftoverTransferModeDoesNotReachTheCardsMachine) {
    CardRig cards(false);
    cards.rig.Table().isPayingPlayer = true;
    PopupCard& card = cards.Act(game::MyUtil::CARDS[12]);
    ScreenMachine* machine = card.Machine();
    ASSERT_NE(machine, nullptr);
    cards.rig.Present(*machine, Colour::Blue);
    EXPECT_EQ(cards.rig.beto->money, 5000);  // nothing taken before Done
    cards.rig.app.Seconds(2.0);
    EXPECT_TRUE(machine->paperOk->ActiveSelf());
    TableRig::PressDone(*machine);
    EXPECT_EQ(cards.rig.beto->money, 4000);
    EXPECT_EQ(cards.Last(cards.rig.beto).transactionType, TType::PayBank);
}

// ---- Pay a typed amount ----

TEST_P(CardModes, APayValueCardTypesTheAmountThenPaysIt) {
    CardRig cards(GetParam());
    PopupCard& card = cards.Deal(TestCard(PayType::payValue, 0, false));
    cards.Turn(card);
    Node* panel = card.GetNode().Find("Panel/Popup");
    ASSERT_NE(panel, nullptr);
    TableRig::Press(card.imagemButton->GetNode());
    cards.rig.Frame();
    Node* keypadNode = card.Keypad();
    ASSERT_NE(keypadNode, nullptr);
    EXPECT_EQ(keypadNode->Parent(), panel);
    EXPECT_EQ(keypadNode->position, (engine::scene::Vector3{720, 50, 0}));
    EXPECT_EQ(card.Machine(), nullptr);
    cards.rig.app.Seconds(1.1);
    EXPECT_EQ(panel->position, (engine::scene::Vector3{-720, 0, 0}));  // the keypad in view

    auto* keypad = keypadNode->GetComponentInChildren<game::ScreenInputValue>();
    keypad->OnClick1();
    keypad->OnClick5();
    keypad->OnClick0();
    keypad->OnClick0();
    keypad->OnClickOk();
    ScreenMachine* machine = card.Machine();
    ASSERT_NE(machine, nullptr);
    keypad->OnClickOk();  // a second OK opens no second machine
    EXPECT_EQ(card.Machine(), machine);
    EXPECT_EQ(machine->GetNode().Parent(), panel);
    EXPECT_EQ(machine->amount, 1500);
    cards.rig.app.Seconds(2.2);
    EXPECT_EQ(panel->position, (engine::scene::Vector3{-1440, 0, 0}));
    EXPECT_FLOAT_EQ(machine->GetNode().position.y, 0.0f);  // risen once the panel arrived

    cards.rig.Present(*machine, Colour::Blue);
    cards.rig.app.Seconds(2.0);
    TableRig::PressDone(*machine);
    cards.rig.Frame();
    EXPECT_EQ(cards.rig.beto->money, 3500);
    EXPECT_EQ(cards.Last(cards.rig.beto).transactionType, TType::PayBank);
    EXPECT_EQ(cards.Last(cards.rig.beto).valuePrice, 1500);
    EXPECT_EQ(cards.Saved(cards.rig.beto), std::make_pair(std::int64_t{3500}, std::size_t{3}));
    EXPECT_EQ(cards.OpenCards(), 0);
}

// ---- Every other player pays one player ----

// Presents the payer on the card's current machine and the receiver on the receiver's machine, closing
// the step helps of the first turn as the players would.
void PlayTurn(CardRig& cards, PopupCard& card, Colour payer, Colour receiver, bool firstTurn) {
    if (firstTurn) {
        ASSERT_NE(cards.rig.HelpPopup(), nullptr);
        cards.rig.HelpPopup()->GetComponent<game::PopupHelpPayPlayer>()->OnClickClose();
        cards.rig.Frame();
    } else {
        EXPECT_EQ(cards.rig.HelpPopup(), nullptr);
    }
    ScreenMachine* payerMachine = card.Machine();
    ASSERT_NE(payerMachine, nullptr);
    cards.rig.Present(*payerMachine, payer);
    ASSERT_NE(card.ReceiverMachine(), nullptr) << "the payer was not charged";
    cards.rig.app.Seconds(0.5);
    if (firstTurn) {
        ASSERT_NE(cards.rig.HelpPopup(), nullptr);
        cards.rig.HelpPopup()->GetComponent<game::PopupHelpPayPlayer>()->OnClickClose();
        cards.rig.Frame();
    }
    cards.rig.app.Seconds(2.0);
    ScreenMachine* receiverMachine = card.ReceiverMachine();
    cards.rig.Present(*receiverMachine, receiver);
    cards.rig.app.Seconds(2.5);
    TableRig::PressDone(*receiverMachine);
    receiverMachine->OnClickDone();
    cards.rig.app.Seconds(1.5);
}

TEST_P(CardModes, AReciveAllCardHasEveryOtherPlayerPayTheReceiver) {
    CardRig cards(GetParam());
    PopupCard& card = cards.Act(TestCard(PayType::reciveAll, 200));
    ASSERT_NE(card.Machine(), nullptr);
    EXPECT_TRUE(card.buttonSkip->ActiveSelf());
    EXPECT_EQ(cards.rig.Table().isPayingPlayer, true);

    PlayTurn(cards, card, Colour::Blue, Colour::Red, true);
    EXPECT_EQ(cards.rig.beto->money, 4800);
    EXPECT_EQ(cards.rig.ana->money, 1200);
    ASSERT_EQ(card.Turn(), 1);

    // Turn 2 (no help any more; with cards the reader reads at once): Caio pays Ana.
    ScreenMachine* payerMachine = card.Machine();
    ASSERT_NE(payerMachine, nullptr);
    if (!GetParam()) {
        // Only Caio's colour is left on the payer's machine, only Ana's on the receiver's.
        EXPECT_FALSE(payerMachine->playerColorRed->ActiveSelf());
        EXPECT_FALSE(payerMachine->playerColorBlue->ActiveSelf());
        EXPECT_TRUE(payerMachine->playerColorYellow->ActiveSelf());
    }
    PlayTurn(cards, card, Colour::Yellow, Colour::Red, false);
    cards.rig.Frame();

    EXPECT_EQ(cards.rig.caio->money, 100);
    EXPECT_EQ(cards.rig.ana->money, 1400);
    EXPECT_EQ(cards.OpenCards(), 0);
    EXPECT_FALSE(cards.rig.Table().isPayingPlayer);
    const auto& ana = game::MyUtil::transactions.at(cards.rig.ana->id);
    ASSERT_EQ(ana.size(), 3u);
    EXPECT_EQ(ana[1].transactionType, TType::ReceivePlayer);
    EXPECT_EQ(ana[1].playerDestiny, cards.rig.beto);
    EXPECT_EQ(ana[2].playerDestiny, cards.rig.caio);
    EXPECT_EQ(cards.Last(cards.rig.beto).transactionType, TType::PayPlayer);
    EXPECT_EQ(cards.Last(cards.rig.beto).playerDestiny, cards.rig.ana);
    EXPECT_EQ(cards.Last(cards.rig.caio).valuePrice, 200);
    EXPECT_EQ(cards.Saved(cards.rig.ana), std::make_pair(std::int64_t{1400}, std::size_t{3}));
    EXPECT_EQ(cards.Saved(cards.rig.caio), std::make_pair(std::int64_t{100}, std::size_t{2}));
}

// The highest drawn point of what is on under `root`, in screen-centred layout units.
float HighestDrawnY(Node& root) {
    float highest = -1e9f;
    root.Visit([&](Node& node) {
        if (!node.ActiveSelf()) return false;
        if (node.GetComponent<engine::ui::Drawable>() && node.size.x > 0.0f && node.size.y > 0.0f) {
            const auto world = engine::scene::WorldTransform(node);
            for (float x : {-0.5f, 0.5f})
                for (float y : {-0.5f, 0.5f})
                    highest = std::max(highest, world.Apply({x * node.size.x, y * node.size.y}).y);
        }
        return true;
    });
    return highest;
}

// While the receiver identifies himself, the payer's machine waits below the screen: nothing of it (its
// bubble, its help button with cards) shows at the bottom edge, on a tall screen as on the others.
TEST(PopupCardTest, TheWaitingPayersMachineIsParkedBelowTheScreensEdge) {
    const table_test::Screen screens[] = {
        {720, 1280, 320.0f}, {1080, 2340, 420.0f}, {1440, 3200, 560.0f}, {480, 800, 240.0f}, {1536, 2048, 320.0f}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        CardRig cards(true, 1, 1, true, screen);
        PopupCard& card = cards.Act(TestCard(PayType::reciveAll, 200));
        ASSERT_NE(cards.rig.HelpPopup(), nullptr);
        cards.rig.HelpPopup()->GetComponent<game::PopupHelpPayPlayer>()->OnClickClose();
        cards.rig.Frame();
        ScreenMachine* payerMachine = card.Machine();
        ASSERT_NE(payerMachine, nullptr);
        Node& payer = payerMachine->GetNode();
        const float bottom = -cards.rig.tree.ScreenSize().y * 0.5f;
        EXPECT_GT(HighestDrawnY(payer), bottom);  // on show while it waits for the payer
        cards.rig.Present(*payerMachine, Colour::Blue);
        ASSERT_NE(card.ReceiverMachine(), nullptr);
        cards.rig.app.Seconds(2.5);
        EXPECT_LT(HighestDrawnY(payer), bottom);
        EXPECT_GT(HighestDrawnY(card.ReceiverMachine()->GetNode()), bottom);
    }
}

// The receiver of later turns is the first one: another player's card is turned away on his machine, and
// a player who has paid cannot pay again.
TEST(PopupCardTest, AReciveAllCardTurnsAwayTheWrongPlayersCards) {
    CardRig cards(true);
    PopupCard& card = cards.Act(TestCard(PayType::reciveAll, 200));
    PlayTurn(cards, card, Colour::Blue, Colour::Red, true);
    ScreenMachine* payerMachine = card.Machine();
    ASSERT_NE(payerMachine, nullptr);
    cards.rig.Present(*payerMachine, Colour::Blue);  // Beto again
    EXPECT_EQ(card.ReceiverMachine(), nullptr);
    EXPECT_EQ(cards.rig.beto->money, 4800);
    EXPECT_TRUE(payerMachine->stepMachine2->ActiveSelf());
    cards.rig.app.Seconds(1.2);
    cards.rig.Present(*payerMachine, Colour::Yellow);
    ScreenMachine* receiverMachine = card.ReceiverMachine();
    ASSERT_NE(receiverMachine, nullptr);
    cards.rig.app.Seconds(2.5);
    cards.rig.Present(*receiverMachine, Colour::Blue);  // not the receiver
    EXPECT_FALSE(receiverMachine->HasPrinted());
    cards.rig.app.Seconds(1.2);
    cards.rig.Present(*receiverMachine, Colour::Red);
    cards.rig.app.Seconds(2.5);
    TableRig::PressDone(*receiverMachine);
    cards.rig.app.Seconds(1.5);
    EXPECT_EQ(cards.rig.beto->money, 4800);
    EXPECT_EQ(cards.rig.caio->money, 100);
    EXPECT_EQ(cards.rig.ana->money, 1400);
    EXPECT_EQ(cards.OpenCards(), 0);
}

// A payer who cannot pay is skipped; the others still pay the receiver.
TEST_P(CardModes, AReciveAllPayerIsSkippedOnCancel) {
    CardRig cards(GetParam());
    PopupCard& card = cards.Act(TestCard(PayType::reciveAll, 500));
    cards.rig.HelpPopup()->GetComponent<game::PopupHelpPayPlayer>()->OnClickClose();
    cards.rig.Frame();
    ScreenMachine* first = card.Machine();
    ASSERT_NE(first, nullptr);
    cards.rig.Present(*first, Colour::Yellow);  // Caio has 300
    EXPECT_EQ(card.ReceiverMachine(), nullptr);
    EXPECT_EQ(cards.rig.caio->money, 300);
    Tap(card.buttonSkip);
    cards.rig.Frame();
    EXPECT_EQ(card.Turn(), 1);
    EXPECT_NE(card.Machine(), first);
    // Beto pays Caio in the second turn; the receiver is whoever is identified first.
    PlayTurn(cards, card, Colour::Blue, Colour::Yellow, false);
    cards.rig.Frame();
    EXPECT_EQ(cards.OpenCards(), 0);
    EXPECT_EQ(cards.rig.beto->money, 4500);
    EXPECT_EQ(cards.rig.caio->money, 800);
    EXPECT_EQ(cards.rig.ana->money, 1000);
    EXPECT_EQ(cards.Records(cards.rig.ana), 1u);
}

// ---- The back key and the table ----

// The back key closes an open card at any stage: face down, face up, keypad, machine. Nothing is
// recorded, nobody's money changes, and the table's transfer mode is off again.
TEST_P(CardModes, TheBackKeyClosesTheCardWithoutMovingMoney) {
    enum Stage { FaceDown, FaceUp, Keypad, Machine, Receipt, PayerMachine };
    for (Stage stage : {FaceDown, FaceUp, Keypad, Machine, Receipt, PayerMachine}) {
        CardRig cards(GetParam());
        const game::CardUnexpected dealt = stage == Keypad         ? TestCard(PayType::payValue, 0)
                                           : stage == PayerMachine ? TestCard(PayType::reciveAll, 200)
                                                                   : game::MyUtil::CARDS[1];
        PopupCard& card = cards.Deal(dealt);
        if (stage != FaceDown) cards.Turn(card);
        if (stage >= Keypad) {
            TableRig::Press(card.imagemButton->GetNode());
            cards.rig.app.Seconds(1.2);
        }
        if (stage == Receipt) {
            cards.rig.Present(*card.Machine(), Colour::Red);
            cards.rig.app.Seconds(2.0);
        }
        if (stage == PayerMachine) cards.BackKey();  // the step help goes first
        cards.BackKey();
        cards.rig.Frame();
        EXPECT_EQ(cards.OpenCards(), 0) << stage;
        EXPECT_EQ(cards.rig.ana->money, 1000) << stage;
        EXPECT_EQ(cards.Records(cards.rig.ana), 1u) << stage;
        EXPECT_EQ(cards.Records(cards.rig.beto), 2u) << stage;
        EXPECT_FALSE(cards.Saved(cards.rig.ana)) << stage;
        EXPECT_FALSE(cards.rig.Table().isPayingPlayer) << stage;
        EXPECT_EQ(cards.rig.HelpPopup(), nullptr) << stage;
        EXPECT_TRUE(cards.rig.Table().CanUnexpected()) << stage;
    }
}

// Once a payer of a reciveAll turn has paid, the back key cannot throw his money away: it opens the
// settings (the table's back button is hidden), and the turn ends as usual afterwards.
TEST_P(CardModes, TheBackKeyKeepsAReciveAllTurnWhosePayerHasPaid) {
    CardRig cards(GetParam());
    PopupCard& card = cards.Act(TestCard(PayType::reciveAll, 200));
    cards.rig.HelpPopup()->GetComponent<game::PopupHelpPayPlayer>()->OnClickClose();
    cards.rig.Frame();
    cards.rig.Present(*card.Machine(), Colour::Blue);
    ASSERT_NE(card.ReceiverMachine(), nullptr);
    EXPECT_EQ(cards.rig.beto->money, 4800);
    cards.rig.app.Seconds(0.5);
    cards.BackKey();  // the step help
    cards.BackKey();
    cards.rig.Frame();
    EXPECT_EQ(cards.OpenCards(), 1);
    Node* settings = nullptr;
    for (auto& child : cards.rig.Find("CanvasPopup")->Children())
        if (!child->IsDestroying() && child->GetComponent<game::PopupSettings>()) settings = child.get();
    ASSERT_NE(settings, nullptr);
    cards.BackKey();  // closes the settings again
    cards.rig.Frame();
    EXPECT_EQ(cards.OpenCards(), 1);

    // With cards the receiver's reader is armed although its help went by the back key.
    cards.rig.app.Seconds(2.0);
    ScreenMachine* receiver = card.ReceiverMachine();
    cards.rig.Present(*receiver, Colour::Red);
    cards.rig.app.Seconds(2.5);
    TableRig::PressDone(*receiver);
    EXPECT_EQ(cards.rig.ana->money, 1200);
    EXPECT_EQ(cards.Last(cards.rig.ana).transactionType, TType::ReceivePlayer);
    // Between turns the card can be closed again.
    cards.rig.app.Seconds(1.5);
    ASSERT_EQ(card.Turn(), 1);
    cards.BackKey();
    cards.rig.Frame();
    EXPECT_EQ(cards.OpenCards(), 0);
    EXPECT_EQ(cards.rig.caio->money, 300);
    EXPECT_FALSE(cards.rig.Table().isPayingPlayer);
}

// A card dealt while a table machine is still sliding back to the menu works on its own: the finished
// table machine takes nothing more and the card's payment is recorded once.
TEST_P(CardModes, ACardOpenedWhileATableMachineLeavesMovesMoneyOnce) {
    CardRig cards(GetParam());
    TableRig& rig = cards.rig;
    rig.PressMenu("ButtonPayBank");
    rig.Settle();
    rig.TypeAmount("100");
    rig.Settle();
    ScreenMachine* tableMachine = rig.Machine(3);
    ASSERT_NE(tableMachine, nullptr);
    rig.Present(*tableMachine, Colour::Blue);
    rig.app.Seconds(2.0);
    TableRig::PressDone(*tableMachine);
    rig.Frame();
    ASSERT_TRUE(rig.Table().CanUnexpected());
    ASSERT_NE(rig.Machine(3), nullptr);  // still on its way out

    PopupCard& card = cards.Act(game::MyUtil::CARDS[16]);
    ScreenMachine* machine = card.Machine();
    ASSERT_NE(machine, nullptr);
    rig.Present(*machine, Colour::Blue);
    rig.app.Seconds(2.0);
    TableRig::PressDone(*machine);
    rig.Frame();
    EXPECT_EQ(rig.beto->money, 3900);
    const auto& beto = game::MyUtil::transactions.at(rig.beto->id);
    ASSERT_EQ(beto.size(), 4u);
    EXPECT_EQ(beto[2].valuePrice, 100);
    EXPECT_EQ(beto[3].valuePrice, 1000);
    EXPECT_EQ(cards.Saved(rig.beto), std::make_pair(std::int64_t{3900}, std::size_t{4}));
}

// A save that fails after a card's movement is told to the players; the game goes on from memory.
TEST(PopupCardTest, AFailedSaveAfterACardIsTold) {
    CardRig cards(false);
    PopupCard& card = cards.Act(game::MyUtil::CARDS[1]);
    std::filesystem::remove_all(cards.rig.folder);  // the data folder is gone
    ScreenMachine* machine = card.Machine();
    ASSERT_NE(machine, nullptr);
    cards.rig.Present(*machine, Colour::Red);
    cards.rig.app.Seconds(2.0);
    TableRig::PressDone(*machine);
    cards.rig.Frame();
    EXPECT_EQ(cards.OpenCards(), 0);
    EXPECT_EQ(cards.rig.ana->money, 6000);
    EXPECT_EQ(cards.Last(cards.rig.ana).transactionType, TType::ReceiveBank);
    game::PopupMessageTitleOk* notice = nullptr;
    for (auto& child : cards.rig.Find("CanvasPopup")->Children())
        if (!child->IsDestroying())
            if (auto* shown = child->GetComponent<game::PopupMessageTitleOk>()) notice = shown;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(TableRig::TextOf(notice->textTitle), game::SaveFailureNotice::TEXT_TITLE);
}

// The card covers the table: neither its settings button nor its menu can be tapped while it is open.
TEST(PopupCardTest, TheCardCoversTheTablesButtons) {
    CardRig cards(false);
    PopupCard& card = cards.Act(game::MyUtil::CARDS[12]);
    for (const char* path : {"CanvasPopup/Hud/ButtonSettings", "Table/Strip/Menu/Operations/ButtonPayBank"}) {
        Node* button = cards.rig.Find(path);
        ASSERT_NE(button, nullptr);
        const engine::scene::Vector2 centre = engine::scene::WorldTransform(*button).Apply({0.0f, 0.0f});
        Node* hit = engine::input::HitTest::Pick(cards.rig.tree, centre);
        ASSERT_NE(hit, nullptr) << path;
        bool inCard = false;
        for (Node* n = hit; n; n = n->Parent()) inCard = inCard || n == &card.GetNode();
        EXPECT_TRUE(inCard) << path << " reached " << hit->Path();
    }
}

// An impossible colour is the machine's error.
TEST(PopupCardTest, DisableColorRejectsAnImpossibleColour) {
    CardRig cards(false);
    PopupCard& card = cards.Act(TestCard(PayType::reciveAll, 200));
    ScreenMachine* machine = card.Machine();
    ASSERT_NE(machine, nullptr);
    PopupCard::DisableColor(*machine, game::MyUtil::ColorPinType::Green);
    EXPECT_FALSE(machine->playerColorGreen->ActiveSelf());
    try {
        PopupCard::DisableColor(*machine, game::MyUtil::ColorPinType::TOTAL);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "!!! ERRO !!! PopupMachine - Tipo de cor inexistente");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CardModes, ::testing::Bool(), ModeName);

}  // namespace
