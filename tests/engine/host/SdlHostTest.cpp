/*
 * Checks when the SDL host may open a window and what a resize does to a running app. One test
 * feeds combinations of environment variables to the availability check. The other runs the host
 * on SDL's dummy driver and steps frames by hand inside the callback given to Run, comparing the
 * count of presented frames between steps. Device, ScreenMetrics and Input are shared by the
 * process, so it resets them before building the host.
 */
#include "engine/host/SdlHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/host/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Image.h"

using engine::host::SdlHost;

namespace {

// Sets the display variables for one case and puts the previous ones back.
class DisplayEnvironment {
public:
    // An unset variable leaves its slot as nullopt, while one set to nothing is saved as an empty
    // string, so the two are told apart when they are put back. The text is copied because a later
    // setenv may invalidate what getenv returned.
    DisplayEnvironment() {
        for (std::size_t i = 0; i < std::size(NAMES); ++i)
            if (const char* v = std::getenv(NAMES[i])) saved[i] = v;
    }
    ~DisplayEnvironment() {
        for (std::size_t i = 0; i < std::size(NAMES); ++i) Set(NAMES[i], saved[i]);
    }
    // nullopt removes the variable, where an empty string would leave it defined; the cases below
    // test both.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    static constexpr const char* NAMES[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};

private:
    // One slot for each entry of NAMES, by index; the two sizes must change together.
    std::optional<std::string> saved[3];
};

// Without any display SDL's video fallbacks may wait forever: the app must stop at once instead.
TEST(SdlHost, AWindowNeedsADisplayOrAChosenVideoDriver) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "in a browser the page's canvas is always there";
#endif
    DisplayEnvironment restore;
    // Variables that are set but empty count as no display, as the second row shows. One filled
    // display variable is enough, and a named driver needs neither.
    const struct {
        std::optional<std::string> driver, x11, wayland;
        bool available;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, false}, {std::nullopt, "", "", false},
        {std::nullopt, ":0", std::nullopt, true},          {std::nullopt, std::nullopt, "wayland-0", true},
        {"dummy", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver.value_or("-") + " " + c.x11.value_or("-") + " " + c.wayland.value_or("-"));
        DisplayEnvironment::Set("SDL_VIDEODRIVER", c.driver);
        DisplayEnvironment::Set("DISPLAY", c.x11);
        DisplayEnvironment::Set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(SdlHost::DisplayAvailable(), c.available);
    }
}

// Counts what it hears of the screen.
class ScreenListener : public engine::scene::Component {
public:
    MAQ_COMPONENT(ScreenListener)
public:
    void OnScreenChanged() override {
        ++changes;
        // Keeps the width seen at the moment of the call, which shows whether the metrics were
        // updated before the components were told.
        heard = engine::platform::ScreenMetrics::Main().PixelWidth();
    }
    int changes = 0;
    int heard = 0;
};

// A window resized by its user (or the page's canvas box on the web) gives the app the new screen: the
// metrics, the input's conversions, the layout size with the nodes that fill the screen, the
// components told; the next frame is drawn at that size even where nothing else changed, and a frame
// where nothing changed is not drawn at all.
TEST(SdlHost, AResizedWindowGivesTheAppItsNewScreenAndDrawsOnlyWhatChanged) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "in a browser the page's canvas box resizes the window (the browser test)";
#endif
    // Declared first so that it is destroyed last: the variables go back after the host, the loop
    // and the tree are gone.
    DisplayEnvironment restore;
    DisplayEnvironment::Set("SDL_VIDEODRIVER", std::string("dummy"));
    engine::platform::Device::Main().Reset();
    engine::platform::ScreenMetrics::Main().Reset();
    engine::input::Input::Main().Reset();
    engine::scene::SceneTree tree;
    engine::scene::SceneTree::SetCurrent(&tree);
    engine::host::FrameLoop loop(tree);
    engine::host::CommandLine commandLine;
    commandLine.dpi = 320.0f;
    SdlHost host(loop, commandLine);
    int code = host.Run([&] {
        auto& background = tree.SceneRoot().CreateChild("Background");
        background.fillParent = true;
        background.AddComponent<engine::ui::Image>().color = {0.2f, 0.3f, 0.4f, 1.0f};
        auto& listener = background.AddComponent<ScreenListener>();
        auto& metrics = engine::platform::ScreenMetrics::Main();
        const int openedWidth = metrics.PixelWidth();
        ASSERT_GT(openedWidth, 0);

        ASSERT_TRUE(host.Step());
        std::uint64_t drawn = loop.FramesPresented();
        EXPECT_GE(drawn, 1u);
        ASSERT_TRUE(host.Step());
        ASSERT_TRUE(host.Step());
        EXPECT_EQ(loop.FramesPresented(), drawn) << "nothing changed: nothing drawn";

        struct Case {
            int width, height;
        } cases[] = {{300, 600}, {600, 400}, {390, 844}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
            host.Resize(c.width, c.height);
            EXPECT_EQ(metrics.PixelWidth(), c.width);
            EXPECT_EQ(metrics.PixelHeight(), c.height);
            EXPECT_EQ(engine::input::Input::Main().ScreenWidth(), c.width);
            // The layout width stays 720 units and the height follows the window's shape: 300x600
            // gives 1440, 600x400 gives 480.
            EXPECT_FLOAT_EQ(tree.ScreenSize().y, 720.0f * static_cast<float>(c.height) / static_cast<float>(c.width));
            EXPECT_FLOAT_EQ(background.size.x, tree.FrameSize().x) << "the background fills the new frame";
            EXPECT_EQ(listener.heard, c.width) << "told after the metrics changed";
            ASSERT_TRUE(host.Step());
            EXPECT_EQ(loop.FramesPresented(), drawn + 1) << "the new size is drawn";
            drawn = loop.FramesPresented();
            // A second step with no change in between must leave the count alone: a resize asks
            // for one frame, not for continuous drawing.
            ASSERT_TRUE(host.Step());
            EXPECT_EQ(loop.FramesPresented(), drawn);
        }
        // One call for each resize; the steps in between told the listener nothing.
        EXPECT_EQ(listener.changes, 3);
        background.GetComponent<engine::ui::Image>()->color = {0.9f, 0.3f, 0.4f, 1.0f};
        ASSERT_TRUE(host.Step());
        EXPECT_EQ(loop.FramesPresented(), drawn + 1) << "a changed colour is drawn";
        engine::platform::Device::Main().RequestQuit();
    });
    EXPECT_EQ(code, 0);
    engine::platform::Device::Main().Reset();
    // The tree is a local object, so the global pointer to it must be cleared before it goes out
    // of scope.
    engine::scene::SceneTree::SetCurrent(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace
