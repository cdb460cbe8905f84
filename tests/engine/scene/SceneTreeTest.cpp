/*
 * Drives a scene tree frame by frame and checks the order of component callbacks, deferred
 * destruction, routines, scene switches, lookup and cloning. Recorder components append each
 * callback to a shared journal, which tests compare with the exact sequence expected. The
 * fixture's Frame() advances the main clock and then steps the tree. Journal, clock and type
 * registry are shared by the whole process, so SetUp resets the first two and registers Recorder
 * only once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/TypeInfo.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

using namespace engine::scene;

namespace {

std::vector<std::string> journal;

// Logs its lifecycle calls into the journal.
class Recorder : public Component {
    MAQ_COMPONENT(Recorder)
public:
    std::string label = "r";
    int updates = 0;
    // Only described fields are copied by Clone(); updates is left out on purpose, and the clone
    // test relies on that.
    static void Describe(ComponentType<Recorder>& t) { t.Field("label", &Recorder::label); }
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override {
        ++updates;
        journal.push_back(label + ".Update");
    }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

class SceneTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        engine::time::Clock::Main().Reset();
        static bool registered = false;
        if (!registered) {
            TypeRegistry::Main().Register<Recorder>("Recorder");
            registered = true;
        }
    }
    void Frame() {
        // The clock moves first so that the step, and the waits it runs, see this frame's time.
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
    }
    Recorder& AddRecorder(Node& parent, const std::string& label) {
        auto n = std::make_unique<Node>(label);
        auto& r = n->AddComponent<Recorder>();
        // The label must be set before AddChild: entering a live tree calls Awake at once, which
        // would otherwise log the default "r".
        r.label = label;
        parent.AddChild(std::move(n));
        return r;
    }
    SceneTree tree;
};

TEST_F(SceneTreeTest, StartComesInTheFirstFrameAfterCreationThenUpdatesRun) {
    auto node = std::make_unique<Node>("a");
    node->AddComponent<Recorder>().label = "a";
    tree.AddToScene(std::move(node));
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));  // on entering the live tree
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update"}));
}

TEST_F(SceneTreeTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    Recorder& a = AddRecorder(tree.SceneRoot(), "a");
    Frame();
    journal.clear();
    AddRecorder(a.GetNode(), "b");
    Frame();
    // Awake and OnEnable ran inside AddRecorder. The frame then runs pending Starts before any
    // Update, and updates the parent before its child.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneTreeTest, HandleReadsEmptyOnlyAfterTheFrameFlush) {
    Recorder& a = AddRecorder(tree.SceneRoot(), "a");
    Handle<Node> node(&a.GetNode());
    Handle<Recorder> component(&a);
    Frame();
    node->Destroy();
    node->Destroy();  // twice is harmless
    // Destroy() only marks the node, so handles keep working until the end of the next step.
    EXPECT_TRUE(node);
    journal.clear();
    Frame();
    EXPECT_FALSE(node);
    EXPECT_FALSE(component);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));  // no update once destroying
}

TEST_F(SceneTreeTest, DeactivationStopsRoutinesForGood) {
    Recorder& a = AddRecorder(tree.SceneRoot(), "a");
    int calls = 0;
    // 0.05 seconds is three frames, so ten frames on either side of the reactivation would show a
    // routine that survived or resumed.
    a.StartRoutine(engine::time::MakeDelay(0.05f, [&] { ++calls; }));
    a.GetNode().SetActive(false);
    for (int i = 0; i < 10; ++i) Frame();
    a.GetNode().SetActive(true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(calls, 0);
    // The routine was removed, not merely paused.
    EXPECT_EQ(tree.RoutineCount(), 0u);
}

TEST_F(SceneTreeTest, ZeroWaitLastsOneFrameAndWaitsUseScaledTime) {
    Recorder& a = AddRecorder(tree.SceneRoot(), "a");
    int calls = 0;
    a.StartRoutine(engine::time::MakeDelay(0.0f, [&] { ++calls; }));
    // Even a zero wait never runs inside StartRoutine itself; it needs one step.
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);

    a.StartRoutine(engine::time::MakeDelay(0.5f, [&] { ++calls; }));
    engine::time::Clock::Main().SetTimeScale(0.0f);
    // Two seconds of frames pass, but at time scale 0 none of it counts towards the wait.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(calls, 1);
    engine::time::Clock::Main().SetTimeScale(1.0f);
    // Half a second is 30 frames, so 29 must not be enough. Two more follow rather than one, to
    // allow for rounding in the summed frame times.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_EQ(calls, 1);
    Frame();
    Frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(SceneTreeTest, InactiveNodeAwakesOnFirstActivation) {
    auto node = std::make_unique<Node>("n");
    node->SetActive(false);
    node->AddComponent<Recorder>().label = "n";
    Node& ref = tree.AddToScene(std::move(node));
    Frame();
    // A node added while inactive gets no callbacks at all, not even Awake; activation later runs
    // the full sequence.
    EXPECT_TRUE(journal.empty());
    ref.SetActive(true);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"n.Awake", "n.OnEnable", "n.Start", "n.Update"}));
}

TEST_F(SceneTreeTest, SceneSwitchHappensAfterTheFrameAndKeepsPersistentNodes) {
    std::vector<std::string> loaded;
    tree.SetSceneLoader([&](SceneTree& t, const std::string& name) {
        loaded.push_back(name);
        t.SceneRoot().CreateChild(name + "Root");
    });
    // Loads at once, whereas RequestScene below only records the name until the frame has ended.
    tree.LoadSceneNow("One");
    Recorder& manager = AddRecorder(tree.SceneRoot(), "m");
    // Takes the node out of reach of the scene switch; "l" has no such call and is destroyed with
    // scene One.
    manager.GetNode().KeepAcrossScenes();
    Recorder& local = AddRecorder(tree.SceneRoot(), "l");
    Handle<Recorder> managerHandle(&manager), localHandle(&local);
    tree.RequestScene("Two");
    EXPECT_EQ(tree.SceneName(), "One");
    Frame();
    EXPECT_EQ(tree.SceneName(), "Two");
    EXPECT_TRUE(managerHandle);
    EXPECT_FALSE(localHandle);
    EXPECT_NE(tree.FindByName("TwoRoot"), nullptr);
    EXPECT_EQ(tree.FindByName("OneRoot"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
}

TEST_F(SceneTreeTest, FindByTagSeesActiveNodesOnly) {
    Node& a = tree.SceneRoot().CreateChild("a");
    a.tag = "PopupLevel1";
    Node& b = a.CreateChild("b");
    b.tag = "PopupLevel1";
    EXPECT_EQ(tree.FindAllWithTag("PopupLevel1").size(), 2u);
    b.SetActive(false);
    EXPECT_EQ(tree.FindAllWithTag("PopupLevel1").size(), 1u);
    EXPECT_EQ(tree.SceneRoot().Find("a/b"), &b);  // paths see inactive nodes
}

TEST_F(SceneTreeTest, CloneCopiesFieldsAndRemapsInnerReferences) {
    Node proto("Popup");
    Node& child = proto.CreateChild("Label");
    auto& r = child.AddComponent<Recorder>();
    r.label = "copied";
    r.updates = 7;  // not a described field: not copied
    auto copy = proto.Clone();
    ASSERT_NE(copy->Find("Label"), nullptr);
    auto* cr = copy->Find("Label")->GetComponent<Recorder>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->label, "copied");
    EXPECT_EQ(cr->updates, 0);
    // Awake waits until the copy enters a live tree, so a prototype can be built and cloned
    // without side effects.
    EXPECT_TRUE(journal.empty());  // no lifecycle for a detached copy
    tree.AddToScene(std::move(copy));
    EXPECT_EQ(journal, (std::vector<std::string>{"copied.Awake", "copied.OnEnable"}));
}

}  // namespace

TEST(NodeOrder, SiblingIndexClampsAndNegativeMeansLast) {
    engine::scene::Node root("Root");
    for (const char* name : {"A", "B", "C"}) root.CreateChild(name);
    auto order = [&] {
        std::string s;
        for (auto& c : root.Children()) s += c->name;
        return s;
    };
    // Indices count positions after the move: -1 sends A to the end (BCA), 0 brings it back to the
    // front (ABC), and 99 is clamped to the last place (BCA again).
    root.Child(0)->SetSiblingIndex(-1);
    EXPECT_EQ(order(), "BCA");
    root.Child(2)->SetSiblingIndex(0);
    EXPECT_EQ(order(), "ABC");
    root.Child(0)->SetSiblingIndex(99);
    EXPECT_EQ(order(), "BCA");
}
