/*
 * Checks that save files travel between this program and the .NET serializer in both directions,
 * by running small C# programs under Mono. Each C# run either writes a save together with a JSON
 * description of it, or reads a save and describes it as JSON, and the tests compare that JSON
 * with what SaveDataJson makes of the same data. Further tests resume such a file as a live match,
 * look at its statements and history, and save or undo. Tests that load a match fill the static
 * state of MyUtil and reset it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/MoneyMath.h"
#include "game/core/MyUtil.h"
#include "game/machines/ScreenBalance.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/SaveDataFormat.h"
#include "game/storage/SaveDataJson.h"
#include "game/storage/StorageCommands.h"
#include "tests/support/AppTestFrame.h"

using game::ManagerStorage;
using game::MyUtil;
using game::SaveDataFormat;
using game::SaveDataJson;
using game::SaveDataModel;

namespace {

// The build supplies this macro as the folder that holds the compiled C# programs.
const std::string BIN = MAQ_INTEROP_BIN;
const char* INSTALL_HINT =
    "Mono is needed for these tests: install it with tools/setup-deps test "
    "(Debian packages mono-mcs and mono-runtime), then rebuild.";

// Each test works in a temporary folder of its own, so file names may repeat between tests. A
// failed ASSERT in SetUp keeps the test body from running.
class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without Mono fails these tests with the install hint; they are not skipped.
        ASSERT_EQ(std::system("command -v mono > /dev/null 2>&1"), 0) << INSTALL_HINT;
        ASSERT_TRUE(std::filesystem::exists(BIN + "/Assembly-CSharp.exe")) << INSTALL_HINT;
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-interop-XXXXXX").string();
        work = mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    // Runs the C# program; its output goes to a log whose text is returned on failure.
    void Mono(const std::string& program, const std::string& args) {
        std::string log = work + "/mono.log";
        // The arguments are pasted into a shell command and split at spaces, so a path in them
        // must not contain one. Error output joins normal output in the log, which each call
        // overwrites.
        std::string command = "mono " + BIN + "/" + program + ".exe " + args + " > " + log + " 2>&1";
        int code = std::system(command.c_str());
        std::ifstream in(log);
        // The log is read before the check, so a failing exit code is reported with the program's
        // own output.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(code, 0) << command << "\n" << text;
    }

    // A missing or broken file makes parse throw, which ends the test as a failure.
    static nlohmann::json ReadJson(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }

    // Binary mode keeps each byte as stored. A file that can't be opened gives an empty vector.
    static std::vector<std::uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string work;
};

// The same C# run writes the save and its JSON, so the JSON serves as the expected content for our
// reader. The cases vary the writing program, the culture, the amount of data and the interned
// switch.
TEST_F(Interop, MonoFilesReadEqual) {
    struct Case {
        const char* program;
        const char* culture;
        const char* size;
        bool interned;
    };
    const Case cases[] = {
        {"Assembly-CSharp", "pt-BR", "small", true},
        {"Plain", "en-US", "small", false},
        {"Decorated", "pt-BR", "large", false},
        {"Decorated", "en-US", "small", true},
    };
    for (const Case& c : cases) {
        std::string name = std::string(c.program) + "-" + c.culture + "-" + c.size;
        SCOPED_TRACE(name);
        std::string file = work + "/" + name + ".bkk", json = work + "/" + name + ".json";
        Mono(c.program,
             "write " + file + " " + json + " " + c.culture + " " + c.size + (c.interned ? " interned" : ""));
        auto model = ManagerStorage::ReadSaveFile(file);
        ASSERT_TRUE(model) << model.Error();
        nlohmann::json expected = ReadJson(json);
        EXPECT_EQ(expected["dateKind"], "Local");
        // SaveDataJson has no such key, so it is checked on its own and removed before the whole
        // documents are compared.
        expected.erase("dateKind");
        EXPECT_EQ(nlohmann::json(SaveDataJson::ToJson(model.Value())), expected);
        // The colour text of either culture gives the game's colours back.
        for (const auto& player : ManagerStorage::CastToListPlayer(model.Value().players)) {
            EXPECT_EQ(player->pinColor, MyUtil::GetColorByEnum(player->pinColorEnum)) << player->name;
            EXPECT_EQ(player->pinColorDisable, MyUtil::GetDisabledColorByEnum(player->pinColorEnum)) << player->name;
        }
    }
}

// Reading a file and writing it again must give the same bytes. Only files of Assembly-CSharp
// written with the interned switch are held to this; the other variants are compared by content in
// MonoFilesReadEqual.
TEST_F(Interop, WriterMatchesTheSerializerByteForByte) {
    for (const char* size : {"small", "large"}) {
        SCOPED_TRACE(size);
        std::string file = work + "/" + size + ".bkk";
        Mono("Assembly-CSharp", "write " + file + " " + work + "/" + size + ".json pt-BR " + size + " interned");
        auto original = Bytes(file);
        auto model = SaveDataFormat::Read(original);
        ASSERT_TRUE(model) << model.Error();
        EXPECT_EQ(SaveDataFormat::Write(model.Value()), original);
    }
}

// The opposite direction: a model built here is written by our code and read by the C# programs.
// The data is picked for its edges, such as accents, emoji, quotes and an empty name.
TEST_F(Interop, MonoReadsOurFiles) {
    SaveDataModel m;
    const char* names[] = {"Ana Lúcia", "Zé 😀", "João \"Jota\"", "Çãõ 🎲🏦", "", "Bob"};
    for (int i = 0; i < 6; ++i) {
        auto color = static_cast<MyUtil::ColorPinType>(i);
        // The balances run 10000, 7500, 5000, 2500, 0 and -2500, so zero and a negative amount are
        // covered.
        auto player = std::make_shared<game::Player>(i + 1, names[i], 10000 - 2500 * i, MyUtil::GetColorByEnum(color),
                                                     MyUtil::GetDisabledColorByEnum(color), color);
        m.players.push_back(*ManagerStorage::CastToPlayerModel(player));
    }
    // Lists are indexed by player id, and ids run from 1 to 6, so seven are needed and list 0
    // stays empty.
    m.transactions.resize(7);
    for (int k = 0; k < 300; ++k) {
        const auto& p = m.players[static_cast<std::size_t>(k % 5)];  // player 6's list stays empty
        std::optional<game::PlayerModel> other;
        // One record in four names a counterpart, 75 of the 300; the others leave it empty. At k =
        // 13 both indexes come to 3, so a record whose player and counterpart are the same is
        // covered too.
        if (k % 4 == 1) other = m.players[static_cast<std::size_t>((k + 2) % 6)];
        // Record 7 carries the largest amount allowed; the others go from 0 to 29900 in steps of
        // 100.
        std::int64_t value = k == 7 ? game::MoneyMath::MAX_MAGNITUDE : k * 100;
        // k % 8 runs through the type numbers 0 to 7.
        m.transactions[static_cast<std::size_t>(p.id)].push_back({p, k % 8, value, other});
    }
    m.playWithCards = true;
    m.date = {2025, 1, 31};
    std::string file = work + "/ours.bkk";
    ASSERT_TRUE(ManagerStorage::WriteSaveFile(file, m));
    for (const char* program : {"Assembly-CSharp", "Plain"}) {
        SCOPED_TRACE(program);
        Mono(program, "read " + file + " " + work + "/ours.json");
        nlohmann::json read = ReadJson(work + "/ours.json");
        EXPECT_EQ(read["dateKind"], "Local");
        read.erase("dateKind");
        // The date was set by hand above, so it takes part in this comparison.
        EXPECT_EQ(read, nlohmann::json(SaveDataJson::ToJson(m)));
    }
}

// The .NET fixture holds records the game never writes but the format allows: no player snapshot,
// another player's snapshot in a list, transfers without counterpart. The match resumes, the statements
// show them as they stand, and the next save reads back in .NET as the file it came from.
TEST_F(Interop, RecordsTheGameNeverWritesResumeShowAndSaveBack) {
    std::string data = work + "/data";
    // Set before SavedGamePath is asked for, so the C# program writes its file where
    // ManagerStorage will look for the save.
    ASSERT_TRUE(engine::platform::FileSystem::SetDataFolder(data));
    std::string json = work + "/peer.json";
    Mono("Assembly-CSharp", "write " + ManagerStorage::SavedGamePath() + " " + json + " pt-BR small interned");

    test_support::AppTestFrame app;
    game::RegisterGameTypes();
    MyUtil::Reset();
    // Scenes load empty here; the storage manager is the only object the test adds before the
    // statements.
    app.Tree().SetSceneLoader([](engine::scene::SceneTree&, const std::string&) {});
    app.Tree().LoadSceneNow("Table");
    auto node = std::make_unique<engine::scene::Node>("ManagerStorage");
    node->AddComponent<ManagerStorage>();
    app.Tree().AddToScene(std::move(node));
    ManagerStorage* storage = ManagerStorage::Instance;
    ASSERT_NE(storage, nullptr);

    auto offered = storage->GetSavedGameData();
    ASSERT_TRUE(offered) << offered.Error();
    // There are three outcomes: an error, success without a save, and success with one. Only the
    // last will do.
    ASSERT_TRUE(offered.Value().has_value());
    EXPECT_EQ(offered.Value()->players.size(), 6u);
    auto loaded = storage->LoadGame();
    ASSERT_TRUE(loaded) << loaded.Error();
    ASSERT_EQ(MyUtil::players.size(), 6u);

    // The player is an index into MyUtil::players, and the rows are in the order shown. The
    // transfer of 1500 appears in both cases, as "-1.500" for the payer and "+1.500" for the
    // receiver. A label that ends in a space belongs to a transfer without counterpart.
    struct Case {
        std::size_t player;
        std::vector<std::string> operations, values;
    } cases[] = {
        {0,
         {"Saldo inicial:", "Pagamento para Zé 😀", "Depósito do Banco:", "Pagamento para "},
         {"+10.000", "-1.500", "+700", "-300"}},
        {1,
         {"Saldo inicial:", "Depósito de João", "Depósito de ", "Pagamento para João"},
         {"+10.000", "+1.500", "+250", "-125"}},
    };
    auto texts = [](const std::vector<engine::scene::Handle<engine::ui::Text>>& handles) {
        std::vector<std::string> out;
        for (const auto& t : handles) out.push_back(t ? t->GetText() : "<none>");
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        auto& screen = app.Tree().AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("ScreenBalance"));
        auto* statement = screen.GetComponent<game::ScreenBalance>();
        ASSERT_NE(statement, nullptr);
        statement->Configure(MyUtil::players[c.player]);
        EXPECT_EQ(statement->textPlayerName1->GetText(), MyUtil::players[c.player]->name);
        EXPECT_EQ(texts(statement->transactionOperations), c.operations);
        EXPECT_EQ(texts(statement->transactionValues), c.values);
        screen.Destroy();
        // The frame lets the pending destruction finish before the next statement screen is added.
        app.Frame();
    }

    // This overwrites the file the C# program wrote; its JSON in peer.json still holds the
    // original content to compare with.
    auto saved = storage->SaveGame();
    ASSERT_TRUE(saved) << saved.Error();
    nlohmann::json expected = ReadJson(json);
    // The date is taken out on both sides and not compared. The dateKind key stays in, since both
    // documents come from the C# programs.
    expected.erase("date");
    for (const char* program : {"Assembly-CSharp", "Plain"}) {
        SCOPED_TRACE(program);
        Mono(program, "read " + ManagerStorage::SavedGamePath() + " " + work + "/back.json");
        nlohmann::json back = ReadJson(work + "/back.json");
        back.erase("date");
        EXPECT_EQ(back, expected);
    }
    // The match is static and would outlive this test.
    MyUtil::Reset();
}

}  // namespace

namespace {

// A match the .NET serializer wrote resumes with every record in the history, rows without details,
// and nothing to undo until a new movement, whose undo gives the .NET match back.
TEST_F(Interop, AMonoMatchShowsItsRecordsInTheHistoryAndOffersNoUndoUntilANewMovement) {
    for (const char* program : {"Assembly-CSharp", "Decorated"}) {
        SCOPED_TRACE(program);
        std::string file = work + "/" + program + ".bkk";
        Mono(program, "write " + file + " " + work + "/" + program + ".json pt-BR small interned");
        auto model = ManagerStorage::ReadSaveFile(file);
        ASSERT_TRUE(model) << model.Error();
        // The total over all the lists, against which the number of history rows is checked.
        std::size_t records = 0;
        for (const auto& list : model.Value().transactions) records += list.size();

        std::istringstream in;
        std::ostringstream out, err;
        // The command runs in this process on string streams, so its JSON can be parsed from out
        // and its error text shown on failure.
        ASSERT_EQ(game::RunStorageCommand({"savefile", "history", file, "--json"}, "", in, out, err), 0) << err.str();
        nlohmann::json history = nlohmann::json::parse(out.str());
        EXPECT_FALSE(history["matched"].get<bool>());
        ASSERT_EQ(history["rows"].size(), records);
        for (const auto& row : history["rows"]) EXPECT_TRUE(row["withoutDetails"].get<bool>());

        // Reconcile takes no arguments and works on the static match, so both lists have to be
        // filled first.
        MyUtil::players = ManagerStorage::CastToListPlayer(model.Value().players);
        MyUtil::transactions = ManagerStorage::CastToTransaction(model.Value().transactions);
        EXPECT_EQ(game::MatchJournal::Reconcile(), game::MatchJournal::Reconciliation::Rebuilt);
        EXPECT_EQ(game::MatchJournal::Undoable(), nullptr);
        // A copy in model form, because the payment and its undo change the live transactions.
        const auto before = ManagerStorage::CastToTransactionModel(MyUtil::transactions);
        auto& payer = MyUtil::players.front();
        const std::int64_t money = payer->money;
        // A payment to the bank made by hand in its three parts: the balance, the ledger entry and
        // the journal record. All must carry the same 10 for the undo to lead back to the start.
        payer->money -= 10;
        game::Ledger::Append(payer, game::Transaction::TransactionType::PayBank, 10);
        game::MatchJournal::RecordPayBank(*payer, 10);
        ASSERT_NE(game::MatchJournal::Undoable(), nullptr);
        ASSERT_TRUE(game::MatchJournal::Undo(game::MatchJournal::Undoable()->number));
        EXPECT_EQ(payer->money, money);
        // Equality with the copy shows that the undo takes the ledger entry out again rather than
        // adding a second one against it.
        EXPECT_EQ(ManagerStorage::CastToTransactionModel(MyUtil::transactions), before);
        // Once the new movement is undone, the records from the file still offer nothing to undo.
        EXPECT_EQ(game::MatchJournal::Undoable(), nullptr);
        // Clears the match so that the second program's file starts from an empty state.
        MyUtil::Reset();
    }
}

}  // namespace
