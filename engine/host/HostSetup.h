#pragma once

#include <string>

#include "engine/host/CommandLine.h"

namespace engine::host {

class FrameLoop;

// The screen a host presents: pixel size and density, from the command line or the display.
struct ScreenSpec {
    int width = 720;
    int height = 1280;
    float dpi = 320.0f;
};

// Applies a screen to the engine: input conversions, the layout size of the scene tree
// (720 units wide, height from the aspect ratio) and the screen metrics the game reads.
void ApplyScreen(FrameLoop& loop, const ScreenSpec& screen);

}  // namespace engine::host
