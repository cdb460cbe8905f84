/*
 * Checks the device requests and screen metrics that a program without a window keeps in memory.
 * Both tests work on the shared object that Main() returns, so each resets it at the start and
 * again at the end; otherwise a quit request or a density would leak into the next test.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/ScreenMetrics.h"

using engine::platform::Device;
using engine::platform::ScreenMetrics;

namespace {

TEST(DeviceTest, RequestsAreRememberedWithoutAWindow) {
    Device& device = Device::Main();
    device.Reset();
    EXPECT_FALSE(device.QuitRequested());
    device.Vibrate();
    device.Vibrate();
    device.SetKeepScreenOn(true);
    device.RequestQuit();
    EXPECT_EQ(device.VibrationCount(), 2);
    EXPECT_TRUE(device.KeepScreenOn());
    EXPECT_TRUE(device.QuitRequested());
    device.Reset();
    EXPECT_FALSE(device.QuitRequested());
}

TEST(ScreenMetricsTest, TheHostSetsSizeAndTheDensityOverrideWins) {
    ScreenMetrics& metrics = ScreenMetrics::Main();
    metrics.Reset();
    // Headless, with no video subsystem, the platform has no density to tell.
    EXPECT_FALSE(ScreenMetrics::QueryDisplayDpi().has_value());
    EXPECT_EQ(metrics.Dpi(), 0.0f);
    metrics.SetPixelSize(1080, 2340);
    metrics.SetDpi(420.0f);
    EXPECT_EQ(metrics.PixelWidth(), 1080);
    EXPECT_EQ(metrics.PixelHeight(), 2340);
    EXPECT_EQ(metrics.Dpi(), 420.0f);
    metrics.SetPixelSize(0, -1);  // ignored
    EXPECT_EQ(metrics.PixelWidth(), 1080);
    // With the override gone the density reads 0 again, as it did before SetDpi.
    metrics.ClearDpi();
    EXPECT_EQ(metrics.Dpi(), 0.0f);
    metrics.Reset();
}

}  // namespace
