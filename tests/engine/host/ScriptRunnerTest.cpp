/*
 * Plays short scripts against a scene built in code and checks both what they did and the exact
 * message when they fail. Play() parses the text and hands the lines to the runner, which drives
 * the frame loop; the resulting input reaches buttons, whose handlers sit on small probe
 * components that record what arrived. Input, clock, type registry and the probes' static records
 * outlive a single test, so SetUp() resets them or, for the registry, adds just what is lacking. A
 * failed command reads "t.script:LINE: COMMAND: REASON".
 */
#include "engine/host/ScriptRunner.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/host/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/TypeInfo.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiTypes.h"

namespace {

using engine::host::FrameLoop;
using engine::host::ScriptRunner;
using engine::input::Input;
using engine::scene::Handle;
using engine::scene::Node;

// A component the scripts talk to: a handler, a label field, and what it saw of the input.
class Probe : public engine::scene::Component {
    MAQ_COMPONENT(Probe)
public:
    Handle<Node> label;
    std::vector<Handle<Node>> rows;
    Handle<Node> target;
    std::vector<Handle<Node>> buttons;
    // Shared by all instances and so by all tests, which lets a test read it without a Probe at
    // hand; SetUp() sets it back to 0.
    static inline int hits = 0;
    int maxTouches = 0;
    // Adds up over the whole test, so a test that holds two touches twice sees the sum.
    int framesWithTwoTouches = 0;
    std::vector<engine::scene::Vector2> twoTouchesAt;  // the positions of the last frame with two touches
    bool sawEscapeUp = false;
    bool sawKeypad0Down = false;

    // The strings are the names scripts use after the dot, as in Probe.label or Probe.Hit. Single
    // handles and lists are both described because an index such as rows[1] works on a list.
    static void Describe(engine::scene::ComponentType<Probe>& type) {
        type.Field("label", &Probe::label)
            .Field("rows", &Probe::rows)
            .Field("target", &Probe::target)
            .Field("buttons", &Probe::buttons);
        type.Handler("Hit", &Probe::Hit);
    }
    void Hit() { ++hits; }
    // Looks at the input in every frame, since a key's going down or up shows for a moment only
    // and a script runs many frames before the test can look. The flags are therefore set with |=
    // and stay set.
    void Update() override {
        auto& input = Input::Main();
        maxTouches = std::max(maxTouches, input.TouchCount());
        if (input.TouchCount() == 2) {
            ++framesWithTwoTouches;
            // Emptied first, so the list holds the two points of one frame and does not grow.
            twoTouchesAt.clear();
            for (auto& touch : input.Touches()) twoTouchesAt.push_back(touch.position);
        }
        sawEscapeUp |= input.GetKeyUp(engine::input::Key::Escape);
        sawKeypad0Down |= input.GetKeyDown(engine::input::Key::Keypad0);
    }
};

// One of several rows that repeat the same button; a tap records the row's name.
class RowProbe : public engine::scene::Component {
    MAQ_COMPONENT(RowProbe)
public:
    // One list for all the rows, so it keeps the order of taps across them.
    static inline std::vector<std::string> pressed;
    static void Describe(engine::scene::ComponentType<RowProbe>& type) { type.Handler("Hit", &RowProbe::Hit); }
    void Hit() { pressed.push_back(GetNode().name); }
};

// Destroys its victim when tapped.
class Sweeper : public engine::scene::Component {
    MAQ_COMPONENT(Sweeper)
public:
    Handle<Node> victim;
    static void Describe(engine::scene::ComponentType<Sweeper>& type) { type.Handler("Hit", &Sweeper::Hit); }
    // The handle gives null for a victim that was not set or is already gone, so a further tap
    // does nothing.
    void Hit() {
        if (Node* node = victim.Get()) node->Destroy();
    }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ui::RegisterUiTypes();
        auto& registry = engine::scene::TypeRegistry::Main();
        // The registry outlives the fixture, and each test runs SetUp() again, so a type is
        // registered just the first time.
        if (!registry.Find(std::string_view("Probe"))) registry.Register<Probe>("Probe");
        if (!registry.Find(std::string_view("RowProbe"))) registry.Register<RowProbe>("RowProbe");
        if (!registry.Find(std::string_view("Sweeper"))) registry.Register<Sweeper>("Sweeper");
        RowProbe::pressed.clear();
        engine::time::Clock::Main().Reset();
        Input::Main().Reset();
        // As many pixels as layout units, so one unit is one pixel in these tests.
        Input::Main().SetScreenPixels(720, 1280);
        tree.SetScreenSize({720, 1280});
        engine::scene::SceneTree::SetCurrent(&tree);
        // Stands in for loading a real layout: a scene is a single empty node with the scene's
        // name.
        tree.SetSceneLoader(
            [](engine::scene::SceneTree& t, const std::string& name) { t.SceneRoot().CreateChild(name); });
        // Gives the current scene the name "Start", which the expect-scene checks compare with.
        tree.LoadSceneNow("Start");
        Probe::hits = 0;

