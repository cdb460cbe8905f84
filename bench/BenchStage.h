#pragma once

#include <string>

#include "engine/anim/TweenService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/services/ManagerTime.h"

namespace bench_support {

// A phone of width x height pixels at 420 dpi for a benchmark's tree: input and screen metrics at that
// size, a fresh clock, the silent sound device, the scene loader of the app (the scene "Empty" is
// nothing) and the tween stage. The caller loads its scenes.
inline void PrepareStage(engine::scene::SceneTree& tree, engine::audio::AudioDevice& device, int width, int height) {
    auto& input = engine::input::Input::Main();
    input.Reset();
    input.SetScreenPixels(width, height);
    engine::input::PointerDispatch::Main().Reset();
    auto& metrics = engine::platform::ScreenMetrics::Main();
    metrics.Reset();
    metrics.SetPixelSize(width, height);
    metrics.SetDpi(420.0f);
    engine::time::Clock::Main().Reset();
    engine::audio::AudioDevice::SetMain(&device);

    engine::scene::SceneTree::SetCurrent(&tree);
    tree.SetScreenSize({720.0f, 720.0f * static_cast<float>(height) / static_cast<float>(width)});
    tree.SetSceneLoader([](engine::scene::SceneTree& t, const std::string& name) {
        game::ManagerTime::ResetForNewScene();
        if (name == "Empty") return;
        engine::layout::PlaceInScene(t, engine::layout::LayoutLoader::LoadSceneAsset(name));
    });
    engine::anim::TweenService::Install(tree);
}

}  // namespace bench_support
