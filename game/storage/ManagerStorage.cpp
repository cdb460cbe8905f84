/*
 * Stores the player's settings and the match in progress. Settings getters write the default back
 * when a value is missing or unusable. SaveGame converts the MyUtil globals to plain models,
 * checks them and writes the match file, then the journal file; LoadGame goes the other way and
 * then reconciles the journal with the match. Saves that are damaged or replaced are moved aside
 * together with their journal rather than deleted. File failures reach the caller as a Status or
 * Result with a Portuguese message, except for housekeeping and journal loading, which only log
 * them.
 */
#include "game/storage/ManagerStorage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <set>
#include <tuple>

#include "engine/platform/FileSystem.h"
#include "engine/platform/LocalDate.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "game/core/MatchJournal.h"
#include "game/core/MoneyMath.h"
#include "game/core/MyUtil.h"
#include "game/core/SingleInstance.h"
#include "game/storage/ColorText.h"
#include "game/storage/MatchJournalFile.h"
#include "game/storage/SaveDataFormat.h"

namespace game {

namespace {

using engine::platform::FileSystem;
using engine::platform::Result;
using engine::platform::Settings;
using engine::platform::Status;

Settings& Store() { return Settings::Default(); }

void Flush() {
    // The setters have no way to report; a failed flush leaves the values in memory for the next one.
    Store().Flush();
}

// A value that is missing or of another type is replaced through the setter, so a read can also
// write the settings. Passing the setter as a member pointer lets both volumes share this code.
float ReadFloat(const std::string& key, void (ManagerStorage::*setter)(float), ManagerStorage& self, float fallback) {
    const Settings::Value* v = Store().Find(key);
    if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
    (self.*setter)(fallback);
    return fallback;
}

// A Portuguese sentence for the system error of the last failed file operation.
std::string WriteProblem(int code) {
    // The text is a fragment without capital or full stop, because the callers put it after a
    // colon and add the stop themselves.
    switch (code) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return "não há espaço livre no aparelho";
        case EACCES:
        case EPERM:
        case EROFS: return "a pasta de dados não permite gravar";
        case ENOENT:
        case ENOTDIR: return "a pasta de dados não existe";
        case EISDIR: return "há outra coisa no lugar do arquivo";
        default: return "erro ao gravar o arquivo";
    }
}

// A player from a snapshot and its colours as read from the colour texts; a colour text that does not
// parse (a read file has passed the format's checks, so only a hand-made model has one) falls back to
// the colour of the player's colour type.
std::shared_ptr<Player> NewPlayer(const PlayerModel& model, const std::optional<engine::scene::Color>& color,
                                  const std::optional<engine::scene::Color>& disabled) {
    auto type = static_cast<MyUtil::ColorPinType>(model.pinColorEnum);
    return std::make_shared<Player>(model.id, model.name, model.money, color ? *color : MyUtil::GetColorByEnum(type),
                                    disabled ? *disabled : MyUtil::GetDisabledColorByEnum(type), type);
}

// The colours of the snapshots of one conversion. A match has a dozen colour texts repeated in every
// snapshot: each slot keeps the last text read there and its colour, so a repeat costs one comparison.
class ColourReader {
public:
    const std::optional<engine::scene::Color>& Read(const std::string& text, std::size_t slot) {
        // Two texts that land on the same slot only cost another parse, since the stored text is
        // compared before its colour is used. The returned reference holds until another text is
        // read into that slot.
        Entry& entry = entries[slot % entries.size()];
        if (!entry.used || entry.text != text) {
            entry.text = text;
            entry.color = ColorText::Parse(text);
            entry.used = true;
        }
        return entry.color;
    }

private:
    // The flag makes the first read of a slot parse its text even if that text equals the entry's
    // initial empty string.
    struct Entry {
        std::string text;
        std::optional<engine::scene::Color> color;
        bool used = false;
    };
    std::array<Entry, 32> entries;
};

// Of the copies "NAME.KIND-YYYYMMDD-HHMMSS[-N]" in the data folder only the newest `kept` stay.
void PruneCopies(const std::string& fileName, const std::string& kind, std::size_t kept) {
    // The names sort by the time of the move; within one second by the "-N" that follows it.
    std::string prefix = fileName + "." + kind + "-";
    // A name parsed for sorting: "NAME.KIND-YYYYMMDD-HHMMSS-2" gives the 15-character stamp
    // "YYYYMMDD-HHMMSS" and the number 2.
    struct Copy {
        std::string stamp;
        int number;
        std::string name;
    };
    std::vector<Copy> copies;
    for (const std::string& name : FileSystem::ListFolder(FileSystem::GetDataFolder())) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that skips unrelated files.
        if (name.rfind(prefix, 0) != 0) continue;
        std::string rest = name.substr(prefix.size());
        std::string stamp = rest.substr(0, 15);
        int number = 1;
        // A name without a suffix keeps the number 1 and so ranks as older than "-2" of the same
        // second. The numbers are compared as integers, which puts "-10" after "-9"; as text it
        // would come before.
        if (rest.size() > 16 && rest[15] == '-') std::from_chars(rest.data() + 16, rest.data() + rest.size(), number);
        copies.push_back({stamp, number, name});
    }
    std::sort(copies.begin(), copies.end(),
              [](const Copy& a, const Copy& b) { return std::tie(a.stamp, a.number) > std::tie(b.stamp, b.number); });
    // The list runs from newest to oldest, so with `kept` at 5 and seven copies, indices 5 and 6
    // are deleted. A failed deletion is logged and the loop goes on.
    for (std::size_t i = kept; i < copies.size(); ++i) {
        if (Status deleted = FileSystem::DeleteFile(FileSystem::DataPath(copies[i].name)); !deleted)
            engine::platform::Log::Write(deleted.Error());
    }
}