        auto& root = tree.SceneRoot();
        button = &root.CreateChild("Button");
        button->size = {300, 120};
        button->position = {0, 200, 0};
        auto& b = button->AddComponent<engine::ui::Button>();
        // The binding names a component type and a handler, not a node; the Probe it means is on
        // another node, made further down.
        b.onClick.push_back({"Probe", "Hit"});

        auto& labelNode = root.CreateChild("Label");
        labelNode.size = {400, 60};
        labelNode.AddComponent<engine::ui::Text>().SetText("Saldo: $ 1.000");
        auto& row0 = root.CreateChild("Row0");
        row0.AddComponent<engine::ui::Text>().SetText("primeira");
        auto& row1 = root.CreateChild("Row1");
        row1.AddComponent<engine::ui::Text>().SetText("segunda");

        auto& probeNode = root.CreateChild("Probe");
        probe = &probeNode.AddComponent<Probe>();
        probe->label = Handle<Node>(&labelNode);
        probe->rows = {Handle<Node>(&row0), Handle<Node>(&row1)};
        probe->target = Handle<Node>(button);
        // One frame runs once everything is in place, so scripts meet a scene that has been
        // stepped.
        runner.RunFrames(1);
    }
    // The tree is a member and is destroyed after this, so the global pointer to it must be
    // cleared first.
    void TearDown() override { engine::scene::SceneTree::SetCurrent(nullptr); }

    bool Play(const std::string& source) {
        auto lines = engine::host::ParseScript(source);
        if (!lines) {
            error = lines.Error();
            return false;
        }
        auto played = runner.Run(*lines, "t.script");
        error = played.Error();
        return played.Ok();
    }

    // The order of these three matters: the loop is built on the tree and the runner on the loop,
    // and members are destroyed in reverse.
    engine::scene::SceneTree tree;
    FrameLoop loop{tree};
    ScriptRunner runner{loop};
    // Rows "A" to "D" down the lower half, each with a button bound to RowProbe.Hit (and listed in
    // Probe.buttons); "D" is created first and then moved to be drawn last, "B" is hidden.
    std::vector<Node*> MakeRows() {
        // Kept in the order of creation, so rows[0] is "D", rows[1] "A", rows[2] "B" and rows[3]
        // "C", whatever the draw order becomes.
        std::vector<Node*> rows;
        for (const char* name : {"D", "A", "B", "C"}) {
            auto& row = tree.SceneRoot().CreateChild(name);
            row.size = {600, 100};
            row.AddComponent<RowProbe>();
            row.AddComponent<engine::ui::Image>();
            row.AddComponent<engine::ui::Button>().onClick.push_back({"RowProbe", "Hit"});
            rows.push_back(&row);
        }
        const float y[] = {-500, -200, -300, -400};
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->position = {0, y[i], 0};
        // The draw order is now A, B, C, D. With B hidden below, the visible ones count as A = 0,
        // C = 1, D = 2.
        rows[0]->SetSiblingIndex(-1);
        rows[2]->SetActive(false);
        for (Node* row : rows) probe->buttons.push_back(Handle<Node>(row));
        runner.RunFrames(1);
        return rows;
    }

    Node* button = nullptr;
    Probe* probe = nullptr;
    std::string error;
};

TEST_F(ScriptRunnerTest, PressTapsTheButtonBoundToTheHandlerOrTheField) {
    // The handler's binding and the node field lead to the same button, hence two hits.
    ASSERT_TRUE(Play("press Probe.Hit\npress Probe.target\n")) << error;
    EXPECT_EQ(Probe::hits, 2);
}

