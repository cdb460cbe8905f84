/*
 * Runs the command-line tools for the saved match, the settings and the list of finished matches.
 * RunStorageCommand strips a leading data-folder option, declares the setting types and passes the
 * words to the function of the first word, which returns the exit code, prints results on `out`
 * and reasons on `err`. Work on the data folder starts with UseDataFolder, since the default paths
 * and the settings store are looked up after it. Commands that store typed or piped input validate
 * it first. The message for an unusable folder and the scripts' check of a saved player are here
 * too.
 */
#include "game/storage/StorageCommands.h"

#include <unistd.h>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/host/CommandLine.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/Settings.h"
#include "game/core/JournalHistory.h"
#include "game/core/MatchJournal.h"
#include "game/core/MoneyMath.h"
#include "game/core/MyUtil.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/MatchJournalFile.h"
#include "game/storage/SaveDataFormat.h"
#include "game/storage/SaveDataJson.h"
#include "game/story/MatchHistory.h"
#include "game/story/StoryLedgerCheck.h"
#include "game/story/StoryText.h"

namespace game {

namespace {

using engine::platform::FileSystem;
using engine::platform::Settings;

// Picks the parser, the accepted range and the setter in SettingsCommand: a Float from 0 to 1, an
// Int of 0 or 1, or a String that holds a whole amount as decimal text.
enum class KeyType { Float, Int, String };

struct KeyRule {
    // A reference, not a copy, so the string it names must live as long as the table.
    const std::string& key;
    KeyType type;
};

// The keys that `settings set` accepts. The error for an unknown key in SettingsCommand spells the
// names out by hand, so a key added here has to be added there as well.
const KeyRule KEYS[] = {
    {ManagerStorage::KEY_MUSIC_VOLUME, KeyType::Float},
    {ManagerStorage::KEY_SOUND_VOLUME, KeyType::Float},
    {ManagerStorage::KEY_MUTE, KeyType::Int},
    {ManagerStorage::KEY_INITIAL_VALUE, KeyType::String},
    {ManagerStorage::KEY_BONUS_GAME, KeyType::Int},
    {ManagerStorage::KEY_UNEXPECTED_GAME, KeyType::Int},
    {ManagerStorage::KEY_HIDE_PAY_PLAYER_HELP, KeyType::Int},
    {ManagerStorage::KEY_COLOR_SYMBOLS, KeyType::Int},
};

// The double of a float's shortest decimal text, so that 0.7f shows as 0.7.
double ShortestDouble(float v) { return engine::platform::NumberText::ShortestDouble(v); }

// The app's usage: one text for the options and every command.
int Usage(std::ostream& err) {
    // Gives the failure code, so a command can end with `return Usage(err)`.
    err << engine::host::CommandLine::Usage();
    return 1;
}

// On false the reason is already written, so callers only return 1. An empty `dataDir` goes to
// SetDataFolder as it is; the default folder is looked up here just to name it in the message.
bool UseDataFolder(const std::string& dataDir, std::ostream& err) {
    auto folder = FileSystem::SetDataFolder(dataDir);
    if (folder) return true;
    std::string asked = dataDir.empty() ? FileSystem::DefaultDataFolder() : dataDir;
    err << UnusableDataFolderMessage(asked) << "\n(" << folder.Error() << ")\n";
    return false;
}

// The whole text has to be the number: "12" passes, while "12a", " 12", "+12" and "" fail, as does
// a number too large for T. After "12a" `value` already holds 12, so it may be used only when the
// result is true.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Overload resolution prefers this one to the template for a float. Here `value` keeps its old
// content on failure.
bool ParseWhole(const std::string& text, float& value) {
    auto parsed = engine::platform::NumberText::ParseFloat(text);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

// `savefile history [FILE] [--json]`: the journal beside the saved match, reconciled with it in memory
// (nothing is written), one line per movement.
int History(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::string path;
    // Words 0 and 1 are "savefile" and "history". The option may stand before or after the file
    // name; a second file name ends in the usage text.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (path.empty()) {
            path = args[i];
        } else {
            return Usage(err);
        }
    }
    // The data folder is selected only when no file is named, so a named file can be listed even
    // if that folder is unusable.
    if (path.empty()) {
        if (!UseDataFolder(dataDir, err)) return 1;
        path = ManagerStorage::SavedGamePath();
    }
    auto model = ManagerStorage::ReadSaveFile(path);
    if (!model) {
        err << path << ": " << model.Error() << "\n";
        return 1;
    }
    // The match in MyUtil, as the app would have it after a resume.
    MyUtil::players = ManagerStorage::CastToListPlayer(model.Value().players);
    // Reconcile takes no arguments and works on shared state, so players, transactions and journal
    // must all be in place before it is called.
    MyUtil::transactions = ManagerStorage::CastToTransaction(model.Value().transactions);
    // Emptied first, so that a missing or unreadable journal file leaves no entries from earlier.
    MatchJournal::journal = {};
    const std::string journalPath = MatchJournalFile::PathBeside(path);
    // A journal that exists but cannot be read is reported and the listing goes on with the empty
    // one; the exit code stays 0.
    if (FileSystem::Exists(journalPath)) {
        if (auto read = MatchJournalFile::Read(journalPath))
            MatchJournal::journal = std::move(read).Value();
        else
            err << journalPath << ": " << read.Error() << "\n";
    }
    // Must come before Rows, which is given the journal as reconciliation leaves it.
    const MatchJournal::Reconciliation how = MatchJournal::Reconcile();
    const std::vector<JournalHistory::Row> rows = JournalHistory::Rows(MatchJournal::journal, MyUtil::players);
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const JournalHistory::Row& row : rows)
            list.push_back({{"number", row.number},
                            {"time", row.time},
                            {"kind", MatchJournal::KindName(row.kind)},
                            {"sentence", row.sentence},
                            {"undone", row.undone},
                            {"withoutDetails", row.withoutDetails},
                            {"players", row.players}});
        // The journal's entries go out beside the rows, in the form MatchJournalFile gives them.
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (const MatchJournal::Entry& e : MatchJournal::journal.entries)
            entries.push_back(MatchJournalFile::EntryJson(e));
        nlohmann::ordered_json all = {{"matched", how == MatchJournal::Reconciliation::Matched},
                                      {"rows", std::move(list)},
                                      {"entries", std::move(entries)}};
        out << all.dump(2) << "\n";
    } else {
        // One write of the whole text.
        std::string text;
        // 64 bytes a row is only an estimate that saves reallocations; longer rows still fit.
        text.reserve(rows.size() * 64);
        for (const JournalHistory::Row& row : rows) {
            text += JournalHistory::Line(row);
            text += '\n';
        }
        out << text;
    }
    // The match was put in MyUtil for this listing alone; the rows are already printed here.
    MyUtil::Reset();
    return 0;
}

