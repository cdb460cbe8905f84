/*
 * Runs one timed round of catching items, from the start panel to the payout. InitGame stores the
 * callback and the salary, and OnClickPlay starts two routines on the same object: SpawnItens
 * drops items, BarTime moves the clock. They share `finish`, which BarTime sets when the time is
 * up, just before it replaces `salary` with the amount to pay. OnClickConfirm then delivers that
 * amount. The flags initialised, playing, finish and confirmed go from false to true and are not
 * reset here, so a screen serves a single round.
 */
#include "game/minigame/ManagerMiniGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Transform2D.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "game/core/MyUtil.h"
#include "game/core/NodeHandles.h"
#include "game/services/ManagerAudio.h"
#include "game/table/ManagerGame.h"

namespace game {

namespace {

using engine::scene::Node;
using engine::scene::Vector3;

// The table's parts hidden during play; nothing while the table itself is being removed.
void ShowTable(bool visible) {
    ManagerGame* table = ManagerGame::Instance;
    if (table && !table->GetNode().IsDestroying()) table->OnMiniGame(visible);
}

// Truncates towards zero into 32 bits, saturating at both ends (NaN gives 0).
std::int32_t TruncateSaturated(float value) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // The limit is 2^31 because a float can hold it exactly, while the largest 32-bit integer, one
    // less, has no exact float.
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Two numbers overflow only when they have the same sign, so the sign of `b` alone tells which end
// to saturate to.
std::int64_t AddSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// The whole seconds left on the clock, for the clock text.
std::int32_t ClockSeconds(float seconds) { return std::max<std::int32_t>(0, TruncateSaturated(seconds)); }

std::string FormatWidth(float width) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(width));
    return text;
}

// Depth is ignored. Points 0.75 world units apart give 75, the value MIN_ITEM_DISTANCE is compared
// with.
float DistanceInLayout(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y) * 100.0f;  // world units are 100 layout units
}

}  // namespace

ManagerMiniGame* ManagerMiniGame::instance = nullptr;

// Run-time state such as `coins`, `salary` and `lastsItens` is left out; a button reaches the game
// through the two handlers.
void ManagerMiniGame::Describe(engine::scene::ComponentType<ManagerMiniGame>& t) {
    t.Field("timeFinish", &ManagerMiniGame::timeFinish)
        .Field("minTimeSpawn", &ManagerMiniGame::minTimeSpawn)
        .Field("maxTimeSpawn", &ManagerMiniGame::maxTimeSpawn)
        .Field("maxCoins", &ManagerMiniGame::maxCoins)
        .Field("textCoins", &ManagerMiniGame::textCoins)
        .Field("textTime", &ManagerMiniGame::textTime)
        .Field("barTime", &ManagerMiniGame::barTime)
        .Field("popupMiniGame", &ManagerMiniGame::popupMiniGame)
        .Field("header", &ManagerMiniGame::header)
        .Field("popupFinal", &ManagerMiniGame::popupFinal)
        .Field("bgPopupFinal", &ManagerMiniGame::bgPopupFinal)
        .Field("spriteSuccess", &ManagerMiniGame::spriteSuccess)
        .Field("spriteFail", &ManagerMiniGame::spriteFail)
        .Field("textFinalCoins", &ManagerMiniGame::textFinalCoins)
        .Field("textFinalValue", &ManagerMiniGame::textFinalValue)
        .Field("textFinalCount", &ManagerMiniGame::textFinalCount)
        .Field("coin", &ManagerMiniGame::coin)
        .Field("badItem", &ManagerMiniGame::badItem)
        .Field("maxY", &ManagerMiniGame::maxY)
        .Field("minY", &ManagerMiniGame::minY)
        .Field("maxX", &ManagerMiniGame::maxX)
        .Field("minX", &ManagerMiniGame::minX)
        .Field("colorMin", &ManagerMiniGame::colorMin)
        .Field("colorMed", &ManagerMiniGame::colorMed)
        .Field("colorMax", &ManagerMiniGame::colorMax)
        .Handler("OnClickPlay", &ManagerMiniGame::OnClickPlay)
        .Handler("OnClickConfirm", &ManagerMiniGame::OnClickConfirm);
}

void ManagerMiniGame::Awake() {
    // A screen on its way out (destroyed this frame) no longer holds it.
    if (!instance || instance->GetNode().IsDestroying()) instance = this;
}

