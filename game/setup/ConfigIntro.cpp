/*
 * Starts the soundtrack and requests the scene named in SceneToGo as soon as this component
 * starts. Because that request bypasses ChangeScene, actualScene is set to MainMenu by hand, so
 * SceneToGo has to name the main menu's scene for the two to agree.
 */
#include "game/setup/ConfigIntro.h"

#include "engine/scene/SceneTree.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"

namespace game {

ConfigIntro* ConfigIntro::Instance = nullptr;

void ConfigIntro::Describe(engine::scene::ComponentType<ConfigIntro>& type) {
    type.Field("SceneToGo", &ConfigIntro::SceneToGo);
}

void ConfigIntro::Awake() { Instance = this; }

void ConfigIntro::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ConfigIntro::Start() {
    if (ManagerAudio::Instance) ManagerAudio::Instance->PlayMusic(ManagerAudio::MusicType::Soundtrack1);
    if (ManagerScene::Instance) ManagerScene::Instance->actualScene = ManagerScene::SceneType::MainMenu;
    // The hand-over loads the scene itself, not through ChangeScene.
    if (auto* tree = Tree()) tree->RequestScene(SceneToGo);
}

}  // namespace game
