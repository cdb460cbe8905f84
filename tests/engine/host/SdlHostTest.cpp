/*
 * Checks which settings of three environment variables make SdlHost::DisplayAvailable report a
 * display. Each row rewrites the variables and then asks again. They belong to the whole process,
 * so a guard object reads them first and writes them back when the test body ends, even after a
 * failed expectation.
 */
#include "engine/host/SdlHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::host::SdlHost;

namespace {

// Sets the display variables for one case and puts the previous ones back.
class DisplayEnvironment {
public:
    DisplayEnvironment() {
        // The text is copied, since a later setenv may invalidate the pointer from getenv. A
        // variable that was not set stays nullopt and is unset again later, not set to "".
        for (std::size_t i = 0; i < std::size(NAMES); ++i)
            if (const char* v = std::getenv(NAMES[i])) saved[i] = v;
    }
    ~DisplayEnvironment() {
        for (std::size_t i = 0; i < std::size(NAMES); ++i) Set(NAMES[i], saved[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    static constexpr const char* NAMES[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};

private:
    std::optional<std::string> saved[3];
};

// Without any display SDL's video fallbacks may wait forever: the app must stop at once instead.
TEST(SdlHost, AWindowNeedsADisplayOrAChosenVideoDriver) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "in a browser the page's canvas is always there";
#endif
    DisplayEnvironment restore;
    // Row two shows that a variable set to "" counts the same as one not set. In the last row a
    // chosen driver is enough without X11 or Wayland.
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

}  // namespace
