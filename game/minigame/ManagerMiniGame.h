#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/layout/ArtName.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The coin game played for a salary bonus. The start panel waits for play; then, for `timeFinish`
// seconds of game time, coins and bad items pop up at free spots of the spawn area (under the node named
// "ScreenGame") and vanish after a moment, and each item caught adds its coin value to the count. When the
// time is up the count fixes the paid amount (PaidAmount) and the result panel shows it; Confirm hands it
// to `onFinish`, once.
class ManagerMiniGame : public engine::scene::Component {
    MAQ_COMPONENT(ManagerMiniGame)
public:
    using Node = engine::scene::Node;
    using Text = engine::ui::Text;
    template <class T>
    using Handle = engine::scene::Handle<T>;

    // Coins that pay the salary unchanged; more add 2.5 % each (whole percent), fewer pay a share.
    static constexpr std::int32_t COINS_FOR_SALARY = 30;
    // A spot closer than this to a live item (layout units, in the x-y plane) is taken.
    static constexpr float MIN_ITEM_DISTANCE = 75.0f;
    // Spots tried for one item; past this it is placed at the last spot tried even if it overlaps.
    static constexpr int MAX_SPAWN_PICKS = 300;
    static inline const char* const SCREEN_GAME_NAME = "ScreenGame";
    static inline const char* const TEXT_COINS = " moedas,";
    static inline const char* const TEXT_ONE_COIN = " moeda,";
    static inline const char* const TEXT_VALUE = "a $ ";
    static inline const char* const TEXT_COUNT = " = $ ";

    // Set in the template
    float timeFinish = 15.0f;
    float minTimeSpawn = 0.0f;
    float maxTimeSpawn = 0.0f;
    std::int32_t maxCoins = 0;
    Handle<Text> textCoins;
    Handle<Text> textTime;
    Handle<Node> barTime;
    Handle<Node> popupMiniGame;
    Handle<Node> header;
    Handle<Node> popupFinal;
    Handle<engine::ui::Image> bgPopupFinal;
    engine::layout::ArtName spriteSuccess;
    engine::layout::ArtName spriteFail;
    Handle<Text> textFinalCoins;
    Handle<Text> textFinalValue;
    Handle<Text> textFinalCount;
    engine::scene::TemplateRef coin;
    engine::scene::TemplateRef badItem;
    Handle<Node> maxY;
    Handle<Node> minY;
    Handle<Node> maxX;
    Handle<Node> minX;
    engine::scene::Color colorMin;
    engine::scene::Color colorMed;
    engine::scene::Color colorMax;

    // State
    Handle<engine::ui::Image> bar;
    static ManagerMiniGame* instance;
    float initialWidth = 0.0f;
    Handle<Node> parent;
    std::int32_t coins = 0;
    std::int32_t coinsSpawned = 0;
    bool finish = false;
    std::function<void(std::int64_t)> onFinish;
    std::int64_t salary = 0;
    float qntMin = 0.0f;
    float qntMed = 0.0f;
    std::vector<Handle<Node>> lastsItens;

    static void Describe(engine::scene::ComponentType<ManagerMiniGame>& type);

    // Claims `instance` unless another live game screen holds it.
    void Awake() override;
    // The first frame: clock and count texts, panels hidden (the start panel stays if InitGame came
    // first), the bar's full width (logged), the items' parent and the colour thresholds.
    void Start() override;
    // Gives up `instance`; a game removed before its Confirm shows the table's parts again.
    void OnDestroy() override;

    // Shows the start panel and keeps the callback and the salary in play.
    void InitGame(std::function<void(std::int64_t)> finishCallback, std::int64_t salaryInPlay);
    // Play button: the header shown, the table's parts hidden, the start panel hidden, the clock and the
    // spawning started. Once.
    void OnClickPlay();
    // Confirm button on the result panel: the panel hidden, the table's parts shown again, the paid amount
    // handed to onFinish. Only once, and only after the time is up.
    void OnClickConfirm();

    // Adds to the count (never below 0) and shows it.
    void ReciveCoins(std::int32_t caught);
    void RemoveItem(const Node& item);

    // The salary paid for `coinsCaught` coins: unchanged at 30, plus 2.5 % a coin above (whole percent,
    // truncated), 100·c div 30 percent below; the percent products in single precision, truncated
    // towards zero and saturated to 32 bits.
    static std::int64_t PaidAmount(std::int32_t coinsCaught, std::int64_t salaryInPlay);

    // True when no live item lies closer than MIN_ITEM_DISTANCE to the world point.
    bool CanPosition(engine::scene::Vector3 world) const;
    // Shows the result panel for the amount fixed when the time ran out.
    void ShowPopupFinal();

    bool IsPlaying() const { return playing; }
    bool HasConfirmed() const { return confirmed; }

private:
    // The clock and the time bar, one step a frame; at the end the amount is fixed and the result shown.
    std::optional<float> BarTime();
    // One item every `spawnInterval` seconds until a spawn finds the time up.
    std::optional<float> SpawnItens();
    void SpawnItem();
    engine::scene::Vector3 PickSpot() const;
    void SetBarWidth(float width);

    bool initialised = false;
    bool playing = false;
    bool confirmed = false;
    float cont = 0.0f;
    float spawnInterval = 0.0f;
    bool spawnWaiting = false;
    float barLeft = 0.0f;
};

}  // namespace game
