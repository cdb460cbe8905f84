#include <gtest/gtest.h>

#include "engine/render/DrawContext.h"
#include "engine/scene/Node.h"

using engine::render::ScaleChain;
using engine::scene::Node;

namespace {

// A receipt: the body at the machine scale, the paper in it heading for 0.9 on screen, a line on the
// paper at a scale of its own.
TEST(ScaleChainTest, TheRestIsWhereTheScaleTweensOnTheWayEnd) {
    Node body, paper, line;
    body.scale = {0.6f, 0.6f, 1.0f};
    line.scale = {0.5f, 1.0f, 1.0f};
    struct Case {
        const char* what;
        bool heading;
        float restX, restY;
    };
    const Case cases[] = {
        {"no tween on the way: every scale at 1", false, 1.0f, 1.0f},
        {"the paper heads for 1.5: the body as it stands times that, the line's own scale below", true, 0.45f, 0.9f},
    };
    for (const Case& c : cases) {
        paper.scaleHeading.reset();
        if (c.heading) paper.scaleHeading = engine::scene::Vector3{1.5f, 1.5f, 1.0f};
        const ScaleChain chain = ScaleChain{}.Then(body).Then(paper).Then(line);
        EXPECT_NEAR(chain.scale.x, 0.3f, 1e-6f) << c.what;
        EXPECT_NEAR(chain.scale.y, 0.6f, 1e-6f) << c.what;
        EXPECT_EQ(chain.heading, c.heading) << c.what;
        EXPECT_NEAR(chain.rest.x, c.restX, 1e-6f) << c.what;
        EXPECT_NEAR(chain.rest.y, c.restY, 1e-6f) << c.what;
    }
}

}  // namespace