int SaveFile(const std::vector<std::string>& args, const std::string& dataDir, std::istream& in, std::ostream& out,
             std::ostream& err) {
    // Taken before the word count is checked, because `history` with a file and --json has four
    // words.
    if (args.size() >= 2 && args[1] == "history") return History(args, dataDir, out, err);
    if (args.size() < 2 || args.size() > 3) return Usage(err);
    const std::string& action = args[1];
    std::string path;
    if (args.size() == 3) {
        path = args[2];
    } else {
        // `make` has no default target: leaving the file out must not overwrite the saved match of
        // the data folder.
        if (action == "make") return Usage(err);
        if (!UseDataFolder(dataDir, err)) return 1;
        path = ManagerStorage::SavedGamePath();
    }

    if (action == "show" || action == "check") {
        auto model = ManagerStorage::ReadSaveFile(path);
        if (!model) {
            err << path << ": " << model.Error() << "\n";
            return 1;
        }
        if (action == "show") {
            out << SaveDataJson::ToJson(model.Value()).dump(2) << "\n";
        } else {
            // Counts the records of all lists together: lists of 0, 3 and 2 records give 5.
            std::size_t records = 0;
            for (const auto& list : model.Value().transactions) records += list.size();
            out << path << ": ok, " << model.Value().players.size() << " jogadores, " << records
                << " registros, salvo em " << model.Value().date.ToShortString() << "\n";
        }
        return 0;
    }
    if (action == "make") {
        std::string text;
        char buffer[65536];
        // The last block is usually short, which makes read fail although bytes arrived, hence the
        // gcount test. With 70000 bytes the first read gives 65536, the second fails with 4464 and
        // the third gets 0 and ends the loop.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
            // Tested after each block, so endless input is stopped with at most one block held
            // beyond the limit.
            if (text.size() > SaveDataFormat::MAX_FILE_BYTES) {
                err << "Entrada grande demais (mais de " << SaveDataFormat::MAX_FILE_BYTES << " bytes).\n";
                return 1;
            }
        }
        // The `false` turns exceptions off: a syntax error comes back as a discarded value, tested
        // next.
        nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            err << "A entrada não é JSON válido.\n";
            return 1;
        }
        auto model = SaveDataJson::FromJson(json);
        if (!model) {
            err << "JSON inválido para uma partida: " << model.Error() << "\n";
            return 1;
        }
        // What the app would refuse to resume is not written.
        if (std::string problem = ManagerStorage::PlayableProblem(model.Value()); !problem.empty()) {
            err << "A partida não pode ser jogada e não foi gravada (" << problem << ").\n";
            return 1;
        }
        // Comes before the trial Write below, so only a model that keeps the content rules is
        // turned into bytes there.
        if (std::string problem = SaveDataFormat::Check(model.Value()); !problem.empty()) {
            err << "A partida tem dados inválidos e não foi gravada (" << problem << ").\n";
            return 1;
        }
        // Nor what the app's reader would refuse for its other bounds (records, objects, file size).
        if (auto back = SaveDataFormat::Read(SaveDataFormat::Write(model.Value())); !back) {
            err << "O aplicativo não conseguiria ler esta partida, que não foi gravada (" << back.Error() << ").\n";
            return 1;
        }
        // Reached only when every check has passed, so refused input leaves a file already at
        // `path` as it was.
        auto status = ManagerStorage::WriteSaveFile(path, model.Value());
        if (!status) {
            err << path << ": " << status.Error() << "\n";
            return 1;
        }
        return 0;
    }
    return Usage(err);
}

int SettingsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err) {
    if (args.size() < 2) return Usage(err);
    const std::string& action = args[1];
    if (action == "show" && args.size() == 2) {
        if (!UseDataFolder(dataDir, err)) return 1;
        Settings& store = Settings::Default();
        // Damage ends the command with code 1 and prints no JSON, so factory values are not shown
        // as if they were stored.
        if (!store.Damage().empty()) {
            err << "As configurações não puderam ser lidas e valem as de fábrica: " << store.Damage() << "\n";
            return 1;
        }
        // Ignored entries are only a warning on `err`; the remaining ones are still printed and
        // `out` stays pure JSON.
        if (!store.KeptCopy().empty()) {
            std::string keys;
            for (const std::string& key : store.Dropped()) keys += (keys.empty() ? "" : ", ") + key;
            err << "Entradas de tipo errado ou fora dos limites foram ignoradas (" << keys
                << "); o arquivo como estava foi copiado para \"" << store.KeptCopy() << "\".\n";
        }
        if (auto loaded = store.Load(); !loaded) {
            err << "Não foi possível ler as configurações: " << loaded.Error() << "\n";
            return 1;
        }
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        // Each value is wrapped in an object that names its type, such as "Mute": {"int": 1}. The
        // last branch takes whatever is neither int nor float for a string, and std::get would
        // throw for a further type.
        for (const auto& [key, value] : store.Entries()) {
            if (auto* i = std::get_if<std::int32_t>(&value))
                json[key] = {{"int", *i}};
            else if (auto* f = std::get_if<float>(&value))
                json[key] = {{"float", ShortestDouble(*f)}};
            else
                json[key] = {{"string", std::get<std::string>(value)}};
        }
        out << json.dump(2) << "\n";
        return 0;
    }
    if (action == "set" && args.size() == 4) {
        const std::string& key = args[2];
        const std::string& text = args[3];
        const KeyRule* rule = nullptr;
        for (const KeyRule& r : KEYS)
            if (r.key == key) rule = &r;
        if (!rule) {
            err << "Chave desconhecida: \"" << key
                << "\". Chaves: MusicVolume, SoundVolume, Mute, InitialValue, "
                   "BonusGame, UnexpectedGame, HidePayPlayerHelp, ColorSymbols.\n";
            return 1;
        }
        if (!UseDataFolder(dataDir, err)) return 1;
        Settings& store = Settings::Default();
        // Each case returns on a bad value before its setter runs, so a refused value never
        // reaches the store.
        switch (rule->type) {
            case KeyType::Float: {
                float v = 0;
                // NaN is neither below 0 nor above 1, so the range test alone would let it
                // through; isfinite stops it. Both 0 and 1 are accepted.
                if (!ParseWhole(text, v) || !std::isfinite(v) || v < 0 || v > 1) {
                    err << key << " espera um número de 0 a 1 (com ponto decimal), não \"" << text << "\".\n";
                    return 1;
                }
                store.SetFloat(key, v);
                break;
            }
            case KeyType::Int: {
                std::int32_t v = 0;
                if (!ParseWhole(text, v) || (v != 0 && v != 1)) {
                    err << key << " espera 0 ou 1, não \"" << text << "\".\n";
                    return 1;
                }
                store.SetInt(key, v);
                break;
            }
            case KeyType::String: {
                // The range the initial-value popup takes.
                std::int64_t v = 0;
                if (!ParseWhole(text, v) || v < 0 || v > MoneyMath::MAX_TYPED_AMOUNT) {
                    err << key << " espera um número inteiro de 0 a " << MoneyMath::MAX_TYPED_AMOUNT << ", não \""
                        << text << "\".\n";
                    return 1;
                }
                // Written anew from the parsed number, so "007" is stored as "7".
                store.SetString(key, std::to_string(v));
                break;
            }
        }
        // The setters above are followed by this flush, and success is returned only once it has
        // worked.
        if (auto flushed = store.Flush(); !flushed) {
            err << "Não foi possível gravar as configurações: " << flushed.Error() << "\n";
            return 1;
        }
        return 0;
    }
    return Usage(err);
}

