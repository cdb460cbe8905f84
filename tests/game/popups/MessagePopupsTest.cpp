/*
 * These tests open message popups from their templates, configure them, press their buttons and
 * read back texts, sounds, callbacks and layout. The first test works from a table: one press
 * through the button and one direct handler call in the same frame tell popups that close
 * themselves from those that wait for their opener. The carousel tests read what the nodes show
 * and compare it with the component's page lists and index. Opening, frames, taps and the recorded
 * effects come from the fixture. A closed popup is gone only after the next frame, so the tests
 * watch it through a handle and run a frame before looking.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/input/HitTest.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "game/core/MyUtil.h"
#include "game/popups/PopupCardWarning.h"
#include "game/popups/PopupConfirmBonus.h"
#include "game/popups/PopupCredits.h"
#include "game/popups/PopupHelp.h"
#include "game/popups/PopupHelpPayPlayer.h"
#include "game/popups/PopupMessageTitle.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/popups/PopupNewMod.h"
#include "tests/game/popups/PopupsFixture.h"

using engine::scene::Component;
using engine::scene::Handle;
using engine::scene::Node;
using game::MyUtil;

namespace {

// What the opener's callbacks saw: their name and how many effects had sounded when they ran.
struct Call {
    std::string name;
    // Taken when the callback runs, so 1 for the first callback means that exactly one sound came
    // before it.
    std::size_t effectsBefore;
};

// Adds a log of callbacks to the popup fixture. The callbacks capture the fixture, so they may run
// only while the test object is alive.
class MessagePopupsTest : public PopupsFixture {
protected:
    // Builds a callback that logs itself under a name and, when `closes` is set, destroys the
    // popup as an opener would. It holds a handle and not a pointer, so a popup that is already
    // gone is simply left alone.
    std::function<void()> Callback(const std::string& name, Handle<Node> popup, bool closes) {
        return [this, name, popup, closes] {
            // Logged before the destruction, so the entry records the state at the moment the
            // popup called back.
            calls.push_back({name, Effects().size()});
            if (Node* n = popup.Get(); n && closes) n->Destroy();
        };
    }
    // Runs a handler by name on the popup's component, as a second tap or a simulated click would.
    static void Invoke(Component& component, const std::string& handler) {
        // The handler is looked up through the type registry by its name, so a handler that is not
        // registered fails here. The assertions leave only this helper, and the calling test goes
        // on after such a failure.
        const auto* type = engine::scene::TypeRegistry::Main().Find(component);
        ASSERT_NE(type, nullptr);
        const auto* call = type->FindHandler(handler);
        ASSERT_NE(call, nullptr) << handler;
        (*call)(component);
    }

    // Shared by the callbacks of one test and in the order they ran. The table test empties it for
    // each row.
    std::vector<Call> calls;
};

// Which component of a popup a case configures and presses.
enum class Kind { MessageTitle, MessageTitleOk, Help, HelpPayPlayer, ConfirmBonus, CardWarning, Credits, NewMod };

// Gives the component as its base type, or null when the node has no component of that kind.
// Callers check for null, and may then cast down to the class that the same kind names.
Component* PopupComponent(Node& node, Kind kind) {
    switch (kind) {
        case Kind::MessageTitle: return node.GetComponent<game::PopupMessageTitle>();
        case Kind::MessageTitleOk: return node.GetComponent<game::PopupMessageTitleOk>();
        case Kind::Help: return node.GetComponent<game::PopupHelp>();
        case Kind::HelpPayPlayer: return node.GetComponent<game::PopupHelpPayPlayer>();
        case Kind::ConfirmBonus: return node.GetComponent<game::PopupConfirmBonus>();
        case Kind::CardWarning: return node.GetComponent<game::PopupCardWarning>();
        case Kind::Credits: return node.GetComponent<game::PopupCredits>();
        case Kind::NewMod: return node.GetComponent<game::PopupNewMod>();
    }
    // Each enumerator returns above. With no default case, a compiler can warn when a new kind is
    // added without a branch.
    return nullptr;
}

TEST_F(MessagePopupsTest, EveryButtonSoundsFirstRunsItsCallbackOnceAndClosesAsItShould) {
    // One row is one button of one popup: what a single press must do, and whether the popup is
    // gone afterwards.
    struct Case {
        const char* templateName;
        Kind kind;
        const char* button;  // path from the popup's root
        const char* handler;
        bool openerCloses;  // the opener's callbacks destroy the popup
        const char* sound;  // "" = none
        // What one press calls, in order. A popup that stays open is triggered twice, and the
        // check below doubles this list for it.
        std::vector<std::string> called;
        bool closed;  // gone after the frame
    };
    // Popups that leave closing to their opener have a row for an opener that closes and one for
    // an opener that does not. The other popups close by themselves, so their callbacks never
    // destroy anything, except that the carousel's next button leaves it open.
    const Case cases[] = {
        {"PopupMessageTitle", Kind::MessageTitle, "Panel/ButtonYes", "OnClickYes", false, "PopupClose", {"yes"}, false},
        {"PopupMessageTitle", Kind::MessageTitle, "Panel/ButtonNo", "OnClickNo", false, "PopupClose", {"no"}, false},
        {"PopupMessageTitle", Kind::MessageTitle, "Panel/ButtonYes", "OnClickYes", true, "PopupClose", {"yes"}, true},
        {"PopupMessageTitle", Kind::MessageTitle, "Panel/ButtonNo", "OnClickNo", true, "PopupClose", {"no"}, true},
        {"PopupMessageTitleOk",
         Kind::MessageTitleOk,
         "Panel/ButtonOk",
         "OnClickOk",
         false,
         "PopupClose",
         {"ok"},
         false},
        {"PopupMessageTitleOk", Kind::MessageTitleOk, "Panel/ButtonOk", "OnClickOk", true, "PopupClose", {"ok"}, true},
        {"PopupHelp", Kind::Help, "Panel/ButtonClose", "OnClickClose", false, "PopupClose", {}, true},
        {"PopupHelpBigger", Kind::Help, "Panel/ButtonClose", "OnClickClose", false, "PopupClose", {}, true},
        {"PopupHelpBiggerFixed", Kind::Help, "Panel/ButtonClose", "OnClickClose", false, "PopupClose", {}, true},
        {"PopupHelpCard", Kind::Help, "Panel/ButtonClose", "OnClickClose", false, "PopupClose", {}, true},
        {"PopupHelpPayPlayer",
         Kind::HelpPayPlayer,
         "Panel/ButtonClose",
         "OnClickClose",
         false,
         "Click2",
         {"close"},
         true},
        {"PopupConfirmBonus", Kind::ConfirmBonus, "Panel/ButtonYes", "OnClickYes", false, "PopupClose", {"yes"}, true},
        {"PopupConfirmBonus", Kind::ConfirmBonus, "Panel/ButtonNo", "OnClickNo", false, "PopupClose", {"no"}, true},
        {"PopupCardWarning", Kind::CardWarning, "Panel/ButtonOk", "OnClickOk", false, "PopupClose", {"ok"}, false},
        {"PopupCardWarning", Kind::CardWarning, "Panel/ButtonOk", "OnClickOk", true, "PopupClose", {"ok"}, true},
        {"PopupCredits", Kind::Credits, "Panel/ButtonClose", "OnClickClose", false, "PopupClose", {}, true},
        {"PopupNewMod", Kind::NewMod, "Panel/ButtonClose", "OnClickClose", false, "Click2", {}, true},
        {"PopupNewMod", Kind::NewMod, "Panel/ButtonNext", "OnClickNext", false, "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " " + c.handler + (c.openerCloses ? " (opener closes)" : ""));
        Node& node = Open(c.templateName);
        // The node is destroyed during most rows, so after the frame only the handle may be asked
        // about it, not the reference.
        Handle<Node> popup(&node);
        Component* component = PopupComponent(node, c.kind);
        ASSERT_NE(component, nullptr);
        calls.clear();
        // The casts match because the component was fetched with the same kind. Help, credits and
        // carousel popups take no callbacks and are pressed with their template contents.
        switch (c.kind) {
            case Kind::MessageTitle:
                static_cast<game::PopupMessageTitle*>(component)->ConfigurePopup("T", "M",
                                                                                 Callback("yes", popup, c.openerCloses),
                                                                                 Callback("no", popup, c.openerCloses));
                break;
            case Kind::MessageTitleOk:
                static_cast<game::PopupMessageTitleOk*>(component)->ConfigurePopup("T", "M",
                                                                                   Callback("ok", popup,
                                                                                            c.openerCloses));
                break;
            // The callback is told not to destroy the popup, so the closing that the row expects
            // must come from the popup itself. The bonus question below works the same way.
            case Kind::HelpPayPlayer:
                static_cast<game::PopupHelpPayPlayer*>(component)->Configure("T", "M", Callback("close", popup, false));
                break;
            case Kind::ConfirmBonus:
                static_cast<game::PopupConfirmBonus*>(component)->ConfigurePopup(100, Callback("yes", popup, false),
                                                                                 Callback("no", popup, false));
                break;
            case Kind::CardWarning:
                static_cast<game::PopupCardWarning*>(component)->ConfigurePopup(Callback("ok", popup, c.openerCloses));
                break;
            default: break;
        }
        Frame();
        // Sounds made while opening must not count, because the checks below expect the first
        // callback to have seen exactly one effect.
        device.ClearCalls();

        auto* button = ButtonOf(node, c.button);
        ASSERT_NE(button, nullptr);
        // This press goes through the button's own wiring, while the second trigger calls the
        // handler by name. A button wired to another handler therefore shows up as a wrong
        // callback or sound. The component is used again after this press, which relies on
        // destruction waiting for the frame.
        ASSERT_TRUE(button->Press());
        // A second tap before the frame ends: a closing popup takes no more.
        Invoke(*component, c.handler);

        std::vector<std::string> sounds, called;
        if (*c.sound) sounds = {c.sound};
        // A popup still open answers both triggers. For the title message with "yes" and an opener
        // that does not close, that gives two "PopupClose" sounds and the calls yes, yes. With a
        // closing opener it is one of each, and a silent button keeps the list empty.
        if (!c.closed && *c.sound) sounds = {c.sound, c.sound};
        for (std::size_t i = 0; i < calls.size(); ++i) {
            called.push_back(calls[i].name);
            // Each trigger plays one sound and then makes one call, so call 0 must have seen 1
            // effect and call 1 must have seen 2. Had the callback run before its sound, the first
            // would have seen 0.
            EXPECT_EQ(calls[i].effectsBefore, i + 1) << "the sound plays before " << calls[i].name;
        }
        std::vector<std::string> expected = c.called;
        if (!c.closed) expected.insert(expected.end(), c.called.begin(), c.called.end());
        EXPECT_EQ(Effects(), sounds);
        EXPECT_EQ(called, expected);

        Frame();
        // An empty handle means the node is gone. This is checked after the frame, since the frame
        // completes the destruction.
        EXPECT_EQ(!popup, c.closed);
        // Popups that stayed open are removed here, with a frame to finish it, so that the next
        // row starts without a leftover.
        if (Node* left = popup.Get()) left->Destroy();
        Frame();
    }
}

TEST_F(MessagePopupsTest, ConfiguredTextsAreShownExactly) {
    {
        Node& node = Open("PopupMessageTitle");
        node.GetComponent<game::PopupMessageTitle>()->ConfigurePopup(MyUtil::TEXT_RESTART_GAME_TITLE,
                                                                     MyUtil::TEXT_RESTART_GAME, nullptr, nullptr);
        Node* header = node.Find("Panel/Header");
        Node* message = node.Find("Panel/Message");
        ASSERT_NE(header, nullptr);
        ASSERT_NE(message, nullptr);
        // The resting height under a visible title band, kept as the reference for the two later
        // configurations.
        const float messageY = message->position.y;
        EXPECT_EQ(TextOf(node, "Panel/Title"), "REINICIAR O JOGO?");
        EXPECT_EQ(TextOf(node, "Panel/Message"), "Uma nova partida com os mesmos jogadores será iniciada!");
        EXPECT_TRUE(header->ActiveInHierarchy());
        // The quit question has no title, and so no title band.
        node.GetComponent<game::PopupMessageTitle>()->ConfigurePopup("", "Deseja sair?", nullptr, nullptr);
        EXPECT_EQ(TextOf(node, "Panel/Title"), "");
        EXPECT_EQ(TextOf(node, "Panel/Message"), "Deseja sair?");
        EXPECT_FALSE(header->ActiveInHierarchy());
        EXPECT_GT(message->position.y, messageY);  // in the middle of the panel, not under an empty band
        node.GetComponent<game::PopupMessageTitle>()->ConfigurePopup(MyUtil::TEXT_FINISH_GAME_TITLE,
                                                                     MyUtil::TEXT_FINISH_GAME, nullptr, nullptr);
        EXPECT_TRUE(header->ActiveInHierarchy());
        // Exact equality: configuring again must restore the height, not add another shift to the
        // one made for the empty title.
        EXPECT_EQ(message->position.y, messageY);
    }
    {
        Node& node = Open("PopupMessageTitleOk");
        const std::string message =
            "Ana não possui saldo suficiente. Pegue notas promissórias antes de fazer essa ação.";
        node.GetComponent<game::PopupMessageTitleOk>()->ConfigurePopup("SALDO INSUFICIENTE!", message, nullptr);
        EXPECT_EQ(TextOf(node, "Panel/Title"), "SALDO INSUFICIENTE!");
        EXPECT_EQ(TextOf(node, "Panel/Message"), message);
    }
    {
        Node& node = Open("PopupHelp");
        node.GetComponent<game::PopupHelp>()->Configure("AJUDA", "Texto");
        EXPECT_EQ(TextOf(node, "Panel/Title"), "AJUDA");
        EXPECT_EQ(TextOf(node, "Panel/Message"), "Texto");
    }
    {
        // An empty message keeps the template's message under the new title.
        Node& node = Open("PopupHelpPayPlayer");
        // Read before the first configuration, so the test follows the template's own wording and
        // does not repeat it.
        const std::string templateMessage = TextOf(node, "Panel/Message");
        EXPECT_FALSE(templateMessage.empty());
        auto* help = node.GetComponent<game::PopupHelpPayPlayer>();
        help->Configure("PASSO NÚMERO 2", "", nullptr);
        EXPECT_EQ(TextOf(node, "Panel/Title"), "PASSO NÚMERO 2");
        EXPECT_EQ(TextOf(node, "Panel/Message"), templateMessage);
        help->Configure("PASSO NÚMERO 1", "Escolha a cor do jogador que irá pagar $ 1.500", nullptr);
        EXPECT_EQ(TextOf(node, "Panel/Message"), "Escolha a cor do jogador que irá pagar $ 1.500");
        // The step's picture follows the way players identify themselves.
        for (bool cards : {false, true}) {
            game::MyUtil::playWithCards = cards;
            help->Configure("PASSO NÚMERO 1", "", nullptr);
            EXPECT_EQ(help->picture.Get()->sprite, cards ? "card_dots_hint" : "help_with_colour");
        }
    }
    struct Bonus {
        std::int64_t value;
        const char* shown;
    };
    // Dots group the digits in threes, and the last dot ends the sentence: 1234567 becomes "$
    // 1.234.567" plus a full stop. 999 is the largest value without a group, and 0 must still show
    // a digit.
    for (const Bonus& b :
         {Bonus{2000, "$ 2.000."}, Bonus{0, "$ 0."}, Bonus{999, "$ 999."}, Bonus{1234567, "$ 1.234.567."}}) {
        Node& node = Open("PopupConfirmBonus");
        node.GetComponent<game::PopupConfirmBonus>()->ConfigurePopup(b.value, nullptr, nullptr);
        EXPECT_EQ(TextOf(node, "Panel/Value"), b.shown);
    }
    {
        Node& node = Open("PopupCredits");
        // The version is filled in during the popup's first frame. Checking that it differs
        // beforehand shows that the text does not simply come from the template.
        EXPECT_NE(TextOf(node, "Panel/Version"), "v1.0.3");
        Frame();
        EXPECT_EQ(TextOf(node, "Panel/Version"), "v1.0.3");
    }
}

// The carousel's title, message, picture and selected dot, read from the screen.
struct Page {
    std::string title, message, picture;
    // -1 means that no dot carries the selected sprite.
    int selectedDot = -1;
    int dots = 0;
};

// Reads the page from the texts, image and dots and not from the index, so a carousel that moves
// its index without redrawing is caught.
Page ShownPage(Node& node, const game::PopupNewMod& carousel) {
    Page page;
    page.title = carousel.textTitle->GetText();
    page.message = carousel.textMessage->GetText();
    page.picture = carousel.image->sprite;
    Node* dots = node.Find("Panel/Bullets");
    page.dots = dots->ChildCount();
    for (int i = 0; i < dots->ChildCount(); ++i) {
        if (dots->Child(i)->GetComponent<engine::ui::Image>()->sprite != carousel.spriteSelected.name) continue;
        // The value is still -1 unless an earlier dot matched, so a second selected dot fails
        // here. EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_EQ(page.selectedDot, -1) << "one dot selected";
        page.selectedDot = i;
    }
    return page;
}

TEST_F(MessagePopupsTest, TheCarouselPagesStopAtBothEnds) {
    Node& node = Open("PopupNewMod");
    auto* carousel = node.GetComponent<game::PopupNewMod>();
    const int pages = static_cast<int>(carousel->messages.size());
    // Three pages give at least one middle page, so walking through is tested as well as stopping
    // at the ends.
    ASSERT_GE(pages, 3);
    // The three lists are parallel: one index picks the title, message and picture of a page, as
    // the loop below does.
    ASSERT_EQ(carousel->titles.size(), carousel->messages.size());
    ASSERT_EQ(carousel->images.size(), carousel->messages.size());
    Frame();

    auto* next = ButtonOf(node, "Panel/ButtonNext");
    auto* back = ButtonOf(node, "Panel/ButtonBack");
    // '<' and '>' press the page buttons; each step names the page expected afterwards.
    std::string presses = "<";
    // For 3 pages the presses are "<", ">>", "><", "<", "<". They must lead to pages 0, 1, 2, 2,
    // 1, 0, 0: the first and last press and the extra ">" change nothing.
    presses += std::string(static_cast<std::size_t>(pages - 1), '>');
    presses += "><";
    presses += std::string(static_cast<std::size_t>(pages - 2), '<');
    presses += "<";
    std::vector<int> expected = {0};
    for (int i = 1; i < pages; ++i) expected.push_back(i);
    expected.push_back(pages - 1);
    for (int i = pages - 2; i >= 0; --i) expected.push_back(i);
    expected.push_back(0);
    // Keeps `expected[step]` in range and catches a change to one sequence without the other.
    ASSERT_EQ(presses.size(), expected.size());

    EXPECT_EQ(ShownPage(node, *carousel).selectedDot, 0);
    for (std::size_t step = 0; step < presses.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " " + presses[step]);
        // The press must be accepted at the ends too, where the page stays as it is.
        ASSERT_TRUE((presses[step] == '>' ? next : back)->Press());
        Frame();
        const int at = expected[step];
        EXPECT_EQ(carousel->index, at);
        Page page = ShownPage(node, *carousel);
        EXPECT_EQ(page.dots, pages);
        EXPECT_EQ(page.selectedDot, at);
        EXPECT_EQ(page.title, carousel->titles[static_cast<std::size_t>(at)]);
        EXPECT_EQ(page.message, carousel->messages[static_cast<std::size_t>(at)]);
        EXPECT_EQ(page.picture, carousel->images[static_cast<std::size_t>(at)].name);
    }
    EXPECT_TRUE(Effects().empty()) << "the page buttons are silent";
}

TEST_F(MessagePopupsTest, ANewPageSlidesInFromTheSideItComesFrom) {
    Node& node = Open("PopupNewMod");
    auto* carousel = node.GetComponent<game::PopupNewMod>();
    Frame();
    Node& title = carousel->textTitle->GetNode();
    // The resting place is read once, before any page is turned. Every slide below must end on
    // exactly this value.
    const float rest = title.position.x;

    carousel->OnClickNext();
    // Checked before a frame runs: the turn itself must put the title to the right and make it
    // transparent, or the new page would flash at its resting place.
    EXPECT_GT(title.position.x, rest);
    EXPECT_EQ(title.tint.a, 0.0f);
    // Duration times 60 is the slide's length in frames at 60 a second. The two extra frames cover
    // the fraction lost in the cast and the last step; a slide of 0.25 s would give 15 + 2 = 17.
    Frames(static_cast<int>(game::PopupNewMod::SLIDE_DURATION * 60.0f) + 2);
    EXPECT_EQ(title.position.x, rest);
    EXPECT_EQ(title.tint.a, 1.0f);

    // Needs the turn to the second page above, since at the first page there is nothing to go back
    // to. The previous page comes in from the left.
    carousel->OnClickBack();
    EXPECT_LT(title.position.x, rest);
    // Turning again mid-slide starts over from the side, and still comes to rest.
    Frames(5);
    // The title is off its resting place here. If a turn took the current position as the place to
    // return to, the title would end up shifted, which the exact comparison below would show.
    carousel->OnClickNext();
    EXPECT_GT(title.position.x, rest);
    Frames(static_cast<int>(game::PopupNewMod::SLIDE_DURATION * 60.0f) + 2);
    EXPECT_EQ(title.position.x, rest);
    EXPECT_EQ(title.tint.a, 1.0f);
}

TEST_F(MessagePopupsTest, AStartingPageOutsideThePagesShowsTheNearestOne) {
    Node& node = Open("PopupNewMod");
    auto* carousel = node.GetComponent<game::PopupNewMod>();
    // Set before the popup's first frame, which is where the index is brought back into range.
    carousel->index = 99;
    Frame();
    const int last = static_cast<int>(carousel->messages.size()) - 1;
    EXPECT_EQ(carousel->index, last);
    EXPECT_EQ(ShownPage(node, *carousel).selectedDot, last);
    // After the correction the last page is an ordinary end, so going on stays there.
    carousel->OnClickNext();
    EXPECT_EQ(carousel->index, last);
}

TEST_F(MessagePopupsTest, EveryTemplateIsAFullScreenPopupWithLargeTargetsAndLegibleText) {
    struct Case {
        const char* templateName;
        Kind kind;
        const char* tag;
    };
    const Case cases[] = {
        {"PopupMessageTitle", Kind::MessageTitle, "PopupLevel2"},
        {"PopupMessageTitleOk", Kind::MessageTitleOk, "PopupLevel2"},
        {"PopupHelp", Kind::Help, "PopupLevel1"},
        {"PopupHelpBigger", Kind::Help, "PopupLevel1"},
        {"PopupHelpBiggerFixed", Kind::Help, "PopupLevel2"},
        {"PopupHelpCard", Kind::Help, "PopupLevel2"},
        {"PopupHelpPayPlayer", Kind::HelpPayPlayer, "PopupLevel2"},
        {"PopupConfirmBonus", Kind::ConfirmBonus, "PopupLevel1"},
        {"PopupCardWarning", Kind::CardWarning, "PopupLevel1"},
        {"PopupCredits", Kind::Credits, "PopupLevel2"},
        {"PopupNewMod", Kind::NewMod, "PopupLevel1"},
    };
    // A button of the scene below, where no popup panel reaches.
    Node& below = tree->SceneRoot().CreateChild("Below");
    // The taps at {0, -600} below aim at this button, and its listener counts the ones that get
    // through.
    below.position = {0.0f, -600.0f, 0.0f};
    below.size = {300.0f, 60.0f};
    auto& belowButton = below.AddComponent<engine::ui::Button>();
    int belowClicks = 0;
    belowButton.AddListener([&belowClicks] { ++belowClicks; });
    // The button was added after the popup canvas. Moving the canvas to the last place among its
    // siblings puts the popups in front of the button for taps.
    tree->SceneRoot().Find("CanvasPopup")->SetSiblingIndex(tree->SceneRoot().ChildCount() - 1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // The template must also build on its own, apart from the copy that is opened on the tree.
        auto standalone = engine::layout::TemplateLibrary::Main().Instantiate(c.templateName);
        ASSERT_NE(standalone, nullptr);
        Node& node = Open(c.templateName);
        ASSERT_NE(PopupComponent(node, c.kind), nullptr);
        EXPECT_EQ(node.tag, c.tag);
        // The popup root has to cover the whole 720 by 1280 screen, not just its panel. The extra
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(node.size, (engine::scene::Vector2{720.0f, 1280.0f}));
        Frame();
        int buttons = 0;
        node.Visit([&](Node& n) {
            if (auto* button = n.GetComponent<engine::ui::Button>()) {
                ++buttons;
                // Both sides need at least 96 units, so a button that is wide but flat also fails.
                EXPECT_GE(n.size.x, 96.0f) << n.Path();
                EXPECT_GE(n.size.y, 96.0f) << n.Path();
                // Every click handler must belong to the popup's own component type. A template
                // copied from another popup with its old wiring fails here.
                for (auto& handler : button->onClick)
                    EXPECT_EQ(handler.typeName, PopupComponent(node, c.kind)->TypeName());
            }
            // Empty texts are skipped, because the font size of a text that shows nothing does not
            // matter.
            if (auto* text = n.GetComponent<engine::ui::Text>(); text && !text->GetText().empty()) {
                EXPECT_GE(text->fontSize, 28.0f) << n.Path();
            }
            return true;
        });
        // Without a button the size and wiring checks above would pass without having checked
        // anything.
        EXPECT_GE(buttons, 1);
        // The veil takes a tap beside the panel: the scene below gets nothing.
        Tap({0.0f, -600.0f});
        // The counter is never reset, so it has to stay at 0 through all templates.
        EXPECT_EQ(belowClicks, 0);
        // Removed with a frame before the next template, so that each veil is tested alone and
        // none is left for the last tap.
        node.Destroy();
        Frame();
    }
    // Without a popup the same tap reaches the scene.
    Tap({0.0f, -600.0f});
    // Shows that the tap does hit the button, so the zeros above were due to the popups and not to
    // a badly placed tap.
    EXPECT_EQ(belowClicks, 1);
}

}  // namespace