// The journal follows the saved match when it is moved aside; a journal that cannot be moved is logged
// (the match itself has been kept).
void MoveJournalAside(const std::string& kind) {
    const std::string path = MatchJournalFile::Path();
    if (!FileSystem::Exists(path)) return;
    if (auto moved = FileSystem::MoveAside(path, kind); !moved) engine::platform::Log::Write(moved.Error());
}

}  // namespace

ManagerStorage* ManagerStorage::Instance = nullptr;

void ManagerStorage::Describe(engine::scene::ComponentType<ManagerStorage>&) {}

void ManagerStorage::Awake() {
    // Only the instance that wins the claim cleans the data folder; a second manager stops here.
    if (!ClaimInstance(Instance, *this)) return;
    // A kill in the middle of a save leaves its temporary file behind.
    for (const std::string& name : FileSystem::RemoveInterruptedWrites(FileSystem::GetDataFolder()))
        engine::platform::Log::Write("removed the leftover of an interrupted save: " + name);
}

void ManagerStorage::OnDestroy() { ReleaseInstance(Instance, *this); }

float ManagerStorage::GetMusicVolume() {
    return ReadFloat(KEY_MUSIC_VOLUME, &ManagerStorage::SetMusicVolume, *this, DEFAULT_VOLUME);
}

void ManagerStorage::SetMusicVolume(float volume) {
    Store().SetFloat(KEY_MUSIC_VOLUME, volume);
    Flush();
}

float ManagerStorage::GetSoundVolume() {
    return ReadFloat(KEY_SOUND_VOLUME, &ManagerStorage::SetSoundVolume, *this, DEFAULT_VOLUME);
}

void ManagerStorage::SetSoundVolume(float volume) {
    Store().SetFloat(KEY_SOUND_VOLUME, volume);
    Flush();
}

std::int32_t ManagerStorage::GetMute() {
    const Settings::Value* v = Store().Find(KEY_MUTE);
    // An entry of another type counts as missing and is overwritten with the default, as in
    // ReadFloat.
    if (v && std::holds_alternative<std::int32_t>(*v)) return std::get<std::int32_t>(*v);
    SetMute(DEFAULT_MUTE);
    return DEFAULT_MUTE;
}