// One match of the list as `matches show` prints it.
void PrintMatch(const MatchStory& story, std::size_t number, std::ostream& out) {
    out << number << ". " << StoryText::Heading(story) << " \u00B7 " << story.movements << " movimentos\n";
    for (std::size_t i = 0; i < story.players.size(); ++i)
        out << "   " << StoryText::Place(story, i) << " \u00B7 " << story.players[i].name << "\n";
}

// `terminal` tells whether someone can answer the question of `clear`; without a terminal only
// --yes clears the list.
int MatchesCommand(const std::vector<std::string>& args, const std::string& dataDir, std::istream& in,
                   std::ostream& out, std::ostream& err, bool terminal) {
    if (args.size() < 2) return Usage(err);
    const std::string& action = args[1];
    if (action == "show" && args.size() == 2) {
        if (!UseDataFolder(dataDir, err)) return 1;
        auto stories = MatchHistory::Read(MatchHistory::Path());
        if (!stories) {
            err << MatchHistory::Path() << ": " << stories.Error() << "\n";
            return 1;
        }
        if (stories.Value().empty()) out << "Nenhuma partida terminada.\n";
        // Newest first, as the app lists them.
        const auto& list = stories.Value();
        // Walks the list from its end while numbering from 1: of three matches, index 2 is printed
        // as number 1.
        for (std::size_t i = 0; i < list.size(); ++i) PrintMatch(list[list.size() - 1 - i], i + 1, out);
        return 0;
    }
    // Any other third word leaves this false, and `clear` then ends in the usage text.
    const bool yes = args.size() == 3 && args[2] == "--yes";
    if (action == "clear" && (args.size() == 2 || yes)) {
        if (!UseDataFolder(dataDir, err)) return 1;
        auto stories = MatchHistory::Read(MatchHistory::Path());
        // A list that cannot be read counts as 0 and does not stop the command.
        const std::size_t count = stories ? stories.Value().size() : 0;
        if (!yes) {
            if (!terminal) {
                err << "Confirme com --yes para apagar a lista de partidas fora de um terminal.\n";
                return 1;
            }
            out << "Apagar a lista de partidas terminadas (" << count
                << ")? Digite \"sim\" para confirmar: " << std::flush;
            std::string answer;
            // At the end of input the answer stays empty, which counts as a refusal.
            std::getline(in, answer);
            if (answer != "sim" && answer != "s" && answer != "SIM" && answer != "S") {
                out << "Nada foi apagado.\n";
                return 1;
            }
        }
        if (auto cleared = MatchHistory::Clear(); !cleared) {
            err << MatchHistory::Path() << ": " << cleared.Error() << "\n";
            return 1;
        }
        out << "Lista de partidas apagada.\n";
        return 0;
    }
    return Usage(err);
}

}  // namespace

// Binds the standard streams and asks whether standard input is a terminal, which `matches clear`
// needs to know.
int RunStorageCommand(const std::vector<std::string>& args, const std::string& dataDir) {
    return RunStorageCommand(args, dataDir, std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1);
}

