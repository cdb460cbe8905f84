/*
 * Runs the storage commands in-process through game::RunStorageCommand, with string streams in
 * place of the console. Command returns the exit code and both outputs, and the tests then look at
 * the files left in a TestFolder. The savefile tests turn JSON into a save file and back, or alter
 * one thing in MATCH_JSON and expect exit code 1, a reason on the error stream and no change on
 * disk. The settings tests do the same for settings.json, and also read it through
 * engine::platform::Settings to see what was really stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Settings.h"
#include "game/storage/StorageCommands.h"
#include "tests/game/storage/StorageTestFolder.h"

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The streams live for one call, so what passes from one command to the next is what it left on
// disk. The arguments begin with the command or an option, without a program name.
Outcome Command(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = game::RunStorageCommand(args, "", in, out, err);
    return {code, out.str(), err.str()};
}

// Changes made by index need care: players[0] is id 2 and players[1] is id 1, while the ledger
// lists go by id. Ana's balance of 10^15 is the largest allowed, and the snapshots in the records
// carry other balances than the roster. The raw text is UTF-8 and is compared with output after
// parsing.
const char* MATCH_JSON = R"({"players":[
  {"id":2,"name":"Zé 😀","money":-250,"pinColor":"0,0862#0,4902#0,2745#1","pinColorDisable":"0,0431#0,247#0,1372#1","pinColorEnum":1},
  {"id":1,"name":"Ana","money":1000000000000000,"pinColor":"0.8863#0.3412#0.2588#1","pinColorDisable":"0,4627#0,1647#0,1216#1","pinColorEnum":0}],
 "transactions":[[],
  [{"player":{"id":1,"name":"Ana","money":10000,"pinColor":"1#1#1#1","pinColorDisable":"1#1#1#1","pinColorEnum":0},
    "transactionType":3,"valuePrice":1500,
    "playerDestiny":{"id":2,"name":"Zé 😀","money":10000,"pinColor":"1#1#1#1","pinColorDisable":"1#1#1#1","pinColorEnum":1}}],
  [{"player":{"id":2,"name":"Zé 😀","money":10000,"pinColor":"1#1#1#1","pinColorDisable":"1#1#1#1","pinColorEnum":1},
    "transactionType":0,"valuePrice":10000,"playerDestiny":null}]],
 "playWithCards":false,"date":"2023-12-31"})";

TEST(StorageCommands, SaveFileMakeShowAndCheck) {
    storage_test::TestFolder folder;
    std::string file = folder.File("partida.bkk");
    Outcome make = Command({"savefile", "make", file}, MATCH_JSON);
    ASSERT_EQ(make.code, 0) << make.err;
    Outcome show = Command({"savefile", "show", file});
    ASSERT_EQ(show.code, 0) << show.err;
    // Both sides are parsed, so spacing and the order of keys do not matter, but each value and
    // the order of players and records do.
    EXPECT_EQ(nlohmann::json::parse(show.out), nlohmann::json::parse(MATCH_JSON));
    // Parsing would treat an escaped emoji as equal, so the raw output is searched to make sure
    // that the name is printed as readable text.
    EXPECT_NE(show.out.find("Zé 😀"), std::string::npos);
    Outcome check = Command({"savefile", "check", file});
    EXPECT_EQ(check.code, 0);
    // The 2 records are one in list 1 and one in list 2. The date 2023-12-31 of the input is shown
    // with the day first.
    EXPECT_NE(check.out.find("ok, 2 jogadores, 2 registros, salvo em 31/12/2023"), std::string::npos) << check.out;
}

TEST(StorageCommands, SaveFileFailuresExitWithOneAndAReason) {
    storage_test::TestFolder folder;
    std::string damaged = folder.File("damaged.bkk");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // command opens the file.
    std::ofstream(damaged) << "not a saved match";
    nlohmann::json wrong = nlohmann::json::parse(MATCH_JSON);
    wrong["players"][0]["pinColorEnum"] = 9;
    nlohmann::json extra = nlohmann::json::parse(MATCH_JSON);
    extra["score"] = 1;
    // Well-formed matches that the app would call damaged: none is written.
    nlohmann::json nobody = nlohmann::json::parse(MATCH_JSON);
    nobody["players"] = nlohmann::json::array();
    // With no players the ledger still needs its list 0. Leaving the two other lists in place
    // would get the match refused for the ledger and not for the lack of players.
    nobody["transactions"] = nlohmann::json::array({nlohmann::json::array()});
    nlohmann::json oneColour = nlohmann::json::parse(MATCH_JSON);
    // Player id 1 already has colour 0. Both values are legal on their own; only the pair is
    // refused.
    oneColour["players"][0]["pinColorEnum"] = 0;
    nlohmann::json rich = nlohmann::json::parse(MATCH_JSON);
    // The largest signed 64-bit value still parses as an integer, so it gets as far as the balance
    // rule, whose limit is 10^15.
    rich["players"][0]["money"] = 9223372036854775807LL;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        const char* reason;
    };
    // The third case gives no path, so show looks for the saved match in the folder named by
    // --data-dir, which is empty.
    const Case cases[] = {
        {"damaged file", {"savefile", "show", damaged}, "", "danificado"},
        {"missing file", {"savefile", "check", folder.File("none.bkk")}, "", "Não foi possível ler"},
        {"no saved match in the data folder",
         {"--data-dir", folder.path, "savefile", "show"},
         "",
         "Não foi possível ler"},
        {"input not JSON", {"savefile", "make", folder.File("a.bkk")}, "{", "não é JSON"},
        {"unknown key", {"savefile", "make", folder.File("a.bkk")}, extra.dump(), "unknown key \"score\""},
        {"impossible colour", {"savefile", "make", folder.File("a.bkk")}, wrong.dump(), "unknown colour 9"},
        {"unknown command", {"savefile", "erase", damaged}, "", "usage:"},
        {"no players", {"savefile", "make", folder.File("a.bkk")}, nobody.dump(), "não foi gravada (no players)"},
        {"two players, one colour", {"savefile", "make", folder.File("a.bkk")}, oneColour.dump(), "share a colour"},
        {"a balance near the 64-bit limit",
         {"savefile", "make", folder.File("a.bkk")},
         rich.dump(),
         "beyond the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome run = Command(c.args, c.input);
        EXPECT_EQ(run.code, 1);
        // A failed command prints nothing on the normal output, so a caller that pipes it never
        // receives half a result.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    // The make cases all aim at a.bkk, so one look after the loop covers them together: if any had
    // written the file, it would be here.
    EXPECT_FALSE(engine::platform::FileSystem::Exists(folder.File("a.bkk")));
}

// Records of the .NET peer that this app never writes: another player's snapshot in a list, none at all,
// a transfer without counterpart.
TEST(StorageCommands, SaveFileMakeKeepsRecordsWithoutTheirOwnPlayer) {
    storage_test::TestFolder folder;
    nlohmann::json peer = nlohmann::json::parse(MATCH_JSON);
    // Only the id changes, so the record in list 2 now claims to belong to player 1. The list it
    // sits in still decides whose record it is.
    peer["transactions"][2][0]["player"]["id"] = 1;
    peer["transactions"][1][0]["playerDestiny"] = nullptr;
    // The copy is taken after the id was changed, then loses its player altogether. List 2
    // therefore ends with two records, one with another player's snapshot and one with null.
    nlohmann::json orphan = peer["transactions"][2][0];
    orphan["player"] = nullptr;
    peer["transactions"][2].push_back(orphan);
    std::string file = folder.File("peer.bkk");
    Outcome make = Command({"savefile", "make", file}, peer.dump());
    ASSERT_EQ(make.code, 0) << make.err;
    Outcome show = Command({"savefile", "show", file});
    ASSERT_EQ(show.code, 0) << show.err;
    // Comparing the whole document shows that the nulls come back as nulls and that the foreign id
    // is not corrected on the way through the file.
    EXPECT_EQ(nlohmann::json::parse(show.out), peer);
}

// A match the app's reader would refuse is not written, and a file already at the path stays as it was.
TEST(StorageCommands, SaveFileMakeRefusesWhatTheAppCannotReadAndLeavesTheFile) {
    storage_test::TestFolder folder;
    std::string file = folder.File("partida.bkk");
    ASSERT_EQ(Command({"savefile", "make", file}, MATCH_JSON).code, 0);
    // Opens the file anew on each call, so every comparison sees what is on disk at that moment.
    // Binary mode keeps the bytes as they are.
    auto bytes = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    // 64 * 1024 + 1 = 65537 bytes, one more than the longest text the reader takes.
    const std::string longName(64 * 1024 + 1, 'a');
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* reason;
    };
    // The colour text begins with four valid parts, so it passes as a colour and only its length
    // of 8 + 65537 bytes is left to refuse.
    const Case cases[] = {
        {"a player's name over 64 KiB", [&](nlohmann::json& m) { m["players"][0]["name"] = longName; },
         "65537 bytes, longer than the 65536"},
        {"a counterpart's name over 64 KiB",
         [&](nlohmann::json& m) { m["transactions"][1][0]["playerDestiny"]["name"] = longName; }, "65537 bytes"},
        {"a colour text over 64 KiB that reads",
         [&](nlohmann::json& m) { m["players"][1]["pinColor"] = "1#1#1#1#" + longName; }, "bytes, longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json m = nlohmann::json::parse(MATCH_JSON);
        c.change(m);
        Outcome run = Command({"savefile", "make", file}, m.dump());
        EXPECT_EQ(run.code, 1);
        // The error may quote the long name, so only its first 300 bytes go into the failure
        // message.
        EXPECT_NE(run.err.find("não foi gravada"), std::string::npos) << run.err.substr(0, 300);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err.substr(0, 300);
        // The refusal has to come before the target is touched: opening it for writing first would
        // already have emptied the earlier match.
        EXPECT_EQ(bytes(), before);
    }
}

TEST(StorageCommands, SettingsSetAndShow) {
    storage_test::TestFolder folder;
    storage_test::TestFolder other;  // the current data folder is another one: --data-dir must be honoured
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"MusicVolume", "0.7"},
                                                                                     {"Mute", "1"},
                                                                                     {"InitialValue", "007"},
                                                                                     {"UnexpectedGame", "0"},
                                                                                     {"HidePayPlayerHelp", "1"}}) {
        // Each key has a type of its own, seen in the output below: MusicVolume is a float, Mute
        // an int and InitialValue a string. The number given is normalised before it is stored, so
        // "007" becomes "7".
        Outcome set = Command({"--data-dir", folder.path, "settings", "set", key, value});
        EXPECT_EQ(set.code, 0) << key << ": " << set.err;
    }
    Outcome show = Command({"--data-dir", folder.path, "settings", "show"});
    ASSERT_EQ(show.code, 0) << show.err;
    // Expects 0.7 exactly. The nearest float widened to double is about 0.69999999, so show has to
    // print the short form for the parsed values to be equal.
    EXPECT_EQ(nlohmann::json::parse(show.out),
              nlohmann::json::parse(R"({"InitialValue":{"string":"7"},"Mute":{"int":1},"MusicVolume":{"float":0.7},
                                       "UnexpectedGame":{"int":0},"HidePayPlayerHelp":{"int":1}})"));
    // A store of its own reads the file afresh, so this checks what set wrote and not what is held
    // in memory.
    engine::platform::Settings disk(folder.File("settings.json"));
    ASSERT_TRUE(disk.Load());
    EXPECT_EQ(disk.GetFloat("MusicVolume"), 0.7f);

    struct Case {
        std::string key, value;
        const char* reason;
    };
    // Keys are matched with their case, so "mute" is unknown. The two huge initial values fail
    // differently: twenty nines do not fit in 64 bits and count as no integer, while
    // 9223372036854775807 does fit and is refused by the range. A decimal comma, as in "0,5", is
    // not taken for a volume.
    const Case refused[] = {
        {"Volume", "1", "Chave desconhecida"},
        {"mute", "1", "Chave desconhecida"},
        {"Mute", "0.5", "espera 0 ou 1"},
        {"BonusGame", "sim", "espera 0 ou 1"},
        {"HidePayPlayerHelp", "2", "espera 0 ou 1"},
        {"SoundVolume", "0,5", "de 0 a 1"},
        {"SoundVolume", "2", "de 0 a 1"},
        {"InitialValue", "10k", "número inteiro"},
        {"InitialValue", "99999999999999999999", "número inteiro"},
        {"InitialValue", "-5000", "de 0 a 99999999"},
        {"InitialValue", "100000000", "de 0 a 99999999"},
        {"InitialValue", "9223372036854775807", "de 0 a 99999999"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.key + " " + c.value);
        Outcome run = Command({"--data-dir", folder.path, "settings", "set", c.key, c.value});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    // Compares with the output from before the refusals, text for text: none of them may alter a
    // value or add a key.
    EXPECT_EQ(Command({"--data-dir", folder.path, "settings", "show"}).out, show.out);
}

TEST(StorageCommands, TheLargestInitialValueThePopupTakesIsAccepted) {
    storage_test::TestFolder folder;
    // The upper bound is included: 99999999 passes, while 100000000 is refused in the test above.
    Outcome set = Command({"--data-dir", folder.path, "settings", "set", "InitialValue", "99999999"});
    EXPECT_EQ(set.code, 0) << set.err;
    engine::platform::Settings disk(folder.File("settings.json"));
    ASSERT_TRUE(disk.Load());
    EXPECT_EQ(disk.GetString("InitialValue"), "99999999");
}

// Entries of a wrong type are left out of the store and the file as it was is copied beside it.
TEST(StorageCommands, SettingsShowNamesTheEntriesOfAWrongTypeAndTheirCopy) {
    storage_test::TestFolder folder;
    storage_test::TestFolder other;
    // Mute is stored as an int, so an entry holding a float is of the wrong type even though its
    // value is 1. MusicVolume is well formed and must survive.
    std::ofstream(folder.File("settings.json")) << R"({"Mute": {"float": 1}, "MusicVolume": {"float": 0.25}})";
    Outcome show = Command({"--data-dir", folder.path, "settings", "show"});
    // Ignored entries are a warning: the command succeeds, the good entries go to the normal
    // output and the names of the others to the error stream, so the output remains plain JSON.
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_EQ(nlohmann::json::parse(show.out), nlohmann::json::parse(R"({"MusicVolume": {"float": 0.25}})"));
    EXPECT_NE(show.err.find("ignoradas (Mute)"), std::string::npos) << show.err;
    EXPECT_NE(show.err.find("settings.json.damaged-"), std::string::npos) << show.err;
}

TEST(StorageCommands, SettingsShowReportsADamagedFileKeptAside) {
    storage_test::TestFolder folder;
    storage_test::TestFolder other;  // the store is read again for the folder of the command
    // The JSON breaks off after the key, so no entry can be rescued, and unlike the case above the
    // command fails.
    std::ofstream(folder.File("settings.json")) << "{\"Mute\": ";
    Outcome show = Command({"--data-dir", folder.path, "settings", "show"});
    EXPECT_EQ(show.code, 1);
    EXPECT_NE(show.err.find("settings.json.damaged-"), std::string::npos) << show.err;
    // A file that does not parse is moved and not copied: nothing remains under its old name, and
    // the message tells the user the name it was given.
    EXPECT_FALSE(engine::platform::FileSystem::Exists(folder.File("settings.json")));
}

}  // namespace
