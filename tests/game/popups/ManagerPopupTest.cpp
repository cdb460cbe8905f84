/*
 * Checks where ManagerPopup puts the popups it copies, and that one manager survives. The fixture
 * builds a scene tree whose scenes hold a bare CanvasPopup, then adds a manager whose references
 * point at plain nodes the fixture owns. Tests go through ManagerPopup::Instance: machine
 * templates land under a CanvasMachine layer made on demand, ordinary ones under CanvasPopup.
 * Scene changes and self-destruction show after a Frame.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/GameTypes.h"
#include "game/popups/ManagerPopup.h"

using namespace engine::scene;
using game::ManagerPopup;

namespace {

class ManagerPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::time::Clock::Main().Reset();
        game::RegisterGameTypes();
        SceneTree::SetCurrent(&tree);
        // The loader makes no CanvasMachine, so a layer of that name found later was created by
        // the manager.
        tree.SetSceneLoader([](SceneTree& t, const std::string&) { t.SceneRoot().CreateChild("CanvasPopup"); });
        tree.LoadSceneNow("One");
        auto managers = std::make_unique<Node>("Managers");
        auto& popup = managers->AddComponent<ManagerPopup>();
        popup.CanvasMachine = Ref(canvasMachine);
        popup.MainCanvasMachine = Ref(mainMachine);
        popup.TemplateScreenMachine = Ref(machine);
        popup.TemplateBalanceMachine = Ref(balanceMachine);
        popup.templatePopupSettings = Ref(settings);
        tree.AddToScene(std::move(managers));
        // Ref has already stored the node's address, so values set here still reach later copies.
        // They are far from the defaults, so a copy that lost its placement would fail.
        machine.position = {0, -1080, 0};
        machine.scale = {0.7f, 0.7f, 1};
    }
    // The tree is a member and dies with the fixture; the global pointer must not outlive it.
    void TearDown() override { SceneTree::SetCurrent(nullptr); }
    static TemplateRef Ref(const Node& n) { return TemplateRef{n.name, &n}; }
    void Frame() {
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
    }

    // Members are destroyed in reverse order, so the tree and its manager go before the templates
    // they point to.
    Node canvasMachine{"CanvasMachine"}, mainMachine{"MainCanvasMachine"}, machine{"ScreenMachine"},
        balanceMachine{"BalanceMachine"}, settings{"PopupSettings"};
    SceneTree tree;
};

TEST_F(ManagerPopupTest, MachineLayerIsCreatedOncePerSceneAndKeepsTemplatePlacement) {
    Node* first = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->TemplateScreenMachine);
    Node* second = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->TemplateBalanceMachine);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), second->Parent());
    EXPECT_EQ(first->Parent()->name, "CanvasMachine");
    EXPECT_EQ(first->Parent()->Parent(), &tree.SceneRoot());
    EXPECT_EQ(first->position, (Vector3{0, -1080, 0}));
    EXPECT_EQ(first->scale, (Vector3{0.7f, 0.7f, 1}));

    Handle<Node> oldLayer(first->Parent());
    tree.RequestScene("Two");
    Frame();
    EXPECT_FALSE(oldLayer);
    // Instance is used again after scene One has gone, so the manager must outlive a scene change
    // and must not reuse the old layer.
    Node* third = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->TemplateScreenMachine);
    EXPECT_EQ(third->Parent()->name, "CanvasMachine");
    EXPECT_NE(third->Parent()->Id(), oldLayer.Id());
}

TEST_F(ManagerPopupTest, OrdinaryPopupsStackUnderCanvasPopup) {
    Node* a = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupSettings);
    Node* b = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupSettings);
    Node* layer = tree.FindByName("CanvasPopup");
    ASSERT_EQ(layer->ChildCount(), 2);
    EXPECT_EQ(layer->Child(0), a);
    EXPECT_EQ(layer->Child(1), b);  // drawn above
    // Sibling index 0 puts the copy beneath the two already there; without an index a copy goes
    // last.
    Node* c = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupSettings, 0);
    EXPECT_EQ(layer->Child(0), c);
}

TEST_F(ManagerPopupTest, MainMachineIsCreatedOncePerScene) {
    Node* first = ManagerPopup::Instance->GetMainCanvasMachine();
    EXPECT_EQ(ManagerPopup::Instance->GetMainCanvasMachine(), first);
    EXPECT_EQ(first->Parent()->name, "CanvasMachine");
}

TEST_F(ManagerPopupTest, PopupListShowsOnlyTheFirst) {
    Node& a = tree.SceneRoot().CreateChild("a");
    Node& b = tree.SceneRoot().CreateChild("b");
    ManagerPopup::Instance->AddPopup(&a, 0);
    // Inserting at 0 makes the list b, a, so b is shown; removing entry 0 leaves a, which must be
    // switched on again.
    ManagerPopup::Instance->AddPopup(&b, 0);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(a.ActiveSelf());
    ManagerPopup::Instance->RemovePopup(0);
    EXPECT_TRUE(a.ActiveSelf());
}

TEST_F(ManagerPopupTest, SecondCopyDestroysItself) {
    Handle<ManagerPopup> first(ManagerPopup::Instance);
    auto again = std::make_unique<Node>("Managers");
    again->AddComponent<ManagerPopup>();
    Handle<Node> copy(&tree.AddToScene(std::move(again)));
    Frame();
    EXPECT_FALSE(copy);
    EXPECT_EQ(ManagerPopup::Instance, first.Get());
}

}  // namespace
