#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// Switches between the app's scenes and measures the display once at start-up. Single instance,
// survives scene changes.
class ManagerScene : public engine::scene::Component {
    MAQ_COMPONENT(ManagerScene)
public:
    enum class SceneType : std::int32_t {
        Intro = 0,
        MainMenu = 1,
        ChooseCardMode = 2,
        ChooseGameMode = 3,
        RegisterPlayers = 4,
        ChangeValue = 5,
        Game = 6,
        TOTAL = 7
    };

    static constexpr int GAME_SCREEN_WIDTH = 720;
    static constexpr float CAMERA_PIXEL_PER_METER = 100.0f;
    static constexpr float DPI_FALLBACK = 150.0f;

    static ManagerScene* Instance;

    SceneType actualScene = SceneType::TOTAL;
    float vistaWidth = 0.0f;
    float vistaHeight = 0.0f;
    float vistaDpi = 0.0f;
    float machineScale = 0.0f;

    static void Describe(engine::scene::ComponentType<ManagerScene>& type);
    void Awake() override;
    void OnDestroy() override;
    // A new screen size (a turned phone, a resized window): measured again.
    void OnScreenChanged() override;

    // Clears the pause, logs "-> NAME" and asks for the scene, which replaces the current one after
    // the calling handler returns. A value without a scene raises after logging.
    void ChangeScene(SceneType sceneToGo);

    // The scene name of a value, or null for TOTAL and values outside the table.
    static const char* SceneName(SceneType scene);
    // The value of a scene name; TOTAL for names outside the table (a diagnostic scene).
    static SceneType SceneTypeByName(const std::string& name);

    // The display metrics for a screen of width × height pixels at a horizontal density.
    struct Metrics {
        float vistaWidth;
        float vistaHeight;
        float vistaDpi;
        float machineScale;
    };
    static Metrics Measure(float pixelWidth, float pixelHeight, float dpi);

private:
    // vista* and machineScale from the screen metrics.
    void MeasureScreen();
};

}  // namespace game
