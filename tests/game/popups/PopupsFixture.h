/*
 * Gives popup tests a running app frame with a popup layer, the popup manager and the sound
 * service, and helpers to open a template, touch the screen and look into the popup by node path.
 * Open only creates the popup, so a test calls Frame before it relies on anything done in a first
 * frame. Lookups that find nothing return a null button or a marker text, which leaves the failure
 * to the test's own check.
 */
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
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ManagerAudio.h"
#include "tests/support/AppTestFrame.h"

// A live app frame with a "CanvasPopup" layer, the popup manager and the sound service on its silent
// recording device.
class PopupsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        auto& managers = tree->SceneRoot().CreateChild("Managers");
        managers.AddComponent<game::ManagerAudio>();
        managers.AddComponent<game::ManagerPopup>();
        auto& canvas = tree->SceneRoot().CreateChild("CanvasPopup");
        canvas.size = {720.0f, 1280.0f};
        // Lets the managers and the layer run their first frame; the sounds recorded so far are
        // then dropped, so a test counts only what it causes.
        Frame();
        device.ClearCalls();
    }
    void Frame() { app.Frame(); }
    void Frames(int count) { app.Frames(count); }
    // Fingers are told apart by their id, so a gesture with two fingers needs a second id besides
    // the default 1.
    static void Finger(engine::input::InputEvent::Type type, engine::scene::Vector2 layout, std::int64_t finger = 1) {
        test_support::AppTestFrame::Finger(type, layout, finger);
    }
    // A finger down at a layout point, lifted on the next frame.
    void Tap(engine::scene::Vector2 layout) { app.Tap(layout); }
    // Opens a template through the popup manager, as the flows do.
    engine::scene::Node& Open(const std::string& templateName) {
        auto ref = engine::layout::TemplateLibrary::Main().Ref(templateName);
        engine::scene::Node* node = game::ManagerPopup::InstantiatePopupCanvas(ref);
        EXPECT_NE(node, nullptr) << templateName;
        return *node;
    }
    // Null means either that the path leads nowhere or that its node has no button.
    static engine::ui::Button* ButtonOf(engine::scene::Node& popup, const std::string& path) {
        engine::scene::Node* node = popup.Find(path);
        return node ? node->GetComponent<engine::ui::Button>() : nullptr;
    }
    static std::string TextOf(engine::scene::Node& popup, const std::string& path) {
        engine::scene::Node* node = popup.Find(path);
        auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        // The path is part of the fallback text, so a failed comparison shows which node was
        // missing.
        return text ? text->GetText() : "<no text at " + path + ">";
    }
    std::vector<std::string> Effects() const { return app.Effects(); }

    // Must stay above the next two members: they are initialised from it, and members are
    // initialised in the order of declaration.
    test_support::AppTestFrame app;
    engine::audio::recording::RecordingAudioDevice& device = app.Device();
    engine::scene::SceneTree* const tree = &app.Tree();
};
