/*
 * Builds the roster of a new match and opens its ledger. Start empties the roster and shows one
 * registration machine cloned from a template; AddPlayer appends a player and NextPlayer swaps the
 * machine for a fresh one until the roster is full. StartGame then turns the roster into opening
 * records, begins the journal and saves. The roster and ledger live in MyUtil, where
 * ManagerStorage reads them when saving.
 */
#include "game/setup/ConfigRegisterPlayers.h"

#include <memory>

#include "game/core/MatchJournal.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/core/Transaction.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/setup/ManagerScene.h"
#include "game/setup/SetupActions.h"
#include "game/storage/ManagerStorage.h"

namespace game {

ConfigRegisterPlayers* ConfigRegisterPlayers::Instance = nullptr;

void ConfigRegisterPlayers::Describe(engine::scene::ComponentType<ConfigRegisterPlayers>& type) {
    using T = ConfigRegisterPlayers;
    type.Field("buttonBack", &T::buttonBack)
        .Field("templateNewPlayer", &T::templateNewPlayer)
        .Field("canvas", &T::canvas);
    type.Handler("OnClickBack", &T::OnClickBack).Handler("OnClickSettings", &T::OnClickSettings);
}

void ConfigRegisterPlayers::Awake() { Instance = this; }

void ConfigRegisterPlayers::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ConfigRegisterPlayers::Start() {
    MyUtil::players.clear();
    CreateMachine();
}

void ConfigRegisterPlayers::CreateMachine() {
    Node* parent = canvas.Get();
    // With no canvas or template the scene simply stays without a machine, and popupNewPlayer is
    // left as it was.
    if (!parent || !templateNewPlayer) return;
    auto& machine = parent->AddChild(templateNewPlayer.prototype->Clone());
    machine.SetSiblingIndex(MACHINE_SIBLING_INDEX);
    popupNewPlayer = engine::scene::Handle<Node>(&machine);
}

void ConfigRegisterPlayers::OnClickBack() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Back);
    if (actionOnBack) actionOnBack();
}

void ConfigRegisterPlayers::OnClickSettings() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupSettings);
}

void ConfigRegisterPlayers::AddPlayer(const std::string& name, float r, float g, float b, float a, float rDisabled,
                                      float gDisabled, float bDisabled, float aDisabled, std::int32_t pinColorEnum) {
    // Ids run from 1 in order of registration: with two players present the next gets id 3.
    // StartGame uses the id as an index into the ledger, so the ids must stay gapless.
    auto id = static_cast<std::int32_t>(MyUtil::players.size()) + 1;
    std::int64_t money = ManagerStorage::Instance ? ManagerStorage::Instance->GetInitialMoney()
                                                  : ManagerStorage::DEFAULT_INITIAL_MONEY;
    MyUtil::players.push_back(std::make_shared<Player>(id, name, money, engine::scene::Color{r, g, b, a},
                                                       engine::scene::Color{rDisabled, gDisabled, bDisabled, aDisabled},
                                                       static_cast<MyUtil::ColorPinType>(pinColorEnum)));
}

void ConfigRegisterPlayers::NextPlayer() {
    if (auto* machine = popupNewPlayer.Get()) machine->Destroy();
    popupNewPlayer = {};
    // The count already includes the player just added. If the maximum is 6, the sixth
    // registration removes the machine and creates no other.
    if (static_cast<std::int32_t>(MyUtil::players.size()) >= MyUtil::amountMaxPlayers) return;
    CreateMachine();
}

void ConfigRegisterPlayers::StartGame() {
    std::int64_t initial = ManagerStorage::Instance ? ManagerStorage::Instance->GetInitialMoney()
                                                    : ManagerStorage::DEFAULT_INITIAL_MONEY;
    // One list per id plus an unused list at index 0: three players give four lists, and player 3
    // writes to index 3. Without the extra one the last id would fall outside the vector.
    MyUtil::transactions.assign(MyUtil::players.size() + 1, {});
    for (auto& player : MyUtil::players) {
        Transaction record;
        record.player = player;
        record.transactionType = Transaction::TransactionType::InitialMoney;
        record.valuePrice = initial;
        MyUtil::transactions[static_cast<std::size_t>(player->id)].push_back(record);
    }
    // The journal begins after the opening records are in place and before SaveGame, which
    // compares the journal's link with the current match and writes both files.
    MatchJournal::Begin();
    auto saved = ManagerStorage::Instance
                     ? ManagerStorage::Instance->SaveGame()
                     : engine::platform::Status::Failure("Não foi possível salvar a partida.", "no storage service");
    // The scene change is passed as a continuation along with the save's status, so the notice
    // controls when it runs.
    SaveFailureNotice::After(saved, [] {
        if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::ChangeValue);
    });
}

}  // namespace game
