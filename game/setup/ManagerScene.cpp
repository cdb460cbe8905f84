/*
 * Keeps the single scene manager, which turns SceneType values into scene names for the scene tree
 * and derives layout metrics from the display. Awake claims the instance and measures the screen;
 * OnScreenChanged measures again. Measure is a pure calculation, and MeasureScreen copies its
 * result into the fields.
 */
#include "game/setup/ManagerScene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "game/core/SingleInstance.h"
#include "game/services/ManagerTime.h"

namespace game {

ManagerScene* ManagerScene::Instance = nullptr;

namespace {
// Indexed by the SceneType value, so the order here must match the enum and every value below
// TOTAL needs an entry.
constexpr const char* SCENE_NAMES[] = {"Intro",       "MainMenu", "ChooseCardMode", "ChooseGameMode", "RegisterPlayers",
                                       "ChangeValue", "Game"};
}

void ManagerScene::Describe(engine::scene::ComponentType<ManagerScene>&) {}

const char* ManagerScene::SceneName(SceneType scene) {
    auto index = static_cast<std::int32_t>(scene);
    if (index < 0 || index >= static_cast<std::int32_t>(SceneType::TOTAL)) return nullptr;
    return SCENE_NAMES[index];
}

ManagerScene::SceneType ManagerScene::SceneTypeByName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(SceneType::TOTAL); ++i)
        if (name == SCENE_NAMES[i]) return static_cast<SceneType>(i);
    return SceneType::TOTAL;
}

// For 1080 × 1920 pixels at 400 dpi: vistaWidth is 720 / 100 * 0.5 = 3.6, vistaHeight is 6.4, and
// machineScale is 400 * 2.559055 * (720 / 1080) / 690 = 0.989, times 0.7, about 0.692. The cap
// applies before the 0.7, so the scale does not exceed 0.7.
ManagerScene::Metrics ManagerScene::Measure(float pixelWidth, float pixelHeight, float dpi) {
    Metrics m{};
    m.vistaWidth = GAME_SCREEN_WIDTH / CAMERA_PIXEL_PER_METER * 0.5f;
    m.vistaHeight = pixelHeight / pixelWidth * GAME_SCREEN_WIDTH / CAMERA_PIXEL_PER_METER * 0.5f;
    // A density outside 100 to 1000 is taken as implausible and replaced; both limits themselves
    // are accepted.
    m.vistaDpi = (dpi < 100.0f || dpi > 1000.0f) ? DPI_FALLBACK : dpi;
    // 2.559055 in = 65 mm: the pixels of 65 mm, in layout units, against 690 units; capped at 1.
    m.machineScale = std::min(1.0f, m.vistaDpi * 2.559055f * (GAME_SCREEN_WIDTH / pixelWidth) / 690.0f) * 0.7f;
    return m;
}

void ManagerScene::Awake() {
    if (!ClaimInstance(Instance, *this)) return;
    engine::platform::Device::Main().SetKeepScreenOn(true);
    MeasureScreen();
}

void ManagerScene::OnScreenChanged() {
    // A manager that did not become the instance ignores screen changes.
    if (Instance == this) MeasureScreen();
}

void ManagerScene::MeasureScreen() {
    auto& screen = engine::platform::ScreenMetrics::Main();
    auto m = Measure(static_cast<float>(screen.PixelWidth()), static_cast<float>(screen.PixelHeight()), screen.Dpi());
    vistaWidth = m.vistaWidth;
    vistaHeight = m.vistaHeight;
    vistaDpi = m.vistaDpi;
    machineScale = m.machineScale;
}

void ManagerScene::OnDestroy() { ReleaseInstance(Instance, *this); }

void ManagerScene::ChangeScene(SceneType sceneToGo) {
    if (ManagerTime::Instance) ManagerTime::Instance->isPaused(false);
    actualScene = sceneToGo;
    const char* name = SceneName(sceneToGo);
    engine::platform::Log::Write(std::string("-> ") + (name ? name : "TOTAL"));
    if (!name) throw std::runtime_error("!!! ERRO !!! ManagerScene - Scene inexistente");
    if (auto* tree = Tree()) tree->RequestScene(name);
}

}  // namespace game
