#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TweenService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ManagerAudio.h"

// A live scene with a "CanvasPopup" layer, the popup manager and the sound service on a silent
// recording device, the engine tweens installed, and real frames of 1/60 s.
class PopupsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::time::Clock::Main().Reset();
        engine::input::Input::Main().Reset();
        engine::input::Input::Main().SetScreenPixels(720, 1280);
        engine::input::PointerDispatch::Main().Reset();
        engine::anim::TweenService::Main().Clear();
        engine::audio::AudioDevice::SetMain(&device);
        tree = std::make_unique<engine::scene::SceneTree>();
        tree->SetScreenSize({720.0f, 1280.0f});
        engine::scene::SceneTree::SetCurrent(tree.get());
        engine::anim::TweenService::Install(*tree);
        auto& managers = tree->SceneRoot().CreateChild("Managers");
        managers.AddComponent<game::ManagerAudio>();
        managers.AddComponent<game::ManagerPopup>();
        auto& canvas = tree->SceneRoot().CreateChild("CanvasPopup");
        canvas.size = {720.0f, 1280.0f};
        Frame();
        device.ClearCalls();
    }
    void TearDown() override {
        engine::anim::TweenService::Main().Clear();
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
    // Opens a template through the popup manager, as the flows do.
    engine::scene::Node& Open(const std::string& templateName) {
        auto ref = engine::layout::TemplateLibrary::Main().Ref(templateName);
        engine::scene::Node* node = game::ManagerPopup::InstantiatePopupCanvas(ref);
        EXPECT_NE(node, nullptr) << templateName;
        return *node;
    }
    static engine::ui::Button* ButtonOf(engine::scene::Node& popup, const std::string& path) {
        engine::scene::Node* node = popup.Find(path);
        return node ? node->GetComponent<engine::ui::Button>() : nullptr;
    }
    static std::string TextOf(engine::scene::Node& popup, const std::string& path) {
        engine::scene::Node* node = popup.Find(path);
        auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + path + ">";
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
