/*
 * Checks how a card reader turns touches into one of six colours, and that the touches made for a
 * script's colour read back as that colour. A rig puts one reader on a live scene tree; a test
 * queues touches or keys, steps frames, then looks at the colours the callback collected and at
 * the reader's own fields. A read is armed with StartRead, ends at two frames of one colour or at
 * one keypad key, and disarms itself on delivery. The last test goes through a whole game table
 * instead, where the card must land on the machine's card area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/time/Clock.h"
#include "game/cardreader/CardGesture.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/MyUtil.h"
#include "game/machines/ScreenMachine.h"
#include "tests/game/table/TableRig.h"

using engine::input::Input;
using engine::input::InputEvent;
using engine::input::Key;
using engine::scene::Node;
using engine::scene::SceneTree;
using engine::scene::Vector2;
using game::CardPosition;
using game::MyUtil;
using Color = MyUtil::ColorPinType;

namespace {

constexpr int SCREEN_WIDTH = 1080;
constexpr int SCREEN_HEIGHT = 1920;

// A reader on a live tree, driven through the real input and frame step (on a 1080 x 1920 screen unless told).
class CardReaderRig {
public:
    explicit CardReaderRig(int width = SCREEN_WIDTH, int height = SCREEN_HEIGHT) {
        // Game state, input, screen metrics and clock are process-wide, so they are put back to a
        // known state here; otherwise one test's touches, mode or screen size would leak into the
        // next.
        MyUtil::Reset();
        MyUtil::playWithCards = true;
        Input::Main().Reset();
        Input::Main().SetScreenPixels(width, height);
        auto& metrics = engine::platform::ScreenMetrics::Main();
        metrics.Reset();
        metrics.SetPixelSize(width, height);
        metrics.SetDpi(420.0f);
        engine::time::Clock::Main().Reset();
        SceneTree::SetCurrent(&tree);
        // The loader does nothing, so loading "CardReader" gives a scene holding just what the rig
        // adds. It has to be set before LoadSceneNow, which would otherwise have no such loader to
        // run.
        tree.SetSceneLoader([](SceneTree&, const std::string&) {});
        tree.LoadSceneNow("CardReader");
        auto node = std::make_unique<Node>("Reader");
        // The pointer is taken before the node is handed over. Moving the unique_ptr does not move
        // the Node, so it stays valid for as long as the tree keeps the node.
        reader = &node->AddComponent<CardPosition>();
        tree.AddToScene(std::move(node));
        // Captures this, so a rig must stay where it was built. Tests that need another reaction
        // replace the callback.
        reader->callback = [this](Color color) { delivered.push_back(color); };
    }
    ~CardReaderRig() {
        Input::Main().Reset();
        // Runs before the members are destroyed, so the tree is no longer the current one while it
        // is torn down.
        SceneTree::SetCurrent(nullptr);
    }

    // Holds exactly these touches (finger i at points[i]) in the next frame; fingers are moved, not re-laid.
    void Hold(const std::vector<Vector2>& points) {
        // Events are only queued here and take effect at the next Frame. With two fingers held, a
        // call with three points moves fingers 0 and 1 and lays finger 2. A hold lasts over later
        // frames without another call.
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto type = i < held ? InputEvent::Type::FingerMove : InputEvent::Type::FingerDown;
            Input::Main().Push({type, static_cast<std::int64_t>(i), points[i]});
        }
        // Fingers left over from the previous call are lifted: going from three points to one
        // lifts fingers 1 and 2, and an empty list lifts whatever was held.
        for (std::size_t i = points.size(); i < held; ++i)
            Input::Main().Push({InputEvent::Type::FingerUp, static_cast<std::int64_t>(i), {}});
        held = points.size();
    }
    void Press(Key key) {
        // Down and up are queued together, so the key is not left held for later frames; the
        // reader has to notice it from the press alone, within the next frame.
        Input::Main().Push({InputEvent::Type::KeyDown, 0, {}, key});
        Input::Main().Push({InputEvent::Type::KeyUp, 0, {}, key});
    }
    void Frame() {
        // The tree steps between BeginFrame and EndFrame, since components read the frame's input
        // during that step. The clock advances first, so the step already sees the new time.
        Input::Main().BeginFrame();
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
        Input::Main().EndFrame();
    }

    SceneTree tree;
    CardPosition* reader = nullptr;
    std::vector<Color> delivered;
    // Number of fingers down after the last Hold; their ids are 0 to held - 1.
    std::size_t held = 0;
};

// One pair of touches and the colour it must give. The angle of the line from lower to upper picks
// the range, the half of the screen picks the colour: horizontal is Blue on the left and Red on
// the right, vertical Green and Purple, rising right Yellow on the left, rising left Grey on the
// right. The other two combinations are no card.
struct GeometryCase {
    const char* name;
    Vector2 lower;
    Vector2 upper;
    std::optional<float> exactAngle;  // checked before the read, for the boundary cases
    // Empty when the gesture is no card, in which case the read must stay armed.
    std::optional<Color> expected;
};

// Left half: the midpoint of the two x values is below 540.
const GeometryCase GEOMETRY[] = {
    {"horizontal, left", {100, 500}, {300, 500}, 0.0f, Color::Blue},
    {"horizontal, right", {700, 500}, {900, 500}, 0.0f, Color::Red},
    {"nearly horizontal leaning left, left", {300, 500}, {100, 520}, {}, Color::Blue},
    {"vertical, left", {200, 400}, {200, 900}, 90.0f, Color::Green},
    {"vertical, right", {800, 400}, {800, 900}, 90.0f, Color::Purple},
    {"rising right, left", {100, 200}, {300, 400}, {}, Color::Yellow},
    {"rising right, right", {700, 200}, {900, 400}, {}, {}},
    {"rising left, left", {300, 200}, {100, 400}, {}, {}},
    {"rising left, right", {900, 200}, {700, 400}, {}, Color::Grey},
    {"exactly 22.5, left", {100, 200}, {300, 282.842712f}, 22.5f, Color::Blue},
    {"exactly 22.5, right", {700, 200}, {900, 282.842712f}, 22.5f, Color::Red},
    {"exactly 67.5, left", {100, 200}, {300, 682.842712f}, 67.5f, Color::Yellow},
    {"exactly 67.5, right", {700, 200}, {900, 682.842712f}, 67.5f, {}},
    // 112.5 itself is not reachable in single precision; its two neighbours fall on either side.
    {"just below 112.5, left", {300, 200}, {100, 682.842773f}, 112.499992f, Color::Green},
    {"just below 112.5, right", {900, 200}, {700, 682.842773f}, 112.499992f, Color::Purple},
    {"just above 112.5, left", {300, 200}, {100, 682.842468f}, 112.500008f, {}},
    {"just above 112.5, right", {900, 200}, {700, 682.842468f}, 112.500008f, Color::Grey},
    {"exactly 157.5, left", {300, 200}, {100, 282.842651f}, 157.5f, Color::Blue},
    {"exactly 157.5, right", {900, 200}, {700, 282.842651f}, 157.5f, Color::Red},
    {"midpoint on the centre line, horizontal", {440, 500}, {640, 500}, 0.0f, Color::Red},
    {"midpoint on the centre line, vertical", {540, 400}, {540, 900}, 90.0f, Color::Purple},
    {"midpoint a hair left of the centre line", {439.5f, 500}, {640, 500}, 0.0f, Color::Blue},
};

TEST(CardPositionTest, TwoTouchesAreReadInTheSecondFrameWhateverTheFingerOrder) {
    for (const auto& c : GEOMETRY) {
        if (c.exactAngle) {
            // Compared without tolerance, because a boundary case proves something only if its
            // coordinates give that very float. For example, 200 across and 82.842712 up must come
            // out as exactly 22.5, which still counts as horizontal.
            ASSERT_EQ(CardPosition::GetAngle(c.lower, c.upper), *c.exactAngle) << c.name;
        }
        // Finger ids follow the order of the points, so running both orders shows that the reader
        // sorts by position and not by id.
        for (bool upperFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (upperFirst ? ", upper finger first" : ", lower finger first"));
            CardReaderRig rig;
            rig.reader->StartRead();
            std::vector<Vector2> points = upperFirst ? std::vector{c.upper, c.lower} : std::vector{c.lower, c.upper};
            rig.Hold(points);
            rig.Frame();
            EXPECT_TRUE(rig.delivered.empty());
            // The points are already known after the first frame, although the colour has been
            // counted just once and is not delivered yet.
            EXPECT_EQ(rig.reader->point1, c.lower);
            EXPECT_EQ(rig.reader->point2, c.upper);
            rig.Frame();
            if (c.expected) {
                EXPECT_EQ(rig.delivered, std::vector<Color>{*c.expected});
                // Delivering ends the read; without a new StartRead, the same held card would not
                // be delivered again.
                EXPECT_FALSE(rig.reader->isEnableCardReader);
            } else {
                EXPECT_TRUE(rig.delivered.empty());
                EXPECT_TRUE(rig.reader->isEnableCardReader);
            }
        }
    }
}

TEST(CardPositionTest, TheScriptGestureOfEachColourReadsAsThatColourOnEveryScreen) {
    // Screens both taller and wider than 720 x 1280 in proportion, so width limits the scale on
    // some and height on others.
    const std::pair<int, int> screens[] = {{480, 800},   {720, 1280},  {1080, 2340},
                                           {1440, 3200}, {1536, 2048}, {2048, 1536}};
    for (auto [width, height] : screens) {
        for (int i = 0; i < static_cast<int>(Color::TOTAL); ++i) {
            auto colour = static_cast<Color>(i);
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", colour " + std::to_string(i));
            auto touches = game::CardGesture::Touches(colour, width, height);
            // On the lower half of the 720 x 1280 frame (the whole width of a tall screen, centred on a short one).
            const float scale = std::min(width / 720.0f, height / 1280.0f);
            // On 2048 x 1536 the scale is min(2.84, 1.2) = 1.2, so x must lie between 1024 - 432 =
            // 592 and 1024 + 432 = 1456. On 1080 x 2340 it is 1.5, and the bounds are the screen's
            // edges, 0 and 1080.
            for (auto p : touches) {
                EXPECT_GT(p.x, width * 0.5f - 360.0f * scale);
                EXPECT_LT(p.x, width * 0.5f + 360.0f * scale);
                EXPECT_GT(p.y, 0);
                EXPECT_LT(p.y, height / 2);
            }
            CardReaderRig rig(width, height);
            rig.reader->StartRead();
            rig.Hold({touches[0], touches[1]});
            rig.Frame();
            rig.Frame();
            EXPECT_EQ(rig.delivered, std::vector<Color>{colour});
        }
    }
}

TEST(CardPositionTest, ScriptColourNamesAreTheSixColoursAndNothingElse) {
    const char* names[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Grey"};
    // The position of a name in the list is its enum value, so reordering the enum breaks this.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(game::CardGesture::ColourByName(names[i]), static_cast<Color>(i));
    SceneTree tree;
    // Names must match exactly: wrong case, another spelling, a trailing space and the empty
    // string are refused, and the message quotes the name as given.
    for (const char* bad : {"red", "", "Gray", "Red "}) {
        auto touches = game::CardGesture::ForScript(tree, bad, 720, 1280);
        EXPECT_FALSE(touches) << bad;
        EXPECT_EQ(touches.Error(), std::string("not a colour: ") + bad + " (Red, Green, Blue, Purple, Yellow, Grey)");
    }
    // A valid name with a zero size gives an error of its own instead of touches worked out from
    // nothing.
    auto unsized = game::CardGesture::ForScript(tree, "Red", 0, 0);
    EXPECT_FALSE(unsized);
    EXPECT_EQ(unsized.Error(), "the screen has no size yet");
}

TEST(CardPositionTest, AngleRangesIncludeTheirBoundsInTestOrder) {
    using Range = CardPosition::AngleRange;
    const std::pair<float, Range> cases[] = {
        {0.0f, Range::Horizontal},   {22.5f, Range::Horizontal},   {std::nextafter(22.5f, 90.0f), Range::RisingRight},
        {45.0f, Range::RisingRight}, {67.5f, Range::RisingRight},  {std::nextafter(67.5f, 90.0f), Range::Vertical},
        {90.0f, Range::Vertical},    {112.5f, Range::Vertical},    {std::nextafter(112.5f, 180.0f), Range::RisingLeft},
        {135.0f, Range::RisingLeft}, {157.5f, Range::Horizontal},  {std::nextafter(157.5f, 0.0f), Range::RisingLeft},
        {180.0f, Range::Horizontal}, {std::nanf(""), Range::None},
    };
    for (auto [angle, range] : cases) EXPECT_EQ(CardPosition::GetAngleRange(angle), range) << angle;
}

TEST(CardPositionTest, OnlyTheLowestAndHighestOfSeveralTouchesCount) {
    struct Case {
        const char* name;
        std::vector<Vector2> touches;
        // In the level case, 100 and 900 have their midpoint at 500, left of 540, hence Blue.
        // Pairing 300 with 900 would give 600 and Red, so a wrong choice of touches shows up in
        // the colour too.
        Vector2 lower, upper;
        Color expected;
    };
    const Case cases[] = {
        // The middle touch far on the right would make the line vertical or move it to the right half.
        {"middle ignored", {{300, 400}, {1000, 300}, {100, 200}}, {100, 200}, {300, 400}, Color::Yellow},
        // Equal heights: the leftmost of the lowest and the rightmost of the highest, whatever the order.
        {"all at one height", {{300, 500}, {900, 500}, {100, 500}}, {100, 500}, {900, 500}, Color::Blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardReaderRig rig;
        rig.reader->StartRead();
        rig.Hold(c.touches);
        rig.Frame();
        EXPECT_EQ(rig.reader->point1, c.lower);
        EXPECT_EQ(rig.reader->point2, c.upper);
        rig.Frame();
        EXPECT_EQ(rig.delivered, std::vector<Color>{c.expected});
    }
}

// The two frames of a colour need not follow each other: Blue counts 1, Grey counts 1, then Blue
// reaches 2 and wins. A frame of another colour does not reset a counter, but the delivery clears
// Grey's.
TEST(CardPositionTest, FramesCountForTheirOwnColourAndTheFirstToReachTwoWins) {
    CardReaderRig rig;
    rig.reader->StartRead();
    rig.Hold({{100, 500}, {300, 500}});  // Blue
    rig.Frame();
    rig.Hold({{900, 200}, {700, 400}});  // Grey
    rig.Frame();
    EXPECT_TRUE(rig.delivered.empty());
    EXPECT_EQ(rig.reader->cardCounterBlue, 1);
    EXPECT_EQ(rig.reader->cardCounterGrey, 1);
    rig.Hold({{100, 500}, {300, 500}});  // Blue again
    rig.Frame();
    EXPECT_EQ(rig.delivered, std::vector<Color>{Color::Blue});
    EXPECT_TRUE(rig.reader->isBlueCard);
    EXPECT_EQ(rig.reader->cardCounterGrey, 0);
}

TEST(CardPositionTest, KeypadKeysChooseAColourInTheSameFrame) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        // Holds a Red card for one frame beforehand, so its counter reaches two in the very frame
        // in which the keys arrive.
        bool redCardForTwoFrames;
        std::vector<Color> expected;
    };
    const Case cases[] = {
        {"key 1", {Key::Keypad1}, false, {Color::Red}},
        {"key 3", {Key::Keypad3}, false, {Color::Blue}},
        {"key 6", {Key::Keypad6}, false, {Color::Grey}},
        {"keys 5 and 2 together: 2 is tested first", {Key::Keypad5, Key::Keypad2}, false, {Color::Green}},
        {"a key as a counter reaches two: the counter wins", {Key::Keypad2}, true, {Color::Red}},
        {"keys outside 1 to 6 and the digit row", {Key::Keypad0, Key::Keypad7, Key::Digit1}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardReaderRig rig;
        rig.reader->StartRead();
        if (c.redCardForTwoFrames) {
            rig.Hold({{700, 500}, {900, 500}});
            rig.Frame();
        }
        for (Key key : c.keys) rig.Press(key);
        rig.Frame();
        EXPECT_EQ(rig.delivered, c.expected);
        // The read stays armed exactly when nothing was delivered, so ignored keys do not use it
        // up.
        EXPECT_EQ(rig.reader->isEnableCardReader, c.expected.empty());
    }
}

TEST(CardPositionTest, DisarmedOrColourModeReadersIgnoreTouchesAndKeys) {
    enum class Setup { NeverArmed, Stopped, ColourMode };
    for (Setup setup : {Setup::NeverArmed, Setup::Stopped, Setup::ColourMode}) {
        SCOPED_TRACE(static_cast<int>(setup));
        CardReaderRig rig;
        if (setup != Setup::NeverArmed) rig.reader->StartRead();
        if (setup == Setup::Stopped) rig.reader->StopRead();
        // Set after the rig is built, because its constructor turns card mode on. The reader here
        // is armed and still must do nothing.
        if (setup == Setup::ColourMode) MyUtil::playWithCards = false;
        rig.Hold({{100, 500}, {300, 500}});
        // Four frames are twice what an armed reader needs, so a late delivery would be caught as
        // well.
        for (int i = 0; i < 4; ++i) {
            rig.Press(Key::Keypad1);
            rig.Frame();
        }
        EXPECT_TRUE(rig.delivered.empty());
        EXPECT_EQ(rig.reader->cardCounterBlue, 0);
        EXPECT_FALSE(rig.reader->isRedCard);
        // Still at the origin: the touches were not even taken over, let alone counted.
        EXPECT_EQ(rig.reader->point1, (Vector2{0, 0}));
    }
}

TEST(CardPositionTest, StopReadKeepsCountersAndStartReadClearsThem) {
    CardReaderRig rig;
    rig.reader->StartRead();
    rig.Hold({{100, 500}, {300, 500}});
    rig.Frame();
    rig.reader->StopRead();
    rig.Frame();
    // The frame after StopRead would have made it 2 and delivered Blue; the counter stays at 1
    // because a stopped reader does not count.
    EXPECT_EQ(rig.reader->cardCounterBlue, 1);
    rig.reader->StartRead();
    EXPECT_EQ(rig.reader->cardCounterBlue, 0);
    EXPECT_EQ(rig.reader->point1, (Vector2{0, 0}));
    // If StartRead had kept the old count of 1, this frame would already deliver.
    rig.Frame();
    EXPECT_TRUE(rig.delivered.empty());  // a new read needs two fresh frames
    rig.Frame();
    EXPECT_EQ(rig.delivered, std::vector<Color>{Color::Blue});
}

TEST(CardPositionTest, RearmingFromTheCallbackReadsTheCardAgainAfterTwoMoreFrames) {
    CardReaderRig rig;
    std::vector<int> deliveryFrames;
    // Captured by reference and used as the loop variable below, so the callback notes the frame
    // in which it ran.
    int frame = 0;
    rig.reader->callback = [&](Color color) {
        rig.delivered.push_back(color);
        deliveryFrames.push_back(frame);
        // The reader disarms before it calls back. In the other order, the StartRead below would
        // be undone as soon as the callback returned.
        EXPECT_FALSE(rig.reader->isEnableCardReader);
        rig.reader->StartRead();
    };
    rig.reader->StartRead();
    rig.Hold({{800, 400}, {800, 900}});
    for (frame = 1; frame <= 6; ++frame) rig.Frame();
    // The card is held throughout, and each rearming starts again from zero: deliveries come in
    // frames 2, 4 and 6, not in every frame after the second.
    EXPECT_EQ(deliveryFrames, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(rig.delivered, (std::vector<Color>{Color::Purple, Color::Purple, Color::Purple}));
}

TEST(CardPositionTest, AnEmptyCallbackConsumesTheRead) {
    CardReaderRig rig;
    rig.reader->callback = nullptr;
    rig.reader->StartRead();
    rig.Hold({{100, 500}, {300, 500}});
    rig.Frame();
    rig.Frame();
    EXPECT_FALSE(rig.reader->isEnableCardReader);
    EXPECT_FALSE(rig.reader->hasReadCard);
    EXPECT_TRUE(rig.reader->isBlueCard);  // flags stay until the next StartRead
    rig.reader->callback = [&](Color color) { rig.delivered.push_back(color); };
    // The callback set just above gets nothing, though the card is still held: the earlier read
    // was spent without a listener and is not kept for a later one.
    rig.Frame();
    rig.Frame();
    EXPECT_TRUE(rig.delivered.empty());
}

TEST(CardPositionTest, FirstFrameBuildsTheDiagnosticTextAndAngleLinesStayBounded) {
    CardReaderRig rig;
    // widthPixel is widthInches times dpi, 1.968504 * 420 = 826.77, and Ratio equals 720 / 1080.
    // The numbers are compared as text, so a change in float formatting fails here too.
    const std::string header =
        "\nwidthInches: 1.968504\ndpi: 420\nwidthPixel: 826.77167\nScreenWidth: 1080\nRatio: 0.6666667";
    auto& text = rig.reader->GetNode().AddComponent<engine::ui::Text>();
    rig.reader->textLog = &text;
    // The reader has not been armed yet; the header does not depend on a read.
    rig.Frame();
    EXPECT_EQ(rig.reader->log, header);
    EXPECT_EQ(text.GetText(), header);

    rig.reader->StartRead();
    rig.Hold({{700, 200}, {900, 400}});  // no card: the read goes on
    rig.Frame();
    EXPECT_EQ(rig.reader->log, header + "\nAngleFinal: 45");
    // An angle line of 15 characters per frame would come to about 30000. The oldest lines must go
    // instead, while the header stays whole, the text after it still starts at a full line, and
    // the newest line is kept.
    for (int i = 0; i < 2000; ++i) rig.Frame();
    EXPECT_TRUE(rig.reader->isEnableCardReader);
    EXPECT_EQ(rig.reader->log.compare(0, header.size(), header), 0);
    EXPECT_LE(rig.reader->log.size(), header.size() + CardPosition::LOG_MAX_ANGLE_TEXT);
    EXPECT_EQ(rig.reader->log.substr(header.size(), 13), "\nAngleFinal: ");
    EXPECT_TRUE(rig.reader->log.ends_with("\nAngleFinal: 45"));

    // A new screen: the header tells it, the angles read stay below it.
    const std::string angles = rig.reader->log.substr(header.size());
    engine::platform::ScreenMetrics::Main().SetPixelSize(1440, 3200);
    engine::platform::ScreenMetrics::Main().SetDpi(560.0f);
    // No frame is stepped after this, so the header must be rewritten by the size change itself.
    // The metrics are set first so that it finds the new values: 1.968504 * 560 = 1102.36 and 720
    // / 1440 = 0.5.
    rig.tree.SetScreenSize({720.0f, 1600.0f});
    const std::string resized =
        "\nwidthInches: 1.968504\ndpi: 560\nwidthPixel: 1102.3622\nScreenWidth: 1440\nRatio: 0.5";
    EXPECT_EQ(rig.reader->log, resized + angles);
    EXPECT_EQ(text.GetText(), resized + angles);
}

}  // namespace

namespace {

// The script's card goes on the card area of the machine on show: both touches of every colour inside it,
// on every screen, and the machine reads the colour laid there.
TEST(CardGestureTest, TheScriptCardLiesOnTheMachinesCardArea) {
    const table_test::Screen screens[] = {{720, 1280, 320.0f}, {1080, 2340, 420.0f}, {480, 800, 240.0f}};
    const char* names[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Grey"};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        table_test::TableRig rig(true, screen);
        // The machine has to be on show before its card area can be looked up, so the start popup
        // is closed, a receipt from the bank chosen and an amount typed, with time to settle in
        // between.
        rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
        rig.PressMenu("ButtonReceiveBank");
        rig.Settle();
        rig.TypeAmount("5");
        rig.Settle();
        game::ScreenMachine* machine = rig.Machine(3);
        ASSERT_NE(machine, nullptr);
        Node* area = nullptr;
        machine->GetNode().Visit([&](Node& node) {
            if (node.name == game::CardGesture::CARD_AREA) area = &node;
            // Returns true just as long as nothing has matched, so the walk need not go on past
            // the area.
            return area == nullptr;
        });
        ASSERT_NE(area, nullptr);
        const auto world = engine::scene::WorldTransform(*area);
        // Opposite corners of the area, from its own coordinates around its centre through the
        // world transform into layout units and then pixels, the unit in which the touches are
        // given.
        const Vector2 low = Input::Main().LayoutToPixels(world.Apply({-area->size.x * 0.5f, -area->size.y * 0.5f}));
        const Vector2 high = Input::Main().LayoutToPixels(world.Apply({area->size.x * 0.5f, area->size.y * 0.5f}));
        for (const char* name : names) {
            SCOPED_TRACE(name);
            auto touches = game::CardGesture::ForScript(rig.tree, name, screen.width, screen.height);
            ASSERT_TRUE(touches) << touches.Error();
            for (Vector2 p : *touches) {
                // The smaller and larger value are picked per axis, so the check does not rely on
                // which corner comes out lower after the conversions.
                EXPECT_GE(p.x, std::min(low.x, high.x));
                EXPECT_LE(p.x, std::max(low.x, high.x));
                EXPECT_GE(p.y, std::min(low.y, high.y));
                EXPECT_LE(p.y, std::max(low.y, high.y));
            }
        }
        auto red = game::CardGesture::ForScript(rig.tree, "Red", screen.width, screen.height);
        ASSERT_TRUE(red);
        auto& input = Input::Main();
        // Pushed straight into the input with two ids of their own; the same ids must be used for
        // lifting them below.
        input.Push({InputEvent::Type::FingerDown, 901, (*red)[0]});
        input.Push({InputEvent::Type::FingerDown, 902, (*red)[1]});
        // The reader needs both touches down for two frames; the third is a spare.
        rig.Frames(3);
        input.Push({InputEvent::Type::FingerUp, 901, (*red)[0]});
        input.Push({InputEvent::Type::FingerUp, 902, (*red)[1]});
        rig.Settle();
        EXPECT_TRUE(machine->HasPrinted());
        // Ana is the player with the red card, so her name shows that the machine read Red and not
        // just some card.
        EXPECT_EQ(rig.TextOf(machine->textPlayerName), "Ana");
    }
}

}  // namespace