void ManagerStorage::SetMute(std::int32_t enable) {
    Store().SetInt(KEY_MUTE, enable);
    Flush();
}

// The amount is kept as text because it is a 64-bit integer, while the integer setting holds 32
// bits.
std::int64_t ManagerStorage::GetInitialMoney() {
    const Settings::Value* v = Store().Find(KEY_INITIAL_VALUE);
    if (v && std::holds_alternative<std::string>(*v)) {
        const std::string& text = std::get<std::string>(*v);
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number: "10000x" parses to 10000 but `end` stops at the "x", so
        // it is refused. An overflowing number is refused through `ec`.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && MoneyMath::InRange(value))
            return value;
    }
    // Missing, or not the text of a 64-bit integer within the bound of balances (a settings file edited
    // by hand).
    SetInitialMoney(DEFAULT_INITIAL_MONEY);
    return DEFAULT_INITIAL_MONEY;
}

// The value is stored as given; the range check happens in GetInitialMoney, which replaces an
// amount out of range by the default.
void ManagerStorage::SetInitialMoney(std::int64_t value) {
    Store().SetString(KEY_INITIAL_VALUE, std::to_string(value));
    Flush();
}

std::string ManagerStorage::SavedGamePath() { return FileSystem::DataPath(SAVE_FILE_NAME); }

// Three gates in order: the bytes are read up to a size limit, the format is parsed, and the match
// is checked for being resumable. The first failure tells the user the file could not be read; the
// other two say it is damaged, with the cause as detail.
Result<SaveDataModel> ManagerStorage::ReadSaveFile(const std::string& path) {
    auto bytes = FileSystem::ReadFile(path, SaveDataFormat::MAX_FILE_BYTES);
    if (!bytes) return Result<SaveDataModel>::Failure("Não foi possível ler a partida salva.", bytes.Error());
    auto model = SaveDataFormat::Read(bytes.Value());
    if (!model) return Result<SaveDataModel>::Failure("O arquivo da partida salva está danificado.", model.Error());
    if (std::string problem = PlayableProblem(model.Value()); !problem.empty())
        return Result<SaveDataModel>::Failure("O arquivo da partida salva está danificado.", problem);
    return model;
}

// An empty string means the match can be resumed; otherwise the text is the technical detail of
// the failure, not the message for the user.
std::string ManagerStorage::PlayableProblem(const SaveDataModel& model) {
    // The file format allows more; a match that can be resumed has one to six players, each with a
    // colour of his own (the only way a machine tells them apart).
    std::size_t n = model.players.size();
    if (n == 0) return "no players";
    if (n > MAX_PLAYERS_IN_MATCH) return std::to_string(n) + " players, more than a match has";
    std::set<std::int32_t> colours;
    // `insert` reports false in `second` when the colour is already in the set, so colours 0, 2, 0
    // fail at the third player.
    for (const PlayerModel& player : model.players)
        if (!colours.insert(player.pinColorEnum).second) return "two players share a colour";
    return {};
}

Status ManagerStorage::WriteSaveFile(const std::string& path, const SaveDataModel& model) {
    // The check comes before any writing, so invalid data leaves the previous save file as it was.
    if (std::string problem = SaveDataFormat::Check(model); !problem.empty())
        return Status::Failure("A partida tem dados inválidos e não foi salva.", problem);
    std::vector<std::uint8_t> bytes = SaveDataFormat::Write(model);
    if (Status written = FileSystem::WriteFileAtomic(path, bytes); !written)
        return Status::Failure("Não foi possível salvar a partida: " + WriteProblem(FileSystem::LastErrorCode()) + ".",
                               written.Error());
    return engine::platform::Success();
}

