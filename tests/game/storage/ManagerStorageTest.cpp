/*
 * Exercises the storage service on real files in a folder of its own: settings, saving and loading
 * a match, damaged files and the copies moved aside. The fixture makes a scene tree current and
 * adds a node with the service, which then publishes itself as the static Instance. StartMatch
 * fills the static roster and ledger that SaveGame writes and LoadGame replaces. The tests call
 * the service, alter the files behind its back, and then compare the files, the returned errors
 * and the static state.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/platform/FileSystem.h"
#include "engine/platform/LocalDate.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/GameTypes.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/SaveDataFormat.h"
#include "tests/game/storage/StorageTestFolder.h"

using engine::platform::FileSystem;
using engine::platform::Settings;
using namespace engine::scene;
using game::Ledger;
using game::ManagerStorage;
using game::MyUtil;
using game::Player;
using Type = game::Transaction::TransactionType;

namespace {

class ManagerStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::time::Clock::Main().Reset();
        MyUtil::Reset();
        SceneTree::SetCurrent(&tree);
        // An empty loader lets scenes be plain names, so a scene change needs no layout file.
        tree.SetSceneLoader([](SceneTree&, const std::string&) {});
        tree.LoadSceneNow("One");
        auto node = std::make_unique<Node>("ManagerStorage");
        node->AddComponent<ManagerStorage>();
        tree.AddToScene(std::move(node));
        // No frame has run yet: Instance has to be set as soon as the node joins the scene.
        storage = ManagerStorage::Instance;
        ASSERT_NE(storage, nullptr);
    }
    // The tree is a member and dies after TearDown, so the static current pointer is cleared
    // first; otherwise it would point at a destroyed tree.
    void TearDown() override {
        SceneTree::SetCurrent(nullptr);
        MyUtil::Reset();
    }
    // The clock moves before the step, so that the step sees the new time.
    void Frame() {
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
    }

    // Both pin colours are derived from the enum value. The load test relies on this when it
    // compares them again.
    static std::shared_ptr<Player> NewPlayer(int id, const std::string& name, MyUtil::ColorPinType color) {
        return std::make_shared<Player>(id, name, 10000, MyUtil::GetColorByEnum(color),
                                        MyUtil::GetDisabledColorByEnum(color), color);
    }

    // Three players, the ledger opened, a transfer and a bank payment.
    static void StartMatch() {
        // The second name holds a two-byte and a four-byte UTF-8 character, so text that is cut or
        // recoded on its way through the file would show.
        MyUtil::players = {NewPlayer(1, "Ana", MyUtil::ColorPinType::Red),
                           NewPlayer(2, "Zé 😀", MyUtil::ColorPinType::Grey),
                           NewPlayer(3, "Bia", MyUtil::ColorPinType::Blue)};
        Ledger::Open(10000);
        auto& ana = MyUtil::players[0];
        auto& ze = MyUtil::players[1];
        // The ledger calls just record a movement; the balance has to be changed by hand beside
        // them. Ana ends with 10000 - 1500 - 200 = 8300 and Zé with 10000 + 1500 = 11500.
        ana->money -= 1500;
        ze->money += 1500;
        Ledger::RecordTransfer(ana, ze, 1500);
        ana->money -= 200;
        Ledger::Append(ana, Type::PayBank, 200);
        MyUtil::playWithCards = true;
    }

    // Reads the raw bytes, so that two states of a file can be compared exactly. A file that
    // cannot be opened gives an empty vector.
    static std::vector<std::uint8_t> FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Declared before the tree and therefore destroyed after it, so the folder object outlives the
    // service's node.
    storage_test::TestFolder folder;
    SceneTree tree;
    ManagerStorage* storage = nullptr;
};

TEST_F(ManagerStorageTest, OneInstanceSurvivesSceneChangesAndASecondCopyRemovesItsNode) {
    auto second = std::make_unique<Node>("SecondStorage");
    second->AddComponent<ManagerStorage>();
    // The handle does not keep the node alive and turns false once the node is gone, where a plain
    // reference would dangle.
    Handle<Node> secondNode(&tree.AddToScene(std::move(second)));
    tree.RequestScene("Two");
    Frame();
    EXPECT_FALSE(secondNode);
    EXPECT_EQ(ManagerStorage::Instance, storage);
    EXPECT_TRUE(storage->IsLive());
}

// Reading a missing key also writes its default, so four reads in an empty folder leave exactly
// four entries on disk.
TEST_F(ManagerStorageTest, FirstReadsStoreTheDefaults) {
    EXPECT_EQ(storage->GetMusicVolume(), 0.5f);
    EXPECT_EQ(storage->GetSoundVolume(), 0.5f);
    EXPECT_EQ(storage->GetMute(), 0);
    EXPECT_EQ(storage->GetInitialMoney(), 10000);

    // A separate Settings object loads the file itself, so the check does not just see the values
    // held in memory. The initial money is stored as text, not as a number.
    Settings disk(folder.File("settings.json"));
    ASSERT_TRUE(disk.Load());
    EXPECT_EQ(disk.Entries(),
              (std::map<std::string, Settings::Value>{
                  {"MusicVolume", 0.5f}, {"SoundVolume", 0.5f}, {"Mute", 0}, {"InitialValue", "10000"}}));
}

TEST_F(ManagerStorageTest, SettingsSurviveARestart) {
    // Zero is a real choice and must not be mistaken for a missing value, which would give 10000.
    storage->SetInitialMoney(0);
    EXPECT_EQ(storage->GetInitialMoney(), 0);
    storage->SetMusicVolume(0.7f);
    storage->SetSoundVolume(0.0f);
    storage->SetMute(1);
    storage->SetInitialMoney(-25000);
    // The game-mode keys are written without a flush; the next setter makes them durable.
    Settings::Default().SetInt("BonusGame", 1);
    Settings disk(folder.File("settings.json"));
    ASSERT_TRUE(disk.Load());
    EXPECT_FALSE(disk.HasKey("BonusGame"));
    // The value is the same as before, yet the call still has to write the store, because it
    // carries BonusGame to disk with it.
    storage->SetMute(1);

    // A new process: the store is read again from the file.
    storage_test::TestFolder elsewhere;
    // Making another TestFolder switches the data folder, so the default store starts empty there.
    // Mute reading 0 instead of 1 shows that the old values were really dropped before the first
    // folder is read again.
    EXPECT_EQ(storage->GetMute(), 0);
    FileSystem::SetDataFolder(folder.path);
    EXPECT_EQ(storage->GetMusicVolume(), 0.7f);
    EXPECT_EQ(storage->GetSoundVolume(), 0.0f);
    EXPECT_EQ(storage->GetMute(), 1);
    EXPECT_EQ(storage->GetInitialMoney(), -25000);
    EXPECT_EQ(Settings::Default().GetInt("BonusGame", 0), 1);
    EXPECT_EQ(Settings::Default().GetInt("UnexpectedGame", 0), 0);
}

// Covers text that is no number and a value of the wrong type: both give the default. An integer
// outside 0 and 1 for Mute is returned as it stands.
TEST_F(ManagerStorageTest, AMalformedInitialValueFallsBackToTheDefault) {
    Settings::Default().SetString("InitialValue", "dez mil");
    Settings::Default().SetInt("Mute", 7);
    Settings::Default().SetString("MusicVolume", "alto");
    EXPECT_EQ(storage->GetInitialMoney(), 10000);
    EXPECT_EQ(storage->GetMute(), 7);
    EXPECT_EQ(storage->GetMusicVolume(), 0.5f);
    // The bad text is also replaced in the store, not just passed over by the getter.
    EXPECT_EQ(Settings::Default().GetString("InitialValue"), "10000");
}

TEST_F(ManagerStorageTest, SaveAndLoadGiveBackTheMatch) {
    StartMatch();
    ASSERT_TRUE(storage->SaveGame());
    ASSERT_TRUE(storage->HasSavedGame());

    // There are two layers to check: the result fails when the file cannot be read, while the
    // optional inside it is empty when there is no saved game.
    auto saved = storage->GetSavedGameData();
    ASSERT_TRUE(saved) << saved.Error();
    ASSERT_TRUE(saved.Value().has_value());
    EXPECT_EQ(saved.Value()->date, engine::platform::LocalDate::Today());
    // Colours are saved as text, with a decimal comma inside each number and # between the
    // numbers.
    EXPECT_EQ(saved.Value()->players[1].pinColor, "0,4584#0,4627#0,4588#1");

    // Play on after the save: rank, pay, start another list; the load brings the saved state back.
    struct Row {
        Type type;
        std::int64_t value;
        std::string name;
        bool counterpart;
    };
    // Copied as plain values, because the steps below rename a player and add a record; pointers
    // into the live ledger would follow those changes.
    std::vector<std::vector<Row>> ledgerAtSave;
    for (const auto& list : MyUtil::transactions) {
        auto& rows = ledgerAtSave.emplace_back();
        for (const auto& t : list)
            rows.push_back({t.transactionType, t.valuePrice, t.player->name, t.playerDestiny != nullptr});
    }
    // Sorting by money puts Zé (11500) first, then Bia (10000) and Ana (8300). The lines below
    // therefore change Zé, and the load has to restore the order of the roster as well as its
    // values.
    std::sort(MyUtil::players.begin(), MyUtil::players.end(), [](auto& a, auto& b) { return a->money > b->money; });
    MyUtil::players[0]->money = 1;
    MyUtil::players[0]->name = "renomeado";
    // This record is newer than the save, so the load has to drop it; the comparison of list sizes
    // below would reveal it.
    Ledger::Append(MyUtil::players[0], Type::ReceiveSalary, 5000);
    MyUtil::playWithCards = false;

    ASSERT_TRUE(storage->LoadGame());
    ASSERT_EQ(MyUtil::players.size(), 3u);
    EXPECT_EQ(MyUtil::players[0]->name, "Ana");
    EXPECT_EQ(MyUtil::players[0]->money, 8300);
    EXPECT_EQ(MyUtil::players[1]->money, 11500);
    EXPECT_EQ(MyUtil::players[1]->pinColorEnum, MyUtil::ColorPinType::Grey);
    // The comparison is exact, so a colour that lost precision in its text form would fail here.
    for (const auto& p : MyUtil::players) {
        EXPECT_EQ(p->pinColor, MyUtil::GetColorByEnum(p->pinColorEnum));
        EXPECT_EQ(p->pinColorDisable, MyUtil::GetDisabledColorByEnum(p->pinColorEnum));
    }
    EXPECT_TRUE(MyUtil::playWithCards);
    // Lists are indexed by player id, which starts at 1: three players need four lists, and list 0
    // stays empty.
    ASSERT_EQ(MyUtil::transactions.size(), 4u);
    EXPECT_TRUE(MyUtil::transactions[0].empty());
    for (std::size_t k = 0; k < 4; ++k) {
        ASSERT_EQ(MyUtil::transactions[k].size(), ledgerAtSave[k].size());
        for (std::size_t i = 0; i < ledgerAtSave[k].size(); ++i) {
            const auto& got = MyUtil::transactions[k][i];
            const auto& want = ledgerAtSave[k][i];
            EXPECT_EQ(got.transactionType, want.type);
            EXPECT_EQ(got.valuePrice, want.value);
            EXPECT_EQ(got.player->name, want.name);
            EXPECT_EQ(got.playerDestiny != nullptr, want.counterpart);
        }
    }
    // Records hold their own snapshots, not the roster's players.
    const auto& transfer = MyUtil::transactions[1][1];
    EXPECT_EQ(transfer.playerDestiny->name, "Zé 😀");
    EXPECT_NE(transfer.player.get(), MyUtil::players[0].get());
    MyUtil::players[1]->name = "outro";
    // Entry 0 of Ana's statement is the opening and entry 1 the transfer. It keeps the old name
    // although the roster's player was just renamed.
    EXPECT_EQ(Ledger::Statement(*MyUtil::players[0])[1].operation, "Pagamento para Zé 😀");
}

TEST_F(ManagerStorageTest, WithoutAFileNothingChanges) {
    EXPECT_FALSE(storage->HasSavedGame());
    StartMatch();
    // A copy of the shared pointers. Comparing it later checks that the very same player objects
    // are still in place, not just equal ones.
    auto roster = MyUtil::players;
    EXPECT_TRUE(storage->LoadGame());
    EXPECT_EQ(MyUtil::players, roster);
    auto saved = storage->GetSavedGameData();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved.Value().has_value());
    // Erasing when there is nothing to erase counts as success.
    EXPECT_TRUE(storage->EraseGameData());

    ASSERT_TRUE(storage->SaveGame());
    EXPECT_TRUE(storage->EraseGameData());
    EXPECT_FALSE(storage->HasSavedGame());
}

TEST_F(ManagerStorageTest, AFailedWriteKeepsTheOldFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's file system has no file-size limits";
#endif
    StartMatch();
    ASSERT_TRUE(storage->SaveGame());
    auto before = FileBytes(ManagerStorage::SavedGamePath());

    // A long match that no longer fits: the write of the temporary file fails half-way.
    for (int i = 0; i < 2000; ++i) Ledger::Append(MyUtil::players[2], Type::ReceiveSalary, i);
    // RLIMIT_FSIZE caps the size of a file this process may write, which stands in for a full
    // disk. The old limit is kept to be put back.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Once it is ignored, the oversized write returns an
    // error that SaveGame can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The old save would still fit with 100 bytes to spare, but one with 2000 more records does
    // not. Lowering just the soft limit allows raising it again without special rights.
    small.rlim_cur = before.size() + 100;
    setrlimit(RLIMIT_FSIZE, &small);
    auto status = storage->SaveGame();
    // Limit and signal handler are restored before the first check, since a failing ASSERT leaves
    // the test at once and would pass both on to the tests after it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(status);
    // Finding the text at position 0 means that the message starts with it; the cause follows
    // after the colon.
    EXPECT_EQ(status.Error().rfind("Não foi possível salvar a partida: ", 0), 0u) << status.Error();
    EXPECT_EQ(FileBytes(ManagerStorage::SavedGamePath()), before);
    // The saved match and its journal, nothing else.
    std::size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder.path)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u) << "a temporary file was left behind";
    EXPECT_TRUE(FileSystem::Exists(folder.File("matchJournal.json")));
    auto saved = storage->GetSavedGameData();
    ASSERT_TRUE(saved) << saved.Error();
    // Bia's list still holds just her opening record, without the 2000 salaries.
    EXPECT_EQ(saved.Value()->transactions[3].size(), 1u);
}

TEST_F(ManagerStorageTest, ADamagedFileIsAnErrorAndCanBeMovedAside) {
    StartMatch();
    auto roster = MyUtil::players;
    ASSERT_TRUE(storage->SaveGame());
    // The good match is read once and serves as the base for the cases that change a single thing
    // in it.
    auto good = ManagerStorage::ReadSaveFile(ManagerStorage::SavedGamePath());
    ASSERT_TRUE(good) << good.Error();
    // A well-formed file whose match cannot be played.
    auto writeChanged = [model = good.Value()](std::function<void(game::SaveDataModel&)> change) {
        return [model, change](const std::string& p) {
            // Each case changes its own copy, so the damages do not add up. The copy goes through
            // the real format writer, which leaves a readable file that must be refused for its
            // content.
            game::SaveDataModel m = model;
            change(m);
            auto bytes = game::SaveDataFormat::Write(m);
            std::ofstream(p, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        const char* reason;
    };
    // The reason is a part of the expected error. Files that parse but break a rule of the match
    // are told apart by their detail, the others by the Portuguese sentence.
    const Case cases[] = {
        {"no players", writeChanged([](game::SaveDataModel& m) {
             m.players.clear();
             // One list for no players keeps the count right, list 0 plus one per player, so the
             // missing players are what is wrong.
             m.transactions.assign(1, {});
         }),
         "no players"},
        {"seven players", writeChanged([](game::SaveDataModel& m) {
             // Starting from three players, this adds ids 4 to 7 with colours 3, 4, 5 and 0. Each
             // new player gets a ledger list as well, so the list count still fits and the number
             // of players is what the error has to name.
             while (m.players.size() < 7) {
                 auto extra = m.players.front();
                 extra.id = static_cast<std::int32_t>(m.players.size()) + 1;
                 extra.pinColorEnum = static_cast<std::int32_t>(m.players.size() % 6);
                 m.players.push_back(extra);
                 m.transactions.emplace_back();
             }
         }),
         "more than a match has"},
        {"a shared colour",
         writeChanged([](game::SaveDataModel& m) { m.players[1].pinColorEnum = m.players[0].pinColorEnum; }),
         "share a colour"},
        {"empty file", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }, "danificado"},
        {"cut short",
         [](const std::string& p) {
             // The first 40 bytes of a valid save of an empty match: it begins correctly and then
             // stops.
             auto bytes = game::SaveDataFormat::Write({{}, {{}}, false, {2024, 1, 1}});
             std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 40);
         },
         "danificado"},
        {"a folder in its place", [](const std::string& p) { std::filesystem::create_directories(p + "/x"); },
         "Não foi possível ler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = ManagerStorage::SavedGamePath();
        c.damage(path);
        // A saved game counts as present when something is at the path, even if it is damaged or a
        // folder. The failure comes from reading it.
        ASSERT_TRUE(storage->HasSavedGame());
        auto load = storage->LoadGame();
        ASSERT_FALSE(load);
        EXPECT_NE(load.Error().find(c.reason), std::string::npos) << load.Error();
        // A refused load must not have replaced part of the match being played.
        EXPECT_EQ(MyUtil::players, roster);
        EXPECT_FALSE(storage->GetSavedGameData());
        if (std::string(c.name) == "a folder in its place") {
            EXPECT_FALSE(storage->SaveGame());
        }

        // Moving the damaged item away also frees the path for the next case. Several cases can
        // fall into the same second, which is why the pattern allows a number after the time.
        auto moved = storage->QuarantineSavedGame();
        ASSERT_TRUE(moved) << moved.Error();
        EXPECT_TRUE(
            std::regex_match(moved.Value(), std::regex(".*/savedGameData\\.bkk\\.damaged-\\d{8}-\\d{6}(-\\d+)?")))
            << moved.Value();
        EXPECT_TRUE(FileSystem::Exists(moved.Value()));
        EXPECT_FALSE(storage->HasSavedGame());
    }
    EXPECT_TRUE(storage->SaveGame());
    EXPECT_TRUE(storage->GetSavedGameData());
}

