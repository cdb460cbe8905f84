#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "game/core/Player.h"
#include "game/core/Transaction.h"
#include "game/storage/SaveDataModel.h"

namespace game {

// The settings the game keeps between runs and the saved match file "savedGameData.bkk" in the data
// folder. Single instance, survives scene changes. Failures of the file come back as values whose
// Message() is a Portuguese sentence for the players and whose Detail() is the technical reason for
// the log and the command line (Error() holds both).
class ManagerStorage : public engine::scene::Component {
    MAQ_COMPONENT(ManagerStorage)
public:
    template <class T>
    using Result = engine::platform::Result<T>;
    using Status = engine::platform::Status;

    static ManagerStorage* Instance;

    static inline const std::string SAVE_FILE_NAME = "savedGameData.bkk";
    static inline const std::string KEY_MUSIC_VOLUME = "MusicVolume";
    static inline const std::string KEY_SOUND_VOLUME = "SoundVolume";
    static inline const std::string KEY_MUTE = "Mute";
    static inline const std::string KEY_INITIAL_VALUE = "InitialValue";
    static inline const std::string KEY_BONUS_GAME = "BonusGame";
    static inline const std::string KEY_UNEXPECTED_GAME = "UnexpectedGame";
    static constexpr float DEFAULT_VOLUME = 0.5f;
    static constexpr std::int32_t DEFAULT_MUTE = 0;
    static constexpr std::int64_t DEFAULT_INITIAL_MONEY = 10000;

    static void Describe(engine::scene::ComponentType<ManagerStorage>& type);
    void Awake() override;
    void OnDestroy() override;

    // A getter whose key is missing (or holds another type) stores the default, flushes and returns it.
    float GetMusicVolume();
    void SetMusicVolume(float volume);
    float GetSoundVolume();
    void SetSoundVolume(float volume);
    std::int32_t GetMute();
    void SetMute(std::int32_t enable);
    std::int64_t GetInitialMoney();
    void SetInitialMoney(std::int64_t value);

    // Writes MyUtil's match atomically: the old file stays whole until the new one is complete; then the
    // match journal beside it ("matchJournal.json", MatchJournalFile).
    Status SaveGame();
    // Replaces MyUtil's match with the saved one, and MatchJournal's journal with the one beside it,
    // reconciled with the match. Without a file nothing changes; a damaged file is an error and leaves the
    // match state as it was.
    Status LoadGame();
    bool HasSavedGame();
    // The saved match without touching MyUtil; empty when there is no file.
    Result<std::optional<SaveDataModel>> GetSavedGameData();
    // Deletes the file and the journal; a missing file is not an error.
    Status EraseGameData();
    // Moves a damaged file aside to "savedGameData.bkk.damaged-YYYYMMDD-HHMMSS" (with "-2", "-3", ... if
    // taken) and returns the new path.
    Result<std::string> QuarantineSavedGame();
    // The resume offer refused: the unfinished match is moved aside to
    // "savedGameData.bkk.previous-YYYYMMDD-HHMMSS" instead of being deleted, so that a wrong tap loses
    // nothing; of those copies only the newest KEPT_PREVIOUS_MATCHES stay. Returns the new path.
    Result<std::string> SetAsideSavedGame();
    static constexpr std::size_t KEPT_PREVIOUS_MATCHES = 3;
    static inline const std::string DAMAGED_KIND = "damaged";
    static inline const std::string PREVIOUS_KIND = "previous";
    // A readable journal that belonged to another match than the saved one.
    static inline const std::string UNMATCHED_KIND = "unmatched";

    static std::string SavedGamePath();

    // File access without an instance (the command line uses them).
    static Result<SaveDataModel> ReadSaveFile(const std::string& path);
    // Why a well-formed saved match cannot be played (no players, more than six, a shared colour), or "".
    static std::string PlayableProblem(const SaveDataModel& model);
    static constexpr std::size_t MAX_PLAYERS_IN_MATCH = 6;
    static Status WriteSaveFile(const std::string& path, const SaveDataModel& model);

    // Writes MatchJournal's journal beside the saved match.
    static Status WriteJournal();

    static std::vector<PlayerModel> CastToListPlayerModel(const std::vector<std::shared_ptr<Player>>& players);
    static std::optional<PlayerModel> CastToPlayerModel(const std::shared_ptr<Player>& player);
    static std::vector<std::vector<TransactionModel>> CastToTransactionModel(
        const std::vector<std::vector<Transaction>>& transactions);
    static std::vector<std::shared_ptr<Player>> CastToListPlayer(const std::vector<PlayerModel>& players);
    static std::shared_ptr<Player> CastToPlayer(const std::optional<PlayerModel>& player);
    static std::vector<std::vector<Transaction>> CastToTransaction(
        const std::vector<std::vector<TransactionModel>>& transactions);

private:
    // After a load: the journal beside the file, reconciled with the match (a damaged one moved aside).
    static void LoadJournal();
};

}  // namespace game