TEST_F(ScriptRunnerTest, PressRefusesHiddenAndCoveredButtons) {
    button->SetActive(false);
    EXPECT_FALSE(Play("press Probe.Hit"));
    EXPECT_EQ(error, "t.script:1: press Probe.Hit: nothing visible is bound to Probe.Hit");
    button->SetActive(true);
    // Still active, but fully transparent, which counts as not visible too.
    button->tint.a = 0.0f;
    EXPECT_FALSE(Play("press Probe.Hit"));
    button->tint.a = 1.0f;

    // Made last under the root, so it is drawn over the button, and it fills the screen.
    auto& cover = tree.SceneRoot().CreateChild("Cover");
    cover.size = {720, 1280};
    cover.AddComponent<engine::ui::Image>();
    EXPECT_FALSE(Play("\n# covered now\npress Probe.Hit"));
    EXPECT_NE(error.find("t.script:3: press Probe.Hit: "), std::string::npos) << error;
    EXPECT_NE(error.find("is covered by"), std::string::npos) << error;
    EXPECT_NE(error.find("Cover"), std::string::npos) << error;
    EXPECT_EQ(Probe::hits, 0);
}

TEST_F(ScriptRunnerTest, PressWithAnIndexTakesTheIthVisibleOneInDrawOrder) {
    std::vector<Node*> rows = MakeRows();
    ASSERT_TRUE(Play("press RowProbe.Hit[1]\npress RowProbe.Hit[0]\npress RowProbe.Hit[2]")) << error;
    EXPECT_EQ(RowProbe::pressed, (std::vector<std::string>{"C", "A", "D"}));

    // A list field counts its elements the same way.
    RowProbe::pressed.clear();
    // The field lists D, A, B, C, yet the index follows the draw order of the visible ones: 2 is D
    // and 0 is A. By list position 0 would have been D.
    ASSERT_TRUE(Play("press Probe.buttons[2]\npress Probe.buttons[0]")) << error;
    EXPECT_EQ(RowProbe::pressed, (std::vector<std::string>{"D", "A"}));

    RowProbe::pressed.clear();
    // The first line has already run when the second fails, so "A" is recorded all the same.
    EXPECT_FALSE(Play("press RowProbe.Hit[0]\npress RowProbe.Hit[3]"));
    EXPECT_EQ(error, "t.script:2: press RowProbe.Hit[3]: only 3 visible nodes are bound to RowProbe.Hit");
    EXPECT_EQ(RowProbe::pressed, std::vector<std::string>{"A"});

    // The chosen row under something else fails; the others are still taken.
    auto& cover = tree.SceneRoot().CreateChild("Cover");
    cover.size = {720, 80};
    // Lies over the middle of "C", from -440 to -360. "D" ends at -450 and stays free.
    cover.position = {0, -400, 0};
    cover.AddComponent<engine::ui::Image>();
    RowProbe::pressed.clear();
    // A covered row keeps its number: index 1 is still "C" and fails, instead of passing on to the
    // next row.
    EXPECT_FALSE(Play("press RowProbe.Hit[2]\npress RowProbe.Hit[1]"));
    EXPECT_EQ(error, "t.script:2: press RowProbe.Hit[1]: " + rows[3]->Path() + " is covered by " + cover.Path());
    EXPECT_EQ(RowProbe::pressed, std::vector<std::string>{"D"});

    // With none visible the reason is "nothing visible" rather than a count.
    for (Node* row : rows) row->SetActive(false);
    EXPECT_FALSE(Play("press RowProbe.Hit[0]"));
    EXPECT_EQ(error, "t.script:1: press RowProbe.Hit[0]: nothing visible is bound to RowProbe.Hit");
}