TEST_F(ManagerStorageTest, EveryTruncationGivesThePlayersOnePortugueseSentence) {
    StartMatch();
    ASSERT_TRUE(storage->SaveGame());
    const auto bytes = FileBytes(ManagerStorage::SavedGamePath());
    const std::string damaged = "O arquivo da partida salva está danificado.";
    // Tries each length from 0 to one byte short of the full file, which is itself valid and so
    // left out. The checks are ASSERTs, so the test stops at the first bad length instead of
    // repeating the failure for the rest.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::ofstream(ManagerStorage::SavedGamePath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
        auto read = storage->GetSavedGameData();
        ASSERT_FALSE(read) << length;
        ASSERT_EQ(read.Message(), damaged) << length << ": " << read.Error();
        // The technical reason is kept whole beside it, for the log and the command line.
        ASSERT_FALSE(read.Detail().empty()) << length;
        ASSERT_EQ(read.Error(), damaged + " (" + read.Detail() + ")") << length;
    }
}

TEST_F(ManagerStorageTest, LeftoversOfInterruptedSavesGoAtStart) {
    // Both names are a data file's name followed by .tmp- and six characters.
    const std::vector<std::string> leftovers = {"savedGameData.bkk.tmp-a1B2c3", "settings.json.tmp-XYZ123"};
    // Near misses that must stay: the save itself, a copy set aside earlier, an ending of one
    // character, one of eight, and a name with nothing before .tmp-.
    const std::vector<std::string> others = {"savedGameData.bkk", "savedGameData.bkk.damaged-20250101-120000",
                                             "notes.tmp-1", "savedGameData.bkk.tmp-toolong1", ".tmp-abcdef"};
    for (const auto& name : leftovers) std::ofstream(folder.File(name)) << "half a save";
    for (const auto& name : others) std::ofstream(folder.File(name)) << "kept";
    // Its ending has six characters as well, but it is a folder and must be left alone.
    std::filesystem::create_directory(folder.File("folder.tmp-abcdef"));

    // The app's start: the storage service comes up again.
    tree.AddToScene(std::make_unique<Node>("Restart"));
    // With an Instance still set, the new service would count as a second copy and its node would
    // be removed. Clearing it lets the service start as in a new process.
    ManagerStorage::Instance = nullptr;
    auto node = std::make_unique<Node>("ManagerStorage2");
    node->AddComponent<ManagerStorage>();
    tree.AddToScene(std::move(node));
    ASSERT_NE(ManagerStorage::Instance, nullptr);

    // No frame has run since the node was added, so the cleaning belongs to the service's start.
    for (const auto& name : leftovers) EXPECT_FALSE(FileSystem::Exists(folder.File(name))) << name;
    for (const auto& name : others) EXPECT_TRUE(FileSystem::Exists(folder.File(name))) << name;
    EXPECT_TRUE(FileSystem::Exists(folder.File("folder.tmp-abcdef")));
    EXPECT_TRUE(
        engine::platform::Log::Contains("removed the leftover of an interrupted save: settings.json.tmp-XYZ123"));
}

