#pragma once

#include <optional>

namespace engine::platform::android {

// The current activity's display metrics, read through JNI: xdpi of
// getWindowManager().getDefaultDisplay().getMetrics(new DisplayMetrics()). Nothing when a step fails.
std::optional<float> QueryDisplayXdpi();

}  // namespace engine::platform::android
