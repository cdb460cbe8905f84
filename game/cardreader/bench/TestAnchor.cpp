/*
 * Works out the visible half extents in world units from the screen's pixel size and moves the
 * node to the matching anchor point, all within Awake; nothing here recomputes it later.
 */
#include "game/cardreader/bench/TestAnchor.h"

#include "engine/platform/Device.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform2D.h"

namespace game {

void TestAnchor::Describe(engine::scene::ComponentType<TestAnchor>& t) {
    t.Field("anchorType", &TestAnchor::anchorType);
}

void TestAnchor::Awake() {
    engine::platform::Device::Main().SetKeepScreenOn(true);
    auto& metrics = engine::platform::ScreenMetrics::Main();
    float width = static_cast<float>(metrics.PixelWidth());
    float height = static_cast<float>(metrics.PixelHeight());
    // 3.6 is half of 720 / 100 and has to follow those two constants. Both values are half
    // extents: a 1080 x 1920 screen gives 1920 / 1080 * 7.2 * 0.5 = 6.4.
    vistaWidth = 3.6f;
    // A screen without a width yet gives a height of 0 instead of a division by zero.
    vistaHeight = width > 0.0f ? (height / width) * static_cast<float>(GAME_SCREEN_WIDTH) /
                                     static_cast<float>(CAMERA_PIXEL_PER_METER) * 0.5f
                               : 0.0f;
    auto point = Anchor::PointOf(anchorType, vistaWidth, vistaHeight);
    auto& node = GetNode();
    engine::scene::SetWorldPosition(node, {point.x, point.y, node.position.z});
}

}  // namespace game