// Takes its data from the MyUtil globals and dates the save with today's local date. If the match
// file cannot be written, the journal is left alone. A failure can also mean that only the journal
// was not written, in which case the match itself is already on disk.
Status ManagerStorage::SaveGame() {
    SaveDataModel model;
    model.players = CastToListPlayerModel(MyUtil::players);
    model.transactions = CastToTransactionModel(MyUtil::transactions);
    model.playWithCards = MyUtil::playWithCards;
    model.date = engine::platform::LocalDate::Today();
    if (Status saved = WriteSaveFile(SavedGamePath(), model); !saved) return saved;
    // The save first: a kill between the two writes leaves a journal one change behind, which the next
    // LoadGame reconciles. A movement no flow journaled gets a Ledger entry here.
    if (MatchJournal::Current() != MatchJournal::journal.link) MatchJournal::Reconcile();
    return WriteJournal();
}

ManagerStorage::Status ManagerStorage::WriteJournal() {
    if (Status written = MatchJournalFile::Write(MatchJournalFile::Path(), MatchJournal::journal); !written) {
        engine::platform::Log::Write(written.Error());
        return Status::Failure("A partida foi salva, mas não o seu histórico: " +
                                   WriteProblem(FileSystem::LastErrorCode()) + ".",
                               written.Detail());
    }
    return engine::platform::Success();
}

// Fills the journal in memory from its file and brings it into line with the loaded match.
// Problems are logged and not returned, so a bad journal does not stop a match from being resumed.
void ManagerStorage::LoadJournal() {
    const std::string path = MatchJournalFile::Path();
    // True only when the file was read successfully. An unreadable file is moved aside below as
    // damaged, so it must not be moved a second time as unmatched.
    bool hadJournal = false;
    // Emptied first, so that entries of an earlier match do not remain when the file is absent or
    // unreadable.
    MatchJournal::journal = {};
    if (FileSystem::Exists(path)) {
        if (auto read = MatchJournalFile::Read(path)) {
            MatchJournal::journal = std::move(read).Value();
            hadJournal = true;
        } else {
            engine::platform::Log::Write("the match journal cannot be read: " + read.Error());
            if (auto moved = FileSystem::MoveAside(path, DAMAGED_KIND); !moved)
                engine::platform::Log::Write(moved.Error());
        }
    }
    const MatchJournal::Reconciliation how = MatchJournal::Reconcile();
    // The journal already agrees with the match, so the file needs no rewriting.
    if (how == MatchJournal::Reconciliation::Matched) return;
    // A journal of another match is kept, not overwritten.
    if (how == MatchJournal::Reconciliation::Rebuilt && hadJournal)
        if (auto moved = FileSystem::MoveAside(path, UNMATCHED_KIND); !moved)
            engine::platform::Log::Write(moved.Error());
    // Any other outcome changed the journal in memory, so it is written back. By now an unmatched
    // file has been moved away, unless that move failed.
    if (Status written = MatchJournalFile::Write(path, MatchJournal::journal); !written)
        engine::platform::Log::Write(written.Error());
}

Status ManagerStorage::LoadGame() {
    // Having no save counts as success and leaves the match in memory untouched, so callers who
    // need to know the difference must ask HasSavedGame.
    if (!HasSavedGame()) return engine::platform::Success();
    auto model = ReadSaveFile(SavedGamePath());
    // Returning before the first assignment keeps the match in memory whole when the file cannot
    // be used.
    if (!model) return model.As<engine::platform::Done>();
    MyUtil::players = CastToListPlayer(model.Value().players);
    MyUtil::transactions = CastToTransaction(model.Value().transactions);
    MyUtil::playWithCards = model.Value().playWithCards;
    // Must follow the assignments above, because the journal is reconciled with the match in
    // memory.
    LoadJournal();
    return engine::platform::Success();
}

bool ManagerStorage::HasSavedGame() { return FileSystem::Exists(SavedGamePath()); }