TEST_F(ScriptRunnerTest, TapEachTapsEveryVisibleReachableNodeOfThatNameStillThereAtItsTurn) {
    // "Coin" rows down the screen, a tap recording the row's name: the third is hidden, the fourth lies
    // under a cover, the fifth is named otherwise, and the tap on the first destroys the last.
    std::vector<Node*> rows;
    for (float y : {-500.0f, -350.0f, -200.0f, -50.0f, 100.0f, 250.0f}) {
        auto& row = tree.SceneRoot().CreateChild("Coin");
        row.size = {600, 100};
        row.position = {0, y, 0};
        row.AddComponent<RowProbe>();
        row.AddComponent<engine::ui::Image>();
        row.AddComponent<engine::ui::Button>().onClick.push_back({"RowProbe", "Hit"});
        rows.push_back(&row);
    }
    rows[2]->SetActive(false);
    rows[4]->name = "Bomb";
    auto& cover = tree.SceneRoot().CreateChild("Cover");
    cover.size = {720, 80};
    // Covers the middle of the fourth row, from -90 to -10, and touches no other row.
    cover.position = {0, -50, 0};
    cover.AddComponent<engine::ui::Image>();
    rows[0]->AddComponent<Sweeper>().victim = Handle<Node>(rows[5]);
    // A second binding on the same button: one tap records the row and destroys the sixth.
    rows[0]->GetComponent<engine::ui::Button>()->onClick.push_back({"Sweeper", "Hit"});
    runner.RunFrames(1);
    ASSERT_TRUE(Play("tap-each Coin")) << error;
    // The first and second rows. The sixth was a match when the command began but was gone at its
    // turn, so rows[5] must not be used from here on.
    EXPECT_EQ(RowProbe::pressed, (std::vector<std::string>{"Coin", "Coin"}));

    // None on show is no fault; a name is needed.
    RowProbe::pressed.clear();
    rows[0]->SetActive(false);
    rows[1]->SetActive(false);
    ASSERT_TRUE(Play("tap-each Coin")) << error;
    EXPECT_TRUE(RowProbe::pressed.empty());
    EXPECT_FALSE(Play("tap-each"));
    EXPECT_EQ(error, "t.script:1: tap-each: expects a node name");
}

TEST_F(ScriptRunnerTest, ExpectReadsTheLabelOfAField) {
    // A list without an index stands for its first element, so Probe.rows reads "primeira".
    EXPECT_TRUE(
        Play("expect Probe.label \"Saldo: $ 1.000\"\nexpect Probe.rows[1] \"segunda\"\nexpect Probe.rows \"primeira\""))
        << error;
    EXPECT_FALSE(Play("expect Probe.label \"Saldo: $ 2.000\""));
    EXPECT_EQ(error, "t.script:1: expect Probe.label \"Saldo: $ 2.000\": shows \"Saldo: $ 1.000\"");
    // The list has two elements, so index 2 is past the end and gives an error, not an empty
    // label.
    EXPECT_FALSE(Play("expect Probe.rows[2] \"x\""));
    EXPECT_NE(error.find("no live label is bound"), std::string::npos);
}

TEST_F(ScriptRunnerTest, TouchHoldsEveryPointForTheFrames) {
    ASSERT_TRUE(Play("touch 100,200 300,400 frames 4")) << error;
    EXPECT_EQ(probe->maxTouches, 2);
    // At least 4 and not exactly 4, which leaves the runner free to take a frame more around the
    // hold.
    EXPECT_GE(probe->framesWithTwoTouches, 4);
    // After one more frame the fingers must be up, or they would leak into the next command.
    runner.RunFrames(1);
    EXPECT_EQ(Input::Main().TouchCount(), 0);
}

TEST_F(ScriptRunnerTest, CardHoldsTheTwoTouchesTheAppGivesForTheColourAndScreen) {
    std::vector<std::string> asked;
    using Touches = engine::platform::Result<std::array<engine::scene::Vector2, 2>>;
    // The runner passes the colour and the screen's pixel size and touches the two points it gets
    // back. A failure's text becomes the reason in the script's message.
    runner.SetCardQuery([&](const std::string& colour, int width, int height) -> Touches {
        asked.push_back(colour + " " + std::to_string(width) + "x" + std::to_string(height));
        if (colour != "Red") return Touches::Failure("not a colour: " + colour);
        return std::array<engine::scene::Vector2, 2>{{{450, 300}, {600, 310}}};
    });
    ASSERT_TRUE(Play("card Red")) << error;
    EXPECT_EQ(asked, std::vector<std::string>{"Red 720x1280"});
    EXPECT_GE(probe->framesWithTwoTouches, ScriptRunner::DEFAULT_TOUCH_FRAMES);
    ASSERT_EQ(probe->twoTouchesAt.size(), 2u);
    EXPECT_EQ(probe->twoTouchesAt[0].x, 450);
    EXPECT_EQ(probe->twoTouchesAt[0].y, 300);
    EXPECT_EQ(probe->twoTouchesAt[1].x, 600);
    EXPECT_EQ(probe->twoTouchesAt[1].y, 310);
    runner.RunFrames(1);
    EXPECT_EQ(Input::Main().TouchCount(), 0);

    EXPECT_FALSE(Play("card Pink"));
    EXPECT_EQ(error, "t.script:1: card Pink: not a colour: Pink");
    EXPECT_FALSE(Play("card"));
    EXPECT_EQ(error, "t.script:1: card: expects one colour");
}

