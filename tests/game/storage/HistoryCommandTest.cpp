/*
 * Runs the storage command in-process on string streams and compares its exit code and printed
 * text with what a short match should give. The fixture builds that match in the static state of
 * MyUtil and MatchJournal: three players, a bank payment, and a transfer that is then undone.
 * Write turns this state into files in the test's folder, with or without the journal, and History
 * then runs the command on that folder. Write has to come before the command, since the command
 * reports from the files.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/FileSystem.h"
#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/MyUtil.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/MatchJournalFile.h"
#include "game/storage/StorageCommands.h"
#include "tests/game/storage/StorageTestFolder.h"

using game::Ledger;
using game::ManagerStorage;
using game::MatchJournal;
using game::MyUtil;
using game::Player;
using Type = game::Transaction::TransactionType;

namespace {

// The error text is kept so that a failing check can print why the command refused.
struct Ran {
    int code;
    std::string out, err;
};

// The command gets an empty input stream. The folder is where it looks for the save when the
// arguments name no file.
Ran History(const std::vector<std::string>& args, const std::string& folder) {
    std::istringstream in;
    std::ostringstream out, err;
    int code = game::RunStorageCommand(args, folder, in, out, err);
    return {code, out.str(), err.str()};
}

class HistoryCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyUtil::Reset();
        // A fixed clock makes the printed times predictable: the expected lines below show 10:05.
        MatchJournal::clock = [] { return std::string("2027-01-02T10:05:00"); };
        const char* names[] = {"Ana", "Bia", "Caio"};
        for (int i = 0; i < 3; ++i) {
            auto c = static_cast<MyUtil::ColorPinType>(i);
            MyUtil::players.push_back(std::make_shared<Player>(i + 1, names[i], 10000, MyUtil::GetColorByEnum(c),
                                                               MyUtil::GetDisabledColorByEnum(c), c));
        }
        Ledger::Open(10000);
        auto& ana = MyUtil::players[0];
        ana->money -= 500;
        Ledger::Append(ana, Type::PayBank, 500);
        MatchJournal::RecordPayBank(*ana, 500);
        auto& bia = MyUtil::players[1];
        auto& caio = MyUtil::players[2];
        bia->money -= 700;
        caio->money += 700;
        Ledger::RecordTransfer(bia, caio, 700);
        MatchJournal::RecordTransfer(*bia, *caio, 700);
        // Entry 0 is the opening, 1 the payment and 2 the transfer. Undoing takes the transfer's
        // records out of the ledger, but its entry stays in the journal, marked as undone.
        ASSERT_TRUE(MatchJournal::Undo(2));
    }
    void TearDown() override { MyUtil::Reset(); }

    // The match of MyUtil written as the app writes it; with or without its journal.
    void Write(bool journal) {
        game::SaveDataModel model;
        model.players = ManagerStorage::CastToListPlayerModel(MyUtil::players);
        model.transactions = ManagerStorage::CastToTransactionModel(MyUtil::transactions);
        // A failed ASSERT returns from Write alone; the calling test goes on with the failure
        // noted.
        ASSERT_TRUE(ManagerStorage::WriteSaveFile(folder.File("savedGameData.bkk"), model));
        if (journal) {
            ASSERT_TRUE(game::MatchJournalFile::Write(folder.File("matchJournal.json"), MatchJournal::journal));
        }
    }

    storage_test::TestFolder folder;
};

TEST_F(HistoryCommandTest, PrintsOneLinePerMovementInOrderWithTheUndoneMarked) {
    Write(true);
    // With the match gone from memory, the output can come from the files alone.
    MyUtil::Reset();
    Ran ran = History({"savefile", "history"}, folder.path);
    ASSERT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.out,
              "0 10:05 Início da partida: $ 10.000 para cada jogador\n"
              "1 10:05 Ana pagou $ 500 ao banco\n"
              "2 10:05 Bia pagou $ 700 para Caio (desfeito)\n");
    // FILE's folder holds the journal; nothing was written there.
    Ran named = History({"savefile", "history", folder.File("savedGameData.bkk")}, "");
    EXPECT_EQ(named.out, ran.out);
    // Two files: the save and the journal that Write made.
    EXPECT_EQ(engine::platform::FileSystem::ListFolder(folder.path).size(), 2u);
}

TEST_F(HistoryCommandTest, JsonHoldsTheRowsAndTheEntries) {
    Write(true);
    Ran ran = History({"savefile", "history", "--json"}, folder.path);
    ASSERT_EQ(ran.code, 0) << ran.err;
    auto j = nlohmann::json::parse(ran.out);
    EXPECT_TRUE(j["matched"].get<bool>());
    ASSERT_EQ(j["rows"].size(), 3u);
    // The JSON sentence has no "(desfeito)" ending; the undone flag beside it says so instead.
    EXPECT_EQ(j["rows"][2]["sentence"], "Bia pagou $ 700 para Caio");
    EXPECT_TRUE(j["rows"][2]["undone"].get<bool>());
    // Players are named by id, counted from 1: Bia is 2 and Caio is 3.
    EXPECT_EQ(j["rows"][2]["players"], nlohmann::json::array({2, 3}));
    EXPECT_EQ(j["entries"][1]["kind"], "PayBank");
    EXPECT_EQ(j["entries"][1]["records"][0], nlohmann::json::array({1, 1, 1, 500, 1, 0}));
}

TEST_F(HistoryCommandTest, ASaveWithoutItsJournalPrintsTheLedgerWithoutDetails) {
    Write(false);
    Ran ran = History({"savefile", "history"}, folder.path);
    ASSERT_EQ(ran.code, 0) << ran.err;
    // The rows go player by player, so Ana's payment stands before Bia's opening. The undone
    // transfer is missing because its records have left the ledger.
    EXPECT_EQ(ran.out,
              "0 10:05 Ana: Saldo inicial: +$ 10.000 (sem detalhes)\n"
              "0 10:05 Ana: Pagamento para Banco: -$ 500 (sem detalhes)\n"
              "0 10:05 Bia: Saldo inicial: +$ 10.000 (sem detalhes)\n"
              "0 10:05 Caio: Saldo inicial: +$ 10.000 (sem detalhes)\n");
}

TEST_F(HistoryCommandTest, WithoutASavedMatchItFailsWithTheReason) {
    Ran ran = History({"savefile", "history"}, folder.path);
    EXPECT_EQ(ran.code, 1);
    EXPECT_NE(ran.err.find("savedGameData.bkk"), std::string::npos) << ran.err;
    EXPECT_EQ(History({"savefile", "history", "a", "b"}, folder.path).code, 1);
}

}  // namespace
