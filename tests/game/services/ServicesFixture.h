#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "game/GameTypes.h"
#include "game/services/ManagerAudio.h"
#include "tests/support/AppTestFrame.h"

// A live app frame with the sound service on its silent recording device and every game type
// registered.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        tree->SceneRoot().CreateChild("Services").AddComponent<game::ManagerAudio>();
        Frame();
        device.ClearCalls();
    }
    void Frame() { app.Frame(); }
    void Frames(int count) { app.Frames(count); }
    static void Finger(engine::input::InputEvent::Type type, engine::scene::Vector2 layout, std::int64_t finger = 1) {
        test_support::AppTestFrame::Finger(type, layout, finger);
    }
    // A finger down at a layout point, lifted on the next frame.
    void Tap(engine::scene::Vector2 layout) { app.Tap(layout); }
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
    std::vector<std::string> Effects() const { return app.Effects(); }

    test_support::AppTestFrame app;
    engine::audio::recording::RecordingAudioDevice& device = app.Device();
    engine::scene::SceneTree* const tree = &app.Tree();
};