void ManagerMiniGame::Start() {
    SetText(textTime, MyUtil::ChangeTimeString(ClockSeconds(timeFinish)));
    SetText(textCoins, std::to_string(coins));
    // InitGame may run before the first frame, so the panel follows `initialised` instead of being
    // hidden outright.
    Show(popupMiniGame, initialised);
    Show(header, false);
    Show(popupFinal, false);
    if (Node* barNode = barTime.Get()) {
        if (Node* frame = barNode->Parent()) initialWidth = frame->size.x;
        // The left edge is kept because SetBarWidth moves the centre: a bar centred at 0 and 200
        // wide has its edge at -100.
        barLeft = barNode->position.x - barNode->size.x / 2.0f;
        bar = engine::scene::Handle<engine::ui::Image>(barNode->GetComponent<engine::ui::Image>());
    }
    engine::platform::Log::Write(FormatWidth(initialWidth));
    parent = engine::scene::Handle<Node>(GetNode().FindDeep(SCREEN_GAME_NAME));
    // Both limits are elapsed time, not time left: a 15 second round changes colour at 7.5 and
    // 10.5 seconds.
    qntMin = timeFinish * 0.5f;
    qntMed = timeFinish * 0.7f;
}

void ManagerMiniGame::OnDestroy() {
    // A screen that did not get the claim in Awake must not clear the one that did.
    if (instance == this) instance = nullptr;
    // Removed in the middle of a game: the table does not stay without its hidden parts.
    if (playing && !confirmed) ShowTable(true);
}

void ManagerMiniGame::InitGame(std::function<void(std::int64_t)> finishCallback, std::int64_t salaryInPlay) {
    // A second call changes nothing: the first callback and salary stay.
    if (initialised) return;
    initialised = true;
    onFinish = std::move(finishCallback);
    salary = salaryInPlay;
    Show(popupMiniGame, true);
}

void ManagerMiniGame::OnClickPlay() {
    if (!initialised || playing || finish) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    playing = true;
    Show(header, true);
    ShowTable(false);
    Show(popupMiniGame, false);
    // The value a step returns is the wait before the next one; nullopt ends the routine.
    StartRoutine(std::make_unique<engine::time::FunctionRoutine>([this] { return SpawnItens(); }));
    StartRoutine(std::make_unique<engine::time::FunctionRoutine>([this] { return BarTime(); }));
}

void ManagerMiniGame::OnClickConfirm() {
    if (!finish || confirmed) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // Set before the callback runs, so a repeated click delivers nothing more and OnDestroy does
    // not show the table a second time. The callback is called through a local copy, which
    // outlives this object if the screen is destroyed inside it.
    confirmed = true;
    Show(popupFinal, false);
    ShowTable(true);
    // The callback may destroy this screen: nothing of it is touched afterwards.
    if (auto deliver = onFinish) deliver(salary);
}

void ManagerMiniGame::ReciveCoins(std::int32_t caught) {
    // Added in 64 bits so the sum cannot overflow before the clamp: 3 coins and a bad item of -5
    // give 0, not -2.
    const std::int64_t sum = static_cast<std::int64_t>(coins) + caught;
    coins = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    SetText(textCoins, std::to_string(coins));
}

// Matches by node address and just forgets the item; the node itself is not destroyed here.
void ManagerMiniGame::RemoveItem(const Node& item) {
    std::erase_if(lastsItens, [&item](const Handle<Node>& h) { return h.Get() == &item; });
}

std::int64_t ManagerMiniGame::PaidAmount(std::int32_t coinsCaught, std::int64_t salaryInPlay) {
    const std::int64_t c = coinsCaught;
    const float s = static_cast<float>(salaryInPlay);
    if (c > COINS_FOR_SALARY) {
        // Integer division drops the half percent: 31 coins give 50 / 20 = 2 percent, 40 coins
        // give 500 / 20 = 25 percent, so a salary of 1000 becomes 1250.
        const std::int64_t percent = (50 * c - 1500) / 20;
        return AddSaturated(salaryInPlay, TruncateSaturated(static_cast<float>(percent) / 100.0f * s));
    }
    // Returned without passing through float, so a large salary keeps its exact value.
    if (c == COINS_FOR_SALARY) return salaryInPlay;
    // 15 coins give 50 percent, 20 coins give 66, and no coins pay 0.
    const std::int64_t percent = (100 * c) / 30;
    return TruncateSaturated(static_cast<float>(percent) / 100.0f * s);
}

// A spot exactly MIN_ITEM_DISTANCE away is still free. Dead or dying items are skipped, so the
// answer does not depend on the list having been tidied first.
bool ManagerMiniGame::CanPosition(Vector3 world) const {
    for (const auto& item : lastsItens) {
        const Node* node = item.Get();
        if (!node || node->IsDestroying()) continue;
        if (DistanceInLayout(engine::scene::WorldPosition(*node), world) < MIN_ITEM_DISTANCE) return false;
    }
    return true;
}

