/*
 * Checks how money movements become records and how these read back as statement rows of a label
 * and a signed amount. The fixture seats four players with 10000 each and opens the ledger before
 * each test. The tests write through Append, RecordTransfer, RecordGifts and ResetLife, then
 * compare what Statement returns. Roster and records sit in static members of MyUtil, so each test
 * begins and ends with a Reset.
 */
#include <gtest/gtest.h>

#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"

using game::Ledger;
using game::MyUtil;
using game::Player;
using game::Transaction;
using Type = Transaction::TransactionType;
using Row = Ledger::StatementRow;

namespace {

class LedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyUtil::Reset();
        const char* names[] = {"Ana", "Bruno", "Carla", "Davi"};
        // Ids run from 1 to 4 while roster slots run from 0 to 3, so P(0) has id 1 and owns
        // transactions[1].
        for (int i = 0; i < 4; ++i) {
            auto c = static_cast<MyUtil::ColorPinType>(i);
            MyUtil::players.push_back(std::make_shared<Player>(i + 1, names[i], 10000, MyUtil::GetColorByEnum(c),
                                                               MyUtil::GetDisabledColorByEnum(c), c));
        }
        // Comes after the roster is filled, because the opening records are expected to hold these
        // players.
        Ledger::Open(10000);
    }
    void TearDown() override { MyUtil::Reset(); }
    // Returns the roster's own pointer by reference, so std::swap on two results reorders the
    // roster itself.
    std::shared_ptr<Player>& P(int i) { return MyUtil::players[static_cast<std::size_t>(i)]; }
};

TEST_F(LedgerTest, OpeningGivesOneListPerIdAndAnEmptyListZero) {
    ASSERT_EQ(MyUtil::transactions.size(), 5u);
    EXPECT_TRUE(MyUtil::transactions[0].empty());
    for (int id = 1; id <= 4; ++id) {
        ASSERT_EQ(MyUtil::transactions[static_cast<std::size_t>(id)].size(), 1u);
        const Transaction& t = MyUtil::transactions[static_cast<std::size_t>(id)][0];
        EXPECT_EQ(t.player->id, id);
        EXPECT_EQ(t.transactionType, Type::InitialMoney);
        EXPECT_EQ(t.valuePrice, 10000);
        EXPECT_EQ(t.playerDestiny, nullptr);
    }
    EXPECT_EQ(Ledger::Statement(*P(0)), (std::vector<Row>{{"Saldo inicial:", "+10.000"}}));
    EXPECT_EQ(Ledger::BalanceText(*P(0)), "$ 10.000");
}

TEST_F(LedgerTest, StatementShowsTheLastFourOldestFirstWithLabelsAndSigns) {
    // With the opening record Ana ends up with six records, so the four-row statement drops the
    // opening 10.000 and this 250.
    Ledger::Append(P(0), Type::PayBank, 250);
    Ledger::Append(P(0), Type::ReceiveBank, 0);
    Ledger::RecordTransfer(P(0), P(1), 1500);
    Ledger::RecordTransfer(P(2), P(0), 1000000);
    Ledger::Append(P(0), Type::ReceiveSalary, 5000);
    EXPECT_EQ(Ledger::Statement(*P(0)), (std::vector<Row>{{"Depósito do Banco:", "+0"},
                                                          {"Pagamento para Bruno", "-1.500"},
                                                          {"Depósito de Carla", "+1.000.000"},
                                                          {"Depósito do salário:", "+5.000"}}));
    EXPECT_EQ(Ledger::Statement(*P(1)),
              (std::vector<Row>{{"Saldo inicial:", "+10.000"}, {"Depósito de Ana", "+1.500"}}));
    EXPECT_EQ(Ledger::Statement(*P(2))[1], (Row{"Pagamento para Ana", "-1.000.000"}));
}

TEST_F(LedgerTest, GiftsAndResetOfLife) {
    std::swap(P(0), P(3));  // a ranking reordered the roster; the ledger is still found through the ids
    // Each of the three others pays 1000, so the receiver's single record is 3 x 1000 = 3.000.
    Ledger::RecordGifts(P(2), 1000);
    EXPECT_EQ(Ledger::Statement(*P(2)).back(), (Row{"Depósito de presentes:", "+3.000"}));
    for (int i : {0, 1, 3}) EXPECT_EQ(Ledger::Statement(*P(i)).back(), (Row{"Pagamento de presente:", "-1.000"}));

    std::shared_ptr<Player> carla = MyUtil::players[2];
    // Adds one more record to both lists: Carla's must vanish with the reset, Bruno's must survive
    // it.
    Ledger::RecordTransfer(MyUtil::players[1], carla, 10);
    Ledger::ResetLife(carla, 7000);
    EXPECT_EQ(carla->money, 7000);
    EXPECT_EQ(Ledger::Statement(*carla), (std::vector<Row>{{"Saldo inicial:", "+7.000"}}));
    // Records of others that name the reset player stay.
    EXPECT_EQ(Ledger::Statement(*MyUtil::players[1]).back().operation, "Pagamento para Carla");
}

TEST_F(LedgerTest, AnImpossibleTypeIsAnError) {
    // Stands outside the try block: storing the odd type must succeed, and the error is due when
    // the statement is built.
    Ledger::Append(P(0), static_cast<Type>(8), 1);
    try {
        Ledger::Statement(*P(0));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "!!! ERRO !!! PopupBalance - Tipo de transação inexistente");
    }
}

}  // namespace
