/*
 * Covers the library that loads each template once as a prototype and hands out copies of it.
 * Loading one template also loads those its fields refer to, which is why cycles have to be
 * detected. The tests compare addresses to tell a shared prototype from a copy. They work on the
 * one library of the process, which is emptied before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/LayoutError.h"
#include "engine/layout/LayoutValidation.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/scene/SceneTree.h"
#include "tests/engine/layout/LayoutFixture.h"

using namespace engine::layout;
using namespace layouttest;

namespace {

class TemplateLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { UseFixtures(); }
    TemplateLibrary& library = TemplateLibrary::Main();
};

// Asks for the prototype and returns the error text, or "(loaded)" if it succeeded.
std::string ErrorOf(TemplateLibrary& library, const std::string& name) {
    try {
        library.Prototype(name);
    } catch (const LayoutError& e) {
        return e.what();
    }
    return "(loaded)";
}

TEST_F(TemplateLibraryTest, TemplateReferringToATemplateLoadsBothOnceAndInstancesAreIndependentCopies) {
    EXPECT_FALSE(library.IsLoaded("Card"));
    const Node& card = library.Prototype("Card");
    EXPECT_TRUE(library.IsLoaded("Badge"));  // pulled in by Card's field
    // The same address shows that the second request is answered from the cache.
    EXPECT_EQ(&library.Prototype("Card"), &card);
    EXPECT_EQ(library.Ref("Card").prototype, &card);

    auto* prototypeProbe = card.GetComponent<Probe>();
    ASSERT_NE(prototypeProbe, nullptr);
    EXPECT_EQ(prototypeProbe->popup.prototype, &library.Prototype("Badge"));
    EXPECT_EQ(prototypeProbe->popup.prototype->GetComponent<Probe>()->label, "badge");

    SceneTree tree;
    // Each call gives a new tree of nodes, and the scene takes it over.
    Node& first = tree.AddToScene(library.Instantiate("Card"));
    Node& second = tree.AddToScene(library.Instantiate("Card"));
    auto* a = first.GetComponent<Probe>();
    auto* b = second.GetComponent<Probe>();
    ASSERT_TRUE(a && b);
    // Handles inside a template point into their own copy: each instance finds its own Face, never
    // that of the other or of the prototype.
    EXPECT_EQ(a->target.Get(), first.Find("Face"));
    EXPECT_EQ(b->target.Get(), second.Find("Face"));
    EXPECT_EQ(a->outside.Get(), first.Find("Face/Mark"));
    EXPECT_EQ(a->popup, prototypeProbe->popup);
    EXPECT_EQ(first.size, (Vector2{200.0f, 120.0f}));
    EXPECT_EQ(prototypeProbe->target.Get(), card.Children().front().get());  // the prototype is untouched
}

TEST_F(TemplateLibraryTest, MissingBrokenAndCyclicTemplatesAreErrorsAndNotCached) {
    struct Case {
        std::string name;
        std::string error;
    };
    // A cycle is reported by the file that closes it. Loading CycleA leads to CycleB, whose popup
    // asks for CycleA while that is still loading, so the message names CycleB and lists the path
    // from the first template.
    const std::vector<Case> cases = {
        {"Nope", "layouts/templates/Nope.json: unknown template \"Nope\""},
        {"../scenes/Round", "invalid template name \"../scenes/Round\""},
        {"BrokenTemplate",
         "layouts/templates/BrokenTemplate.json: BrokenTemplate/Inner: unknown field \"lable\" of Probe"},
        {"CycleA", "layouts/templates/CycleB.json: CycleB: Probe.popup: template cycle: CycleA -> CycleB -> CycleA"},
        {"CycleB", "layouts/templates/CycleA.json: CycleA: Probe.popup: template cycle: CycleB -> CycleA -> CycleB"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ErrorOf(library, c.name), c.error);
        // A failed load must leave no trace. If the name were still marked as loading, the second
        // attempt would report a cycle instead of the real error.
        EXPECT_EQ(ErrorOf(library, c.name), c.error) << "second attempt";
        EXPECT_FALSE(library.IsLoaded(c.name));
        EXPECT_FALSE(library.IsLoading(c.name));
    }
}

TEST_F(TemplateLibraryTest, ValidationReportsEveryBrokenFileAndNothingWhenThereAreNoLayouts) {
    auto errors = ValidateAllLayouts();
    // The cycle found through CycleA is reported under CycleB's file, so CycleB comes first here.
    // The fixture scene UsesBroken fails with the same text as BrokenTemplate, yet that text is
    // listed once.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "layouts/templates/BrokenTemplate.json: BrokenTemplate/Inner: unknown field \"lable\" of Probe",
                  "layouts/templates/CycleB.json: CycleB: Probe.popup: template cycle: CycleA -> CycleB -> CycleA",
                  "layouts/templates/CycleA.json: CycleA: Probe.popup: template cycle: CycleB -> CycleA -> CycleB",
              }));
    // Errors elsewhere do not stop the valid templates from being loaded and kept.
    EXPECT_TRUE(library.IsLoaded("Card"));

    engine::platform::Assets::SetRoot(FIXTURES + "/art");  // a folder with no scenes/ and no templates/
    EXPECT_TRUE(ValidateAllLayouts().empty());
}

}  // namespace