TEST_F(ManagerStorageTest, ARefusedMatchIsSetAsideAndOnlyTheLastFewKept) {
    StartMatch();
    std::vector<std::vector<std::uint8_t>> saves;
    // The rounds can fall within one second, where the time in the copies' names no longer tells
    // them apart. Which copies are the newest must still come out right.
    for (int i = 0; i < 5; ++i) {
        // A different balance in each round, from 0 to 4000, makes the bytes of each save unique,
        // so a copy can be matched to its round.
        MyUtil::players[0]->money = 1000 * i;
        ASSERT_TRUE(storage->SaveGame());
        saves.push_back(FileBytes(ManagerStorage::SavedGamePath()));
        auto kept = storage->SetAsideSavedGame();
        ASSERT_TRUE(kept) << kept.Error();
        EXPECT_TRUE(
            std::regex_match(kept.Value(), std::regex(".*/savedGameData\\.bkk\\.previous-\\d{8}-\\d{6}(-\\d+)?")))
            << kept.Value();
        EXPECT_FALSE(storage->HasSavedGame());
    }
    // A directory is listed in no particular order, so the copies are gathered here and looked up
    // by content below.
    std::vector<std::vector<std::uint8_t>> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        if (entry.path().filename().string().starts_with("savedGameData.bkk.previous-"))
            copies.push_back(FileBytes(entry.path().string()));
    ASSERT_EQ(copies.size(), ManagerStorage::KEPT_PREVIOUS_MATCHES);
    // The newest ones stay.
    for (std::size_t i = saves.size() - ManagerStorage::KEPT_PREVIOUS_MATCHES; i < saves.size(); ++i)
        EXPECT_NE(std::find(copies.begin(), copies.end(), saves[i]), copies.end()) << i;
    EXPECT_FALSE(storage->SetAsideSavedGame());  // nothing left to set aside
}