TEST_F(ScriptRunnerTest, AtSizeRunsItsCommandOnlyOnThatScreen) {
    // Both inner commands would fail if they ran. The second size differs by one pixel in height
    // alone, so both numbers have to match.
    EXPECT_TRUE(Play("at-size 1080x2340 expect-scene Game\nat-size 720x1281 press Nobody.Hit")) << error;
    EXPECT_FALSE(Play("wait 0\nat-size 720x1280 expect-scene Game"));
    // The message repeats the whole line, with the size in front, and then gives the inner
    // command's reason.
    EXPECT_EQ(error, "t.script:2: at-size 720x1280 expect-scene Game: the scene is \"Start\"");
    ASSERT_TRUE(Play("at-size 720x1280 press Probe.Hit")) << error;
    EXPECT_EQ(Probe::hits, 1);
    ASSERT_TRUE(Play("at-size 720x1280 expect Probe.label \"Saldo: $ 1.000\"")) << error;
}

TEST_F(ScriptRunnerTest, KeysGoDownThenUp) {
    ASSERT_TRUE(Play("key Escape\nkey Keypad0")) << error;
    // An Escape seen going up must have gone down before, and the script gave no command for the
    // release.
    EXPECT_TRUE(probe->sawEscapeUp);
    EXPECT_TRUE(probe->sawKeypad0Down);
}

TEST_F(ScriptRunnerTest, WaitAdvancesGameTimeInFixedFrames) {
    auto before = engine::time::Clock::Main().FrameCount();
    ASSERT_TRUE(Play("wait 0.5\nframes 3")) << error;
    // 0.5 s at 60 frames a second is 30 frames, and 3 more make 33.
    EXPECT_EQ(engine::time::Clock::Main().FrameCount() - before, 33u);
}

TEST_F(ScriptRunnerTest, TypeGoesIntoTheFocusedInput) {
    EXPECT_FALSE(Play("type \"Ana\""));
    EXPECT_NE(error.find("no text input has the focus"), std::string::npos);
    auto& field = tree.SceneRoot().CreateChild("Name");
    field.size = {400, 100};
    field.position = {0, -300, 0};
    auto& input = field.AddComponent<engine::ui::TextInput>();
    runner.RunFrames(1);
    // Focus comes from a real tap in the middle of the field. A frame runs between finger down and
    // finger up, so the two are seen one after the other.
    Input::Main().Push({engine::input::InputEvent::Type::FingerDown, 9, Input::Main().LayoutToPixels({0, -300})});
    runner.RunFrames(1);
    Input::Main().Push({engine::input::InputEvent::Type::FingerUp, 9, Input::Main().LayoutToPixels({0, -300})});
    runner.RunFrames(1);
    ASSERT_TRUE(Play("type \"Ana Lúcia\"")) << error;
    // The accented letter takes more than one byte in UTF-8 and has to arrive whole.
    EXPECT_EQ(input.GetText(), "Ana Lúcia");
}

TEST_F(ScriptRunnerTest, SceneAndBalanceChecks) {
    using Balance = engine::platform::Result<std::int64_t>;
    // A balance or a failure; the failure's text is taken over as the reason, as with the card
    // query.
    runner.SetBalanceQuery([](const std::string& colour) -> Balance {
        if (colour == "Red") return std::int64_t{1500};
        return Balance::Failure("no player has the colour " + colour);
    });
    EXPECT_TRUE(Play("expect-scene Start\nexpect-balance Red 1500")) << error;
    EXPECT_FALSE(Play("expect-balance Red 1000"));
    EXPECT_EQ(error, "t.script:1: expect-balance Red 1000: the balance is 1500");
    EXPECT_FALSE(Play("expect-balance Blue 1"));
    EXPECT_EQ(error, "t.script:1: expect-balance Blue 1: no player has the colour Blue");
}