// Expects `salary` to hold the paid amount already, which is why BarTime calls PaidAmount first.
// Exactly 30 coins use spriteFail.
void ManagerMiniGame::ShowPopupFinal() {
    if (auto* background = bgPopupFinal.Get()) {
        const auto& art = coins > COINS_FOR_SALARY ? spriteSuccess : spriteFail;
        if (!art.empty()) background->SetSprite(art.name);
    }
    Show(popupFinal, true);
    const std::string amount = MyUtil::FormatTextMoney(salary);
    SetText(textFinalCoins, std::to_string(coins) + (coins == 1 ? TEXT_ONE_COIN : TEXT_COINS));
    SetText(textFinalValue, TEXT_VALUE + amount);
    SetText(textFinalCount, std::to_string(coins) + TEXT_COUNT + amount);
}

std::optional<float> ManagerMiniGame::BarTime() {
    // Tested before the clock moves, so the full bar is set one step before the result appears. A
    // timeFinish of 0 ends the round here, ahead of the division by it below.
    if (!(cont < timeFinish)) {
        finish = true;
        salary = PaidAmount(coins, salary);
        ShowPopupFinal();
        return std::nullopt;
    }
    cont += engine::time::Clock::Main().DeltaTime();
    SetText(textTime, MyUtil::ChangeTimeString(ClockSeconds(timeFinish - cont)));
    // Caps the last step, which usually overshoots, so the bar cannot grow wider than
    // initialWidth.
    cont = std::min(cont, timeFinish);
    if (auto* picture = bar.Get()) picture->color = cont < qntMin ? colorMin : cont < qntMed ? colorMed : colorMax;
    SetBarWidth(cont * initialWidth / timeFinish);
    return 0.0f;
}

// The first step just draws the interval and waits; that one draw then serves the whole round.
// `finish` is read after spawning, so the step that finds the time up still places its item.
std::optional<float> ManagerMiniGame::SpawnItens() {
    if (!spawnWaiting) {
        spawnInterval = engine::platform::Random::Main().Range(minTimeSpawn, maxTimeSpawn);
        spawnWaiting = true;
        return spawnInterval;
    }
    SpawnItem();
    if (finish) return std::nullopt;
    return spawnInterval;
}

// An axis with a marker missing keeps the default of Vector3; depth comes from the items' parent.
Vector3 ManagerMiniGame::PickSpot() const {
    auto& random = engine::platform::Random::Main();
    const Node* left = minX.Get();
    const Node* right = maxX.Get();
    const Node* bottom = minY.Get();
    const Node* top = maxY.Get();
    const Node* holder = parent.Get();
    Vector3 spot;
    if (left && right)
        spot.x = random.Range(engine::scene::WorldPosition(*left).x, engine::scene::WorldPosition(*right).x);
    if (bottom && top)
        spot.y = random.Range(engine::scene::WorldPosition(*bottom).y, engine::scene::WorldPosition(*top).y);
    if (holder) spot.z = engine::scene::WorldPosition(*holder).z;
    return spot;
}

void ManagerMiniGame::SpawnItem() {
    Node* holder = parent.Get();
    // Caught and vanished items no longer count: forget them.
    std::erase_if(lastsItens, [](const Handle<Node>& h) { return !h.Get() || h.Get()->IsDestroying(); });
    Vector3 spot = PickSpot();
    // The pick above counts as the first, so at most 299 more follow, and the last of them is used
    // untested. The limit keeps a crowded area from looping forever.
    for (int pick = 1; pick < MAX_SPAWN_PICKS && !CanPosition(spot); ++pick) spot = PickSpot();

    // Rolls 0 to 74 of 0 to 99 are coins, a 75 percent chance.
    const bool coinRoll = engine::platform::Random::Main().Below(100) < 75;
    if (coinRoll) ++coinsSpawned;
    // The roll is counted before this test: with maxCoins at 10, nine coin rolls give coins and
    // later ones turn into bad items.
    const engine::scene::TemplateRef& itemTemplate = coinRoll && coinsSpawned < maxCoins ? coin : badItem;
    if (!holder || !itemTemplate) return;
    Node& item = holder->AddChild(itemTemplate.prototype->Clone());
    // From here on CanPosition keeps later items away from this one.
    lastsItens.emplace_back(&item);
    engine::scene::SetWorldPosition(item, spot);
}

// Moves the centre by half the width so the left edge stays put: with barLeft at -100, a width of
// 50 puts the centre at -75. Start must have measured barLeft before.
void ManagerMiniGame::SetBarWidth(float width) {
    Node* barNode = barTime.Get();
    if (!barNode) return;
    barNode->size.x = width;
    barNode->position.x = barLeft + width / 2.0f;
}

}  // namespace game
