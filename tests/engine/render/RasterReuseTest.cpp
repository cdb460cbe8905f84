#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RasterReuse.h"

using engine::render::RasterReuse;
using engine::render::RasterSize;

namespace {

const int OWNER = 0;  // its address names the drawing

// A drawing drawn at a series of sizes, one a frame, with the rasters it gets made as the cache would.
struct Drawn {
    RasterReuse reuse;
    std::uint64_t frame = 0;
    std::vector<RasterSize> made;

    RasterReuse::Choice Draw(RasterSize wanted, RasterSize rest, const void* owner = &OWNER, bool heading = false) {
        ++frame;
        RasterReuse::Choice choice = reuse.Choose("picture", {owner, wanted, rest, heading}, frame);
        if (choice.make) Make(choice.size);
        if (choice.warm.width > 0) Make(choice.warm);
        reuse.EndFrame(frame);
        return choice;
    }
    void Make(RasterSize size) {
        made.push_back(size);
        reuse.Made("picture", size, std::to_string(size.width) + "x" + std::to_string(size.height), frame);
    }
};

TEST(RasterReuseTest, AStillDrawingGetsItsExactSizeAsAlways) {
    Drawn run;
    for (int i = 0; i < 5; ++i) {
        RasterReuse::Choice choice = run.Draw({80, 40}, {100, 50});
        EXPECT_EQ(choice.size, (RasterSize{80, 40}));
    }
    EXPECT_EQ(run.made, (std::vector<RasterSize>{{80, 40}})) << "made once, then reused";
}

TEST(RasterReuseTest, AScaleAnimationStretchesWhatExistsAndEndsOnTheExactSize) {
    struct Case {
        const char* what;
        std::vector<int> widths;  // drawn widths frame by frame (height = width / 2); rest 100
        std::vector<int> used;    // raster widths used frame by frame
        std::vector<int> made;    // rasters made, in order
    };
    const Case cases[] = {
        // First frame as it stands; then the rest size covers the growth; it is the end size too.
        {"grows to its rest size", {30, 50, 70, 90, 100, 100}, {30, 100, 100, 100, 100, 100}, {30, 100}},
        // Beyond the rest size: the largest is stretched up to a quarter, then a raster at the size needed.
        {"overshoots its rest size", {100, 110, 124, 130, 140, 120}, {100, 100, 100, 130, 130, 130}, {100, 130}},
        // Past its rest size when the first raster is made (a card opening wider than it rests): the rest
        // size stands in, as a cached one would, and is the end size too.
        {"overshoots its rest size from the start",
         {30, 105, 110, 100, 100, 100},
         {30, 100, 100, 100, 100, 100},
         {30, 100}},
        // Shrinks from the rest size: stretched down until the size stays for three frames.
        {"shrinks and holds", {100, 95, 90, 90, 90, 90}, {100, 100, 100, 100, 90, 90}, {100, 90}},
        // Back from a pressed size to the rest size, which is already there.
        {"shrinks and comes back", {100, 90, 80, 90, 100, 100}, {100, 100, 100, 100, 100, 100}, {100}},
    };
    for (const Case& c : cases) {
        Drawn run;
        std::vector<int> used;
        for (int width : c.widths) used.push_back(run.Draw({width, width / 2}, {100, 50}).size.width);
        std::vector<int> made;
        for (RasterSize size : run.made) made.push_back(size.width);
        EXPECT_EQ(used, c.used) << c.what;
        EXPECT_EQ(made, c.made) << c.what;
    }
}

TEST(RasterReuseTest, ANewLayoutOrAGapStartsAfresh) {
    Drawn run;
    run.Draw({100, 50}, {100, 50});
    EXPECT_EQ(run.Draw({90, 45}, {100, 50}).size, (RasterSize{100, 50})) << "scaling: stretched";
    EXPECT_EQ(run.Draw({80, 40}, {80, 40}).size, (RasterSize{80, 40})) << "a new rest size: as it stands";
    run.frame += 3;  // not drawn for a while
    EXPECT_EQ(run.Draw({70, 35}, {70, 35}).size, (RasterSize{70, 35})) << "seen again: as it stands";
    const int other = 0;
    EXPECT_EQ(run.Draw({60, 30}, {50, 25}, &other).size, (RasterSize{60, 30})) << "another drawing, no rest raster";
}

// A drawing that appears away from its rest size while its picture's rest raster is cached (a popup
// opened again) is taken as scaling from its first frame: the rest raster stretched, then the exact
// size if it stays.
TEST(RasterReuseTest, AppearingAwayFromARestRasterStartsAsAScale) {
    Drawn run;
    run.Draw({100, 50}, {100, 50});
    run.frame += 3;
    const int popup = 0;
    EXPECT_EQ(run.Draw({10, 5}, {100, 50}, &popup).size, (RasterSize{100, 50}));
    EXPECT_EQ(run.made.size(), 1u);
    run.Draw({10, 5}, {100, 50}, &popup);
    EXPECT_EQ(run.Draw({10, 5}, {100, 50}, &popup).size, (RasterSize{10, 5})) << "still for three frames: exact";
}

// A slow scale animation (a receipt growing a pixel every few frames) stretches one raster all along
// instead of settling at every step, and gets its exact size once it has stood still.
TEST(RasterReuseTest, ASlowAnimationMakesNoRasterAtEveryStep) {
    Drawn run;
    for (int width = 60; width <= 80; ++width)
        for (int i = 0; i < 5; ++i) run.Draw({width, width / 2}, {100, 50});
    // As it stood; its first step settles as a single change does; then the rest size stands in.
    EXPECT_EQ(run.made, (std::vector<RasterSize>{{60, 30}, {61, 30}, {100, 50}}));
    for (int i = 0; i < RasterReuse::SLOW_SETTLE_FRAMES; ++i) run.Draw({80, 40}, {100, 50});
    EXPECT_EQ(run.made.back(), (RasterSize{80, 40})) << "still: exact";
    EXPECT_EQ(run.made.size(), 4u);
}

TEST(RasterReuseTest, APictureKeepsFewSizesBesidesThoseInUse) {
    Drawn run;
    // One drawing settling at one size after another: each settled size is made.
    for (int width = 100; width > 60; width -= 4)
        for (int i = 0; i < RasterReuse::SLOW_SETTLE_FRAMES; ++i) run.Draw({width, width}, {200, 200});
    std::size_t kept = 0;
    for (int width = 100; width > 60; width -= 4) kept += run.reuse.Key("picture", {width, width}) != nullptr;
    EXPECT_EQ(kept, RasterReuse::MAX_SIZES);
    EXPECT_NE(run.reuse.Key("picture", {64, 64}), nullptr) << "the newest stays";
    EXPECT_EQ(run.reuse.Key("picture", {100, 100}), nullptr) << "the oldest went";

    // Sizes drawn every frame by many drawings all stay, however many.
    RasterReuse many;
    std::vector<int> owners(8);
    for (std::uint64_t frame = 1; frame <= 3; ++frame) {
        for (std::size_t i = 0; i < owners.size(); ++i) {
            RasterSize size{10 + static_cast<int>(i), 10};
            auto choice = many.Choose("dot", {&owners[i], size, size}, frame);
            if (choice.make) {
                EXPECT_TRUE(many.Made("dot", size, std::to_string(i), frame).empty());
            }
        }
        many.EndFrame(frame);
    }
    for (std::size_t i = 0; i < owners.size(); ++i)
        EXPECT_NE(many.Key("dot", {10 + static_cast<int>(i), 10}), nullptr) << i;
}

// A drawing whose scale tween heads for its rest size (a receipt waiting to grow, then growing with a
// slow start and end): the rest raster is warmed while it waits, and the growth draws it smaller all
// the way instead of settling on a size each time the tween slows down.
TEST(RasterReuseTest, AGrowthToATweensRestIsMadeOnceWhileItWaits) {
    Drawn run;
    const RasterSize rest{100, 50};
    for (int i = 0; i < 5; ++i) run.Draw({60, 30}, rest, &OWNER, true);
    EXPECT_EQ(run.made, (std::vector<RasterSize>{{60, 30}, {100, 50}})) << "as it stands, then its rest warmed";
    std::vector<int> used;
    for (int width = 61; width <= 100; ++width)
        for (int i = 0; i < 5; ++i) used.push_back(run.Draw({width, width / 2}, rest, &OWNER, true).size.width);
    EXPECT_EQ(run.made.size(), 2u) << "nothing made on the way";
    EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](int width) { return width == 100; }));

    // Without a tween heading there, or where stretches cost more than rasters, the same steps settle:
    // the slow animation's own rule.
    for (bool heading : {false, true}) {
        Drawn settling;
        settling.reuse.SetHoldToRest(!heading);
        for (int width = 60; width <= 80; ++width)
            for (int i = 0; i < RasterReuse::SLOW_SETTLE_FRAMES; ++i)
                settling.Draw({width, width / 2}, rest, &OWNER, heading);
        EXPECT_GT(settling.made.size(), 3u) << heading;
    }
}