// A browser test locates what to touch and checks what shows without the runner running frames.
TEST_F(ScriptRunnerTest, ProbeLocatesWhatPressTapsAndOnlyLooks) {
    auto located = runner.Probe("locate Probe.Hit");
    ASSERT_TRUE(located) << located.Error();
    // Fractions of the screen's width and height, counted from the top left: (640 - 200) / 1280 =
    // 0.34375.
    EXPECT_EQ(*located, "0.5 0.34375");  // the button's centre: 200 units above the middle of 1280
    auto shows = runner.Probe("expect Probe.label \"Saldo: $ 1.000\"");
    EXPECT_TRUE(shows) << shows.Error();
    // A check that holds answers with an empty text.
    EXPECT_EQ(shows.Ok() ? *shows : shows.Error(), "");
    auto scene = runner.Probe("expect-scene Start");
    EXPECT_TRUE(scene) << scene.Error();
    // Reasons come without a script name and line here, as a query is a single line. Commands that
    // would act or let time pass, such as press and wait, are refused by name.
    const struct {
        const char* line;
        const char* reason;
    } refused[] = {
        {"expect Probe.label \"x\"", "shows \"Saldo: $ 1.000\""},
        {"press Probe.Hit", "not a query: press"},
        {"wait 1", "not a query: wait"},
        {"locate Probe.nothing", "nothing is bound to Probe.nothing"},
        {"locate", "expects one Component.Member"},
        {"expect-scene Start\nexpect-scene Start", "expects one line"},
    };
    for (const auto& c : refused) {
        auto result = runner.Probe(c.line);
        EXPECT_FALSE(result) << c.line;
        EXPECT_EQ(result.Error(), c.reason) << c.line;
    }
    button->SetActive(false);
    EXPECT_FALSE(runner.Probe("locate Probe.Hit"));
    // Locating the button and refusing the press have both left it untapped.
    EXPECT_EQ(Probe::hits, 0);
}

TEST_F(ScriptRunnerTest, BadLinesNameTheirProblem) {
    // The reason is what follows the script name, the line number and the repeated command. All
    // cases share one scene, so a line must fail without changing what later ones rely on.
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"jump", "unknown command \"jump\""},
        {"press Hit", "expected Component.Member, got \"Hit\""},
        {"press Nobody.Hit", "nothing is bound to Nobody.Hit"},
        {"press Probe.Hit[1]", "only 1 visible node is bound to Probe.Hit"},
        {"press Probe.Hit[x]", "expected Component.Member, got \"Probe.Hit[x]\""},
        {"press Probe.Hit[-1]", "expected Component.Member, got \"Probe.Hit[-1]\""},
        {"press Probe.Hit[0", "expected Component.Member, got \"Probe.Hit[0\""},
        {"touch 1;2", "not a point X,Y: 1;2"},
        {"touch 1,2 frames", "\"frames\" expects a count at the end"},
        {"key Space", "expects one key name (Escape, Back, Keypad0..Keypad9, Digit0..Digit9, Return, Backspace)"},
        {"wait -1", "not a valid amount: -1"},
        {"wait nan", "not a valid amount: nan"},
        {"wait inf", "not a valid amount: inf"},
        {"frames NaN", "not a valid amount: NaN"},
        {"touch nan,nan", "not a point X,Y: nan,nan"},
        {"touch 1e300,0", "not a point X,Y: 1e300,0"},
        {"touch 1,2 frames inf", "\"frames\" expects a count at the end"},
        {"expect-scene Game", "the scene is \"Start\""},
        {"shot ../x", "expects a plain file name"},
        {"card Red", "the app lays no cards"},
        {"at-size 720 frames 1", "expects WxH and a command"},
        {"at-size 720x frames 1", "expects WxH and a command"},
        {"at-size 0x1280 frames 1", "expects WxH and a command"},
        {"at-size 720x1280", "expects WxH and a command"},
        {"at-size 1x1 at-size 1x1 frames 1", "at-size does not nest"},
        {"at-size 720x1280 jump", "unknown command \"jump\""},
    };
    // NaN and infinity are in the table because a plain test for less than 0 lets both through: a
    // comparison with NaN is false.
    for (auto& c : cases) {
        EXPECT_FALSE(Play(c.line)) << c.line;
        EXPECT_EQ(error, std::string("t.script:1: ") + c.line + ": " + c.reason);
    }
}

TEST_F(ScriptRunnerTest, ControlBytesOfABadLineAreEscapedWhenEchoed) {
    // Escape, bell and delete come back as \x1B, \x07 and \x7F, so a message printed to a terminal
    // cannot steer it. The tab stays as it is.
    EXPECT_FALSE(Play("wait 1\njump \x1b[2J\x07\tnow\x7f"));
    EXPECT_EQ(error, "t.script:2: jump \\x1B[2J\\x07\tnow\\x7F: unknown command \"jump\"");
    EXPECT_FALSE(Play("type \"\x1b]0;x"));
    // This one comes from the parser, which escapes the bytes in the same way.
    EXPECT_EQ(error, "line 1: unclosed quote: type \"\\x1B]0;x");
}

}  // namespace