int RunStorageCommand(const std::vector<std::string>& argsIn, const std::string& dataDirIn, std::istream& in,
                      std::ostream& out, std::ostream& err, bool terminal) {
    std::vector<std::string> args = argsIn;
    std::string dataDir = dataDirIn;
    // After the erase the command is word 0 again: "--data-dir D savefile show" becomes "savefile
    // show". A lone "--data-dir" matches no command and gives the usage text.
    if (args.size() >= 2 && args[0] == "--data-dir") {
        dataDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage(err);
    // Declared before any command opens the settings store.
    ManagerStorage::DeclareSettingTypes();
    if (args[0] == "savefile") return SaveFile(args, dataDir, in, out, err);
    if (args[0] == "settings") return SettingsCommand(args, dataDir, out, err);
    if (args[0] == "matches") return MatchesCommand(args, dataDir, in, out, err, terminal);
    return Usage(err);
}

std::string UnusableDataFolderMessage(const std::string& folder) {
    if (folder.empty()) return "O Maquininha não encontrou a pasta onde guarda os seus dados e não pode abrir.";
    std::string file = FileSystem::FileInTheWay(folder);
    if (file.empty())
        return "O Maquininha não conseguiu criar a pasta onde guarda os seus dados e não pode abrir:\n" + folder;
    // A trailing slash leaves the normalised path without a file name: "/a/b/" becomes "/a/b"
    // through parent_path. Otherwise it would not equal the path of a file standing in that very
    // place.
    std::filesystem::path place = std::filesystem::path(folder).lexically_normal();
    if (!place.has_filename()) place = place.parent_path();
    // For the folder "/a/b/c", a file "/a/b/c" is in its place and a file "/a/b" is on its path.
    const char* where = place == std::filesystem::path(file) ? "no lugar" : "no caminho";
    return std::string("O Maquininha não pode abrir: ") + where +
           " da pasta onde guarda os seus dados há um arquivo:\n" + file +
           "\nMude o nome desse arquivo ou mova-o para outro lugar e abra o Maquininha de novo.";
}

engine::platform::Status CheckSavedPlayer(const std::vector<std::string>& words) {
    using engine::platform::Status;
    // StoryLedgerCheck sees the words first; when they are its own, its status is the answer.
    if (Status story = engine::platform::Success(); StoryLedgerCheck::Handles(words, story)) return story;
    // The position is the value of pinColorEnum, so "Blue" is 2. The order must stay, and the loop
    // below repeats the length 6.
    static constexpr const char* COLOURS[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Grey"};
    // Indexed by transactionType, so "PayPlayer" is 3. The range test further down repeats the
    // length 8.
    static constexpr const char* TYPES[] = {"InitialMoney",  "PayBank", "ReceiveBank", "PayPlayer",
                                            "ReceivePlayer", "PayGift", "ReceiveGift", "ReceiveSalary"};
    if (words.size() < 2) return Status::Failure("expects COLOUR MONEY [TYPE:VALUE...]");
    int colour = -1;
    for (int i = 0; i < 6; ++i)
        if (words[0] == COLOURS[i]) colour = i;
    std::int64_t money = 0;
    if (colour < 0 || !ParseWhole(words[1], money))
        return Status::Failure("expects COLOUR MONEY [TYPE:VALUE...], got " + words[0] + " " + words[1]);
    auto saved = ManagerStorage::ReadSaveFile(ManagerStorage::SavedGamePath());
    if (!saved) return Status::Failure("the saved match cannot be read: " + saved.Error());
    const SaveDataModel& model = saved.Value();
    const PlayerModel* player = nullptr;
    for (const auto& p : model.players)
        if (p.pinColorEnum == colour) player = &p;
    if (!player) return Status::Failure("the saved match has no player of the colour " + words[0]);
    if (player->money != money) return Status::Failure("the saved balance is " + std::to_string(player->money));
    // A negative id would become a huge index here, fail the bounds test below and select the
    // empty list.
    const std::size_t id = static_cast<std::size_t>(player->id);
    // A named object, because `list` is a reference and may refer to it until the end.
    const std::vector<TransactionModel> none;
    const auto& list = id < model.transactions.size() ? model.transactions[id] : none;
    std::string actual;
    for (const auto& record : list) {
        // An unknown type is written as its number, so the text stays comparable and the failure
        // shows it. A known record reads like "PayBank:200".
        const bool known = record.transactionType >= 0 && record.transactionType < 8;
        actual += std::string(actual.empty() ? "" : " ") +
                  (known ? TYPES[record.transactionType] : std::to_string(record.transactionType)) + ":" +
                  std::to_string(record.valuePrice);
    }
    std::string expected;
    // Rebuilds the expected text with single spaces, as `actual` is built. With no records named
    // it is empty, which matches only an empty list.
    for (std::size_t i = 2; i < words.size(); ++i) expected += (i > 2 ? " " : "") + words[i];
    if (actual != expected) return Status::Failure("the saved records are \"" + actual + "\"");
    return engine::platform::Success();
}

}  // namespace game
