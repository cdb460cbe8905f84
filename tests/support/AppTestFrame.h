#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TweenService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/HostSetup.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/core/MyUtil.h"
#include "game/services/ManagerAudio.h"

namespace test_support {

// A live scene tree as the app runs it: the engine singletons (clock, input, pointer dispatch,
// tweens, screen metrics) reset to a phone of the given pixels, the tree current with the tweens
// installed, sound on a silent recording device, and frames of 1/60 s through the engine's own
// frame loop (nothing is drawn). The singletons are reset again when it goes.
class AppTestFrame {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr float LAYOUT_WIDTH = 720.0f;

    explicit AppTestFrame(int pixelWidth = 720, int pixelHeight = 1280, float dpi = 320.0f) {
        ResetEngine();
        auto& input = engine::input::Input::Main();
        input.SetScreenPixels(pixelWidth, pixelHeight);
        auto& metrics = engine::platform::ScreenMetrics::Main();
        metrics.SetPixelSize(pixelWidth, pixelHeight);
        metrics.SetDpi(dpi);
        engine::audio::AudioDevice::SetMain(&device);
        tree = std::make_unique<engine::scene::SceneTree>();
        tree->SetScreenSize(
            {LAYOUT_WIDTH, LAYOUT_WIDTH * static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth)});
        engine::scene::SceneTree::SetCurrent(tree.get());
        engine::anim::TweenService::Install(*tree);
        loop = std::make_unique<engine::host::FrameLoop>(*tree);
    }
    ~AppTestFrame() {
        engine::anim::TweenService::Main().Clear();
        engine::scene::SceneTree::SetCurrent(nullptr);
        loop.reset();
        tree.reset();
        ResetEngine();
        engine::audio::AudioDevice::SetMain(nullptr);
    }

    AppTestFrame(const AppTestFrame&) = delete;
    AppTestFrame& operator=(const AppTestFrame&) = delete;

    engine::scene::SceneTree& Tree() { return *tree; }
    engine::audio::recording::RecordingAudioDevice& Device() { return device; }

    void Frame() { loop->Frame(FRAME_SECONDS); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // As many frames as fit in the time, to the nearest frame.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    // A new screen, as a resized window or a turned phone gives it to the app.
    void Resize(int pixelWidth, int pixelHeight, float dpi) {
        engine::host::ApplyScreen(*loop, {pixelWidth, pixelHeight, dpi});
    }

    // A finger event at a point in layout units (screen centre origin, y up).
    static void Finger(engine::input::InputEvent::Type type, engine::scene::Vector2 layout, std::int64_t finger = 1) {
        engine::input::InputEvent event;
        event.type = type;
        event.fingerId = finger;
        event.position = engine::input::Input::Main().LayoutToPixels(layout);
        engine::input::Input::Main().Push(event);
    }
    // A finger put down at a layout point and lifted on the next frame.
    void Tap(engine::scene::Vector2 layout, std::int64_t finger = 1) {
        Finger(engine::input::InputEvent::Type::FingerDown, layout, finger);
        Frame();
        Finger(engine::input::InputEvent::Type::FingerUp, layout, finger);
        Frame();
    }

    // A player card of that colour laid on the glass as two touches (pixels from the lower-left corner of a
    // 720-wide screen), held for three frames, then lifted.
    void LayCard(game::MyUtil::ColorPinType colour, std::int64_t firstFinger = 100) {
        using Colour = game::MyUtil::ColorPinType;
        using engine::input::InputEvent;
        engine::scene::Vector2 a, b;
        switch (colour) {
            case Colour::Red: a = {450, 300}, b = {650, 300}; break;
            case Colour::Blue: a = {70, 300}, b = {270, 300}; break;
            case Colour::Green: a = {200, 200}, b = {200, 400}; break;
            case Colour::Purple: a = {520, 200}, b = {520, 400}; break;
            case Colour::Yellow: a = {100, 200}, b = {300, 400}; break;
            default: a = {620, 200}, b = {420, 400}; break;
        }
        auto& input = engine::input::Input::Main();
        input.Push({InputEvent::Type::FingerDown, firstFinger, a});
        input.Push({InputEvent::Type::FingerDown, firstFinger + 1, b});
        Frames(3);
        input.Push({InputEvent::Type::FingerUp, firstFinger, a});
        input.Push({InputEvent::Type::FingerUp, firstFinger + 1, b});
        Frame();
    }

    // The sound effects played since the device's calls were last cleared, by clip name.
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        for (auto& call : device.PlaysOn(game::ManagerAudio::SOUND_EFFECTS_CHANNEL))
            names.push_back(device.ClipName(call.clip));
        return names;
    }

private:
    static void ResetEngine() {
        engine::time::Clock::Main().Reset();
        engine::input::Input::Main().Reset();
        engine::input::PointerDispatch::Main().Reset();
        engine::anim::TweenService::Main().Clear();
        engine::platform::ScreenMetrics::Main().Reset();
    }

    engine::audio::recording::RecordingAudioDevice device;
    std::unique_ptr<engine::scene::SceneTree> tree;
    std::unique_ptr<engine::host::FrameLoop> loop;
};

}  // namespace test_support
