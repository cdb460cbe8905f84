/*
 * Drives PointerDispatch with made-up finger events and compares the calls that handlers receive,
 * in order. A test queues events with Down, Move and Up, then Frame processes them and returns
 * what was logged. The loggers write to one shared journal, so the order between different
 * handlers is checked as well. Dispatch state lasts from frame to frame: the pressed handler of
 * each finger, the handler it is over, and the last one selected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"

using namespace engine::scene;
using namespace engine::input;

namespace {

std::vector<std::string> journal;

// Logs the pointer events it gets as "name.Event".
class Logger : public Component, public PointerHandler {
    MAQ_COMPONENT(Logger)
public:
    // Makes the handler destroy its own node in the middle of dispatch, which the dispatcher has
    // to survive.
    bool destroyOnDown = false;
    Vector2 lastDelta;
    void OnPointerDown(const PointerEvent&) override {
        Log("Down");
        if (destroyOnDown) GetNode().Destroy();
    }
    void OnPointerUp(const PointerEvent&) override { Log("Up"); }
    void OnPointerClick(const PointerEvent&) override { Log("Click"); }
    void OnPointerEnter(const PointerEvent&) override { Log("Enter"); }
    void OnPointerExit(const PointerEvent&) override { Log("Exit"); }
    void OnDrag(const PointerEvent& e) override {
        lastDelta = e.delta;
        Log("Drag");
    }
    void OnPointerHeld(const PointerEvent&) override { Log("Held"); }
    void OnDeselect() override { Log("Deselect"); }

private:
    void Log(const char* what) { journal.push_back(GetNode().name + "." + what); }
};

using Journal = std::vector<std::string>;

class PointerDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // Starts each test with no finger down and nothing selected.
        dispatch.Reset();
        input.SetScreenPixels(720, 1280);  // one pixel = one layout unit
        a = &Add("A", {-200, 0});
        b = &Add("B", {200, 0});
    }
    Logger& Add(const std::string& name, Vector2 position) {
        Node& node = tree.SceneRoot().CreateChild(name);
        node.position = {position.x, position.y, 0};
        node.size = {200, 200};
        return node.AddComponent<Logger>();
    }
    // Layout coordinates start at the middle of the screen and pixels at a corner, so half of 720
    // by 1280 is added: (-200, 0) becomes (160, 640).
    static Vector2 Px(Vector2 layout) { return {layout.x + 360.0f, layout.y + 640.0f}; }
    void Down(std::int64_t id, Vector2 at) { input.Push({InputEvent::Type::FingerDown, id, Px(at)}); }
    void Move(std::int64_t id, Vector2 at) { input.Push({InputEvent::Type::FingerMove, id, Px(at)}); }
    void Up(std::int64_t id, Vector2 at) { input.Push({InputEvent::Type::FingerUp, id, Px(at)}); }
    // One frame: input, dispatch, tree step; returns what the handlers logged.
    Journal Frame() {
        // Clearing first makes the result hold this frame's calls alone. The tree steps after
        // dispatch, so a node destroyed by a handler is still in the tree for the remaining events
        // of that frame.
        journal.clear();
        input.BeginFrame();
        dispatch.Process(tree, input);
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
        input.EndFrame();
        return journal;
    }

    SceneTree tree;
    Input input;
    PointerDispatch dispatch;
    Logger* a = nullptr;
    Logger* b = nullptr;
};

TEST_F(PointerDispatchTest, PressAndReleaseOverTheSameHandlerClicks) {
    Down(1, {-200, 0});
    // Held comes once per frame, after the events, while the finger rests on the handler it
    // pressed; the next frame repeats it with no new event.
    EXPECT_EQ(Frame(), (Journal{"A.Enter", "A.Down", "A.Held"}));
    EXPECT_EQ(dispatch.Pressed(1), a);
    EXPECT_EQ(Frame(), (Journal{"A.Held"}));
    // Lifting at another point inside A is still a click, and the changed position alone gives no
    // Drag.
    Up(1, {-150, 20});
    EXPECT_EQ(Frame(), (Journal{"A.Up", "A.Click", "A.Exit"}));
    EXPECT_EQ(dispatch.FingerCount(), 0);
    // Down and up within one frame is a tap too.
    Down(1, {-200, 0});
    Up(1, {-200, 0});
    EXPECT_EQ(Frame(), (Journal{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
}

TEST_F(PointerDispatchTest, ReleaseElsewhereGivesNoClickAndDragsStayWithThePress) {
    Down(1, {-200, 0});
    Frame();
    Move(1, {0, 0});  // between the two: over nothing
    // Exit comes before Drag. There is no Held, because the finger is no longer over A.
    EXPECT_EQ(Frame(), (Journal{"A.Exit", "A.Drag"}));
    // The delta is the way moved since the previous position: from x = -200 to 0.
    EXPECT_EQ(a->lastDelta, (Vector2{200, 0}));
    Move(1, {200, 0});
    // B learns that the finger is over it, but the drag stays with A, where the press began.
    EXPECT_EQ(Frame(), (Journal{"B.Enter", "A.Drag"}));
    Up(1, {200, 0});
    EXPECT_EQ(Frame(), (Journal{"A.Up", "B.Exit"}));
    // Coming back over the pressed handler before lifting clicks.
    Down(2, {-200, 0});
    Move(2, {0, 0});
    Move(2, {-210, 0});
    Up(2, {-210, 0});
    EXPECT_EQ(Frame(),
              (Journal{"A.Enter", "A.Down", "A.Exit", "A.Drag", "A.Enter", "A.Drag", "A.Up", "A.Click", "A.Exit"}));
}

TEST_F(PointerDispatchTest, FingersAreFollowedIndependently) {
    Down(1, {-200, 0});
    Down(2, {200, 0});
    // Selection is shared by the fingers, so the press on B deselects A before B gets Enter. A
    // remains pressed by finger 1 and still gets Held.
    EXPECT_EQ(Frame(), (Journal{"A.Enter", "A.Down", "A.Deselect", "B.Enter", "B.Down", "A.Held", "B.Held"}));
    Up(2, {200, 0});
    Move(1, {-190, 5});
    EXPECT_EQ(Frame(), (Journal{"B.Up", "B.Click", "B.Exit", "A.Drag", "A.Held"}));
    Up(1, {200, 0});  // lifted over B: A was pressed by this finger, so no click
    // With no Move before the lift, B gets no Enter and so no Exit.
    EXPECT_EQ(Frame(), (Journal{"A.Up", "A.Exit"}));
}

TEST_F(PointerDispatchTest, HandlersOfDestroyedNodesAreSkipped) {
    Down(1, {-200, 0});
    Frame();
    a->GetNode().Destroy();  // removed at the end of the next frame; skipped at once
    Move(1, {-190, 0});
    EXPECT_EQ(Frame(), Journal{});
    Up(1, {-190, 0});
    EXPECT_EQ(Frame(), Journal{});
    EXPECT_EQ(tree.SceneRoot().Find("A"), nullptr);

    // Destroyed by its own down handler: the rest of the tap in the same frame goes nowhere.
    b->destroyOnDown = true;
    Down(1, {200, 0});
    Up(1, {200, 0});
    // Once its node is destroyed, B gets no Up, Click, Exit or Held, although the finger was down
    // on it.
    EXPECT_EQ(Frame(), (Journal{"B.Enter", "B.Down"}));
    Down(1, {200, 0});
    // The step of the last frame removed the node, so this press meets nothing, and B gets no
    // Deselect either.
    EXPECT_EQ(Frame(), Journal{});
}

TEST_F(PointerDispatchTest, InactiveOrDisabledHandlersGetNothingAndAncestorsReceive) {
    Node& child = a->GetNode().CreateChild("Child");  // no handler of its own: its parent's handler receives
    child.size = {50, 50};
    child.AddComponent<Logger>().SetEnabled(false);
    Down(1, {-200, 0});
    EXPECT_EQ(Frame(), (Journal{"A.Enter", "A.Down", "A.Held"}));
    // Deactivated between press and release: A gets neither Up nor Exit, so a handler cannot count
    // on an Up for each Down.
    a->GetNode().SetActive(false);
    Up(1, {-200, 0});
    EXPECT_EQ(Frame(), Journal{});
}

TEST_F(PointerDispatchTest, APressElsewhereDeselectsTheLastPressed) {
    Down(1, {-200, 0});
    Up(1, {-200, 0});
    Frame();
    Down(1, {-150, 0});  // the same handler again: still selected
    Up(1, {-150, 0});
    EXPECT_EQ(Frame(), (Journal{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
    // This point is over no handler, as A ends at y = 100. A press on empty space is enough to
    // deselect, and the selection had outlived the finger that made it.
    Down(1, {0, 400});
    EXPECT_EQ(Frame(), (Journal{"A.Deselect"}));
}

}  // namespace