// Has three outcomes: a failure for a file that cannot be used, an empty optional when there is no
// save, and otherwise the model. The match in memory is not touched, which makes this fit for
// looking at a save without resuming it.
Result<std::optional<SaveDataModel>> ManagerStorage::GetSavedGameData() {
    using R = Result<std::optional<SaveDataModel>>;
    if (!HasSavedGame()) return R(std::nullopt);
    auto model = ReadSaveFile(SavedGamePath());
    if (!model) return model.As<std::optional<SaveDataModel>>();
    return R(std::optional<SaveDataModel>(std::move(model).Value()));
}

Status ManagerStorage::EraseGameData() {
    // The match goes first: if it cannot be deleted, the journal stays with it both in memory and
    // on disk.
    if (Status deleted = FileSystem::DeleteFile(SavedGamePath()); !deleted)
        return Status::Failure("Não foi possível apagar a partida salva.", deleted.Error());
    MatchJournal::journal = {};
    if (Status deleted = FileSystem::DeleteFile(MatchJournalFile::Path()); !deleted)
        return Status::Failure("Não foi possível apagar o histórico da partida.", deleted.Error());
    return engine::platform::Success();
}

Result<std::string> ManagerStorage::QuarantineSavedGame() {
    std::string path = SavedGamePath();
    if (!FileSystem::Exists(path)) return Result<std::string>::Failure("Não há partida salva para mover.");
    auto moved = FileSystem::MoveAside(path, DAMAGED_KIND);
    if (!moved) return Result<std::string>::Failure("Não foi possível mover a partida danificada.", moved.Error());
    // The journal is moved only after the match has been. Its failure is just logged, and the
    // result describes the match file alone.
    MoveJournalAside(DAMAGED_KIND);
    return moved;
}

Result<std::string> ManagerStorage::SetAsideSavedGame() {
    std::string path = SavedGamePath();
    if (!FileSystem::Exists(path)) return Result<std::string>::Failure("Não há partida salva para guardar.");
    auto moved = FileSystem::MoveAside(path, PREVIOUS_KIND);
    if (!moved) return Result<std::string>::Failure("Não foi possível guardar a partida anterior.", moved.Error());
    MoveJournalAside(PREVIOUS_KIND);
    // Pruning follows a successful move, so the copy just made is counted among those kept.
    // Matches and journals are pruned separately, each to the same number; copies of the damaged
    // kind are not pruned here.
    PruneCopies(SAVE_FILE_NAME, PREVIOUS_KIND, KEPT_PREVIOUS_MATCHES);
    PruneCopies(MatchJournalFile::FILE_NAME, PREVIOUS_KIND, KEPT_PREVIOUS_MATCHES);
    return moved;
}

std::vector<PlayerModel> ManagerStorage::CastToListPlayerModel(const std::vector<std::shared_ptr<Player>>& players) {
    std::vector<PlayerModel> models;
    models.reserve(players.size());
    for (const auto& player : players)
        if (auto model = CastToPlayerModel(player)) models.push_back(std::move(*model));
    return models;
}

std::optional<PlayerModel> ManagerStorage::CastToPlayerModel(const std::shared_ptr<Player>& player) {
    if (!player) return std::nullopt;
    PlayerModel model;
    model.id = player->id;
    model.money = player->money;
    model.name = player->name;
    // Both colours are saved as text next to the colour type, which serves as the fallback when a
    // text does not parse on the way back.
    model.pinColor = ColorText::Format(player->pinColor);
    model.pinColorDisable = ColorText::Format(player->pinColorDisable);
    model.pinColorEnum = static_cast<std::int32_t>(player->pinColorEnum);
    return model;
}

