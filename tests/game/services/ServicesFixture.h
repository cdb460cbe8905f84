#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/GameTypes.h"
#include "game/services/ManagerAudio.h"

// A live tree with the sound service on a silent recording device, every game type registered, and
// real frames: input folded, pointer events dispatched, the tree stepped by 1/60 s.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::time::Clock::Main().Reset();
        engine::input::Input::Main().Reset();
        engine::input::Input::Main().SetScreenPixels(720, 1280);
        engine::input::PointerDispatch::Main().Reset();
        engine::audio::AudioDevice::SetMain(&device);
        tree = std::make_unique<engine::scene::SceneTree>();
        tree->SetScreenSize({720.0f, 1280.0f});
        engine::scene::SceneTree::SetCurrent(tree.get());
        tree->SceneRoot().CreateChild("Services").AddComponent<game::ManagerAudio>();
        Frame();
        device.ClearCalls();
    }
    void TearDown() override {
        engine::scene::SceneTree::SetCurrent(nullptr);
        tree.reset();
        engine::input::PointerDispatch::Main().Reset();
        engine::input::Input::Main().Reset();
        engine::audio::AudioDevice::SetMain(nullptr);
    }
    void Frame() {
        auto& input = engine::input::Input::Main();
        input.BeginFrame();
        engine::input::PointerDispatch::Main().Process(*tree, input);
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree->Step();
        input.EndFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // A finger event at a point in layout units (screen centre origin, y up).
    void Finger(engine::input::InputEvent::Type type, engine::scene::Vector2 layout, std::int64_t finger = 1) {
        engine::input::InputEvent event;
        event.type = type;
        event.fingerId = finger;
        event.position = engine::input::Input::Main().LayoutToPixels(layout);
        engine::input::Input::Main().Push(event);
    }
    void KeyEvent(engine::input::InputEvent::Type type, engine::input::Key key) {
        engine::input::InputEvent event;
        event.type = type;
        event.key = key;
        engine::input::Input::Main().Push(event);
    }
    // A template instance placed at the top of the scene.
    engine::scene::Node& Place(const std::string& templateName) {
        return tree->AddToScene(engine::layout::TemplateLibrary::Main().Instantiate(templateName));
    }
    // The effects played since the last clear, by clip name.
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        for (auto& call : device.PlaysOn(game::ManagerAudio::SOUND_EFFECTS_CHANNEL))
            names.push_back(device.ClipName(call.clip));
        return names;
    }

    engine::audio::RecordingAudioDevice device;
    std::unique_ptr<engine::scene::SceneTree> tree;
};