TEST(RasterReuseTest, OnePictureIsWarmedAFrame) {
    RasterReuse reuse;
    const int a = 0, b = 0;
    std::vector<std::string> warmed;
    for (std::uint64_t frame = 1; frame <= 4; ++frame) {
        for (const auto& [owner, picture] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
            RasterReuse::Choice choice = reuse.Choose(picture, {owner, {40, 40}, {80, 80}, true}, frame);
            if (choice.make) reuse.Made(picture, choice.size, std::string(picture) + "40", frame);
            if (choice.warm.width > 0) {
                warmed.push_back(std::string(picture) + std::to_string(frame));
                reuse.Made(picture, choice.warm, std::string(picture) + "80", frame);
            }
        }
        reuse.EndFrame(frame);
    }
    EXPECT_EQ(warmed, (std::vector<std::string>{"a2", "b3"})) << "after each is first drawn, one a frame, once";
}

// A rest size that moves by a pixel from frame to frame (a size at half a pixel, rounded either way) is
// the same layout: the scale goes on with the raster it has instead of starting afresh.
TEST(RasterReuseTest, ARestRoundedEitherWayIsTheSameLayout) {
    Drawn run;
    run.Draw({100, 50}, {100, 50});
    for (int i = 0; i < 4; ++i) {
        const int rest = 100 + i % 2;
        EXPECT_EQ(run.Draw({90 - i, 45}, {rest, 50}).size, (RasterSize{100, 50})) << "frame " << i;
    }
    EXPECT_EQ(run.made.size(), 1u);
}

}  // namespace