std::vector<std::vector<TransactionModel>> ManagerStorage::CastToTransactionModel(
    const std::vector<std::vector<Transaction>>& transactions) {
    // The records share a handful of players: each player's snapshot is made once and copied.
    struct Snapshot {
        // The address identifies the player whose model the slot holds. This works because the
        // records own their players throughout the conversion, so an address cannot be reused for
        // another one.
        const Player* player = nullptr;
        PlayerModel model;
    };
    std::array<Snapshot, 16> made;
    auto snapshot = [&made](const std::shared_ptr<Player>& player, std::optional<PlayerModel>& out) {
        if (!player) return;
        // Dividing by the alignment drops address bits that are always zero and would crowd the
        // players into fewer slots. With an alignment of 8, address 4176 gives 522, and 522 % 16
        // is slot 10. Players sharing a slot merely replace each other's snapshot.
        Snapshot& slot = made[(reinterpret_cast<std::uintptr_t>(player.get()) / alignof(Player)) % made.size()];
        if (slot.player != player.get()) {
            // The dereference relies on the null test above, since CastToPlayerModel returns
            // nothing only for a null player.
            slot.model = *CastToPlayerModel(player);
            slot.player = player.get();
        }
        out.emplace(slot.model);
    };
    // The outer positions are preserved, including empty lists, because the index of a list is the
    // id of its player.
    std::vector<std::vector<TransactionModel>> lists(transactions.size());
    const TransactionModel empty;
    for (std::size_t k = 0; k < transactions.size(); ++k) {
        std::vector<TransactionModel>& models = lists[k];
        models.reserve(transactions[k].size());
        for (const Transaction& t : transactions[k]) {
            // A copy of an empty record: value-initialising would first zero the record in full.
            TransactionModel& model = models.emplace_back(empty);
            // A record without a player, or without a destination player below, keeps that
            // optional empty and gets a null pointer back on loading.
            snapshot(t.player, model.player);
            model.transactionType = static_cast<std::int32_t>(t.transactionType);
            model.valuePrice = t.valuePrice;
            snapshot(t.playerDestiny, model.playerDestiny);
        }
    }
    return lists;
}

std::vector<std::shared_ptr<Player>> ManagerStorage::CastToListPlayer(const std::vector<PlayerModel>& players) {
    std::vector<std::shared_ptr<Player>> list;
    list.reserve(players.size());
    for (const PlayerModel& model : players) list.push_back(CastToPlayer(model));
    return list;
}

std::shared_ptr<Player> ManagerStorage::CastToPlayer(const std::optional<PlayerModel>& model) {
    if (!model) return nullptr;
    return NewPlayer(*model, ColorText::Parse(model->pinColor), ColorText::Parse(model->pinColorDisable));
}

// Each record receives Player objects of its own, separate from those in MyUtil::players. After
// loading, a record's player must therefore be matched by id and not by pointer, and a change to
// the roster's player does not show in the records.
std::vector<std::vector<Transaction>> ManagerStorage::CastToTransaction(
    const std::vector<std::vector<TransactionModel>>& transactions) {
    ColourReader colours;
    auto player = [&colours](const std::optional<PlayerModel>& model) -> std::shared_ptr<Player> {
        if (!model) return nullptr;
        // Each colour type gets two neighbouring slots, the even one for the normal colour and the
        // odd one for the disabled colour: type 3 uses 6 and 7. The reader wraps at 32, so type 16
        // shares slots with type 0. The cast through an unsigned type keeps a negative value from
        // becoming a negative slot.
        auto slot = 2 * static_cast<std::size_t>(static_cast<std::uint32_t>(model->pinColorEnum));
        return NewPlayer(*model, colours.Read(model->pinColor, slot), colours.Read(model->pinColorDisable, slot + 1));
    };
    std::vector<std::vector<Transaction>> lists(transactions.size());
    for (std::size_t k = 0; k < transactions.size(); ++k) {
        const std::vector<TransactionModel>& models = transactions[k];
        std::vector<Transaction>& list = lists[k];
        // The list takes its final size at once, so the reference to each record stays valid while
        // its fields are filled in.
        list.resize(models.size());
        for (std::size_t i = 0; i < models.size(); ++i) {
            Transaction& t = list[i];
            t.player = player(models[i].player);
            t.transactionType = static_cast<Transaction::TransactionType>(models[i].transactionType);
            t.valuePrice = models[i].valuePrice;
            t.playerDestiny = player(models[i].playerDestiny);
        }
    }
    return lists;
}

}  // namespace game