TEST_F(ManagerStorageTest, SomethingOtherThanAFileAtThePathIsRefusedWithoutWaiting) {
    StartMatch();
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
#ifndef __EMSCRIPTEN__  // the browser's file system has no FIFOs
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
#endif
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    // Each case needs a free path, so it ends by moving the odd item aside, saving normally and
    // erasing that save.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = ManagerStorage::SavedGamePath();
        c.make(path);
        ASSERT_TRUE(storage->HasSavedGame());
        auto read = storage->GetSavedGameData();  // a FIFO without a writer would block a plain open
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Message(), "Não foi possível ler a partida salva.");
        EXPECT_NE(read.Detail().find("not a regular file"), std::string::npos) << read.Detail();
        auto saved = storage->SaveGame();
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.Message().rfind("Não foi possível salvar a partida: ", 0), 0u) << saved.Error();
        // Renaming a finished temporary file onto a FIFO would silently replace it, so the save
        // has to check what is at the path before that.
        EXPECT_FALSE(FileSystem::IsRegularFile(path)) << "left in place, not replaced";
        ASSERT_TRUE(storage->QuarantineSavedGame());
        EXPECT_TRUE(storage->SaveGame());
        ASSERT_TRUE(storage->EraseGameData());
    }
}

TEST_F(ManagerStorageTest, AnUnreadableSettingsFileIsKeptAside) {
    // Two closing braces are missing. The values 0.2 and 25000 can still be made out, but the
    // whole file is given up and the defaults 0.5 and 10000 apply.
    const std::string damaged = "{\"MusicVolume\": {\"float\": 0.2}, \"InitialValue\": {\"string\": \"25000\"";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool isFifo;
    };
    const Case cases[] = {
        {"cut short", [&damaged](const std::string& p) { std::ofstream(p) << damaged; }, false},
#ifndef __EMSCRIPTEN__  // the browser's file system has no FIFOs
        {"a FIFO, which a plain open would wait on forever",
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new data folder for each case, so the default store is read afresh and finds the bad
        // file.
        storage_test::TestFolder other;
        c.make(other.File("settings.json"));
        // Earlier lines are dropped, so the message found below belongs to this case.
        engine::platform::Log::Clear();
        EXPECT_EQ(storage->GetMusicVolume(), 0.5f);  // the store of the new folder, from scratch
        EXPECT_EQ(storage->GetInitialMoney(), 10000);
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(other.path))
            if (entry.path().filename().string().starts_with("settings.json.damaged-")) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        if (c.isFifo) {
            // The FIFO itself was moved, without its content being read or copied.
            EXPECT_TRUE(std::filesystem::is_fifo(aside[0]));
        } else {
            std::ifstream in(aside[0]);
            // The damaged text is kept to the last byte, so the player's values can still be
            // recovered by hand.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
        }
        EXPECT_TRUE(FileSystem::IsRegularFile(other.File("settings.json")));  // the defaults, written anew
        EXPECT_FALSE(Settings::Default().Damage().empty());
        bool logged = false;
        for (const auto& line : engine::platform::Log::Lines())
            logged = logged || line.find("settings unreadable") == 0;
        EXPECT_TRUE(logged);
    }
}

TEST_F(ManagerStorageTest, AnInitialValueBeyondTheBoundOfBalancesFallsBackToTheDefault) {
    // The first text is the largest 64-bit integer: it can be parsed but lies far beyond the
    // bound. The other two lie one past the bound of 1000000000000000 on either side.
    for (const char* text : {"9223372036854775807", "1000000000000001", "-1000000000000001"}) {
        SCOPED_TRACE(text);
        Settings::Default().SetString("InitialValue", text);
        EXPECT_EQ(storage->GetInitialMoney(), 10000);
    }
    // The bound itself is still accepted.
    Settings::Default().SetString("InitialValue", "1000000000000000");
    EXPECT_EQ(storage->GetInitialMoney(), 1000000000000000);
}

}  // namespace
