/*
 * Checks that the main menu's title texts are readable and do not collide with other elements,
 * using colours and rectangles taken from the loaded scene. The band's colour is first blended
 * over white, then compared with each label by the contrast ratio of their luminances. Node
 * rectangles in world space serve the containment and separation checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform2D.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"
#include "tests/game/setup/SetupScenesFixture.h"

namespace {

using engine::scene::Color;

double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Treats the lower colour as opaque, so the result is opaque too. Black at alpha 0.5 over white
// gives 0.5 in each channel.
Color Over(Color top, Color below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

struct Rect {
    float left, right, bottom, top;
};
// Takes the node's position as its centre and applies its world scale. Rotation is not considered.
Rect RectOf(const engine::scene::Node& node) {
    auto world = engine::scene::WorldTransform(node);
    float hw = node.size.x * world.ScaleX() * 0.5f, hh = node.size.y * world.ScaleY() * 0.5f;
    return {world.tx - hw, world.tx + hw, world.ty - hh, world.ty + hh};
}
bool Within(Rect inner, Rect outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}
// Rectangles that only share an edge count as apart.
bool Apart(Rect a, Rect b) { return a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom; }

class MainMenuLookTest : public SetupScenesFixture {};

// The title and the subtitle stand on a band dark enough for 3:1 over any background (white at worst,
// the art's lightest is a pale yellow), and the band stays clear of the play button.
TEST_F(MainMenuLookTest, TheTitleReadsAtThreeToOneOnItsBand) {
    Enter(SceneType::MainMenu);
    Node* band = tree->FindByName("TitleBand");
    ASSERT_NE(band, nullptr);
    Color behind = Over(band->GetComponent<engine::ui::Shape>()->color, {1, 1, 1, 1});
    for (const char* name : {"Title", "Subtitle"}) {
        SCOPED_TRACE(name);
        Node* label = tree->FindByName(name);
        ASSERT_NE(label, nullptr);
        EXPECT_GE(Contrast(label->GetComponent<engine::ui::Text>()->color, behind), 3.0);
        EXPECT_TRUE(Within(RectOf(*label), RectOf(*band)));
    }
    EXPECT_TRUE(Apart(RectOf(*band), RectOf(*tree->FindByName("ButtonPlay"))));
    EXPECT_TRUE(Apart(RectOf(*band), RectOf(*tree->FindByName("Logo"))));
}

}  // namespace
