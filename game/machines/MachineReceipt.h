#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/core/MyUtil.h"

namespace game {

// What the payment and gift machines share: the body's scale and place, the receipt animation, and
// how they stand with the game table.
class MachineReceipt {
public:
    using Node = engine::scene::Node;

    static constexpr float POS_MACHINE_DOWN = -1080.0f;
    // The body's vertical position is machineScale × MACHINE_POS_FACTOR + MACHINE_POS_OFFSET.
    static constexpr float MACHINE_POS_FACTOR = 185.7143f;
    static constexpr float MACHINE_POS_OFFSET = -480.0f;
    // Seconds in which the waiting messages fade when the receipt prints.
    static constexpr float FADE_SECONDS = 0.4f;
    // The button bar under the receipt: it appears dimmed and a little small while the paper rises,
    // then grows to its size and full colour, and only then takes taps.
    static constexpr float BUTTONS_SHOW_DELAY = 0.8f;
    static constexpr float BUTTONS_SHOW_SECONDS = 0.3f;
    static constexpr float BUTTONS_DIM_ALPHA = 0.4f;
    static constexpr float BUTTONS_DIM_SCALE = 0.9f;
    static constexpr float BUTTONS_LIVE_DELAY = 1.5f;
    static constexpr float BUTTONS_GROW_SECONDS = 0.25f;

    // The scene's machine scale, or without the scene manager the same measure of the screen.
    static float MachineScale();
    // Scales the body to the machine scale and sets its vertical position from it.
    static void PlaceBody(Node& body);
    // The paper's final anchored vertical position for a body of vertical scale s.
    static float PaperTargetY(float s);
    // The receipt animation, its moves owned by `owner` and started together: the body goes down, the
    // paper rises and grows to 0.9 of its size on screen, the button bar shows dimmed and then grows
    // live; `fading` fade out (the waiting messages above the body, which on a tall screen its way down
    // does not take out of sight).
    static void Print(engine::scene::Component& owner, Node* body, Node* paper, Node* buttons,
                      std::initializer_list<Node*> fading);
    // Whether the button bar has grown live (full size and colour).
    static bool AreButtonsLive(const Node* buttons);
    // A tap on a receipt button: false, with the soft refusal sound, while the printed bar is not yet
    // live; true otherwise (also before any print, when only code calls the handlers).
    static bool TakeTap(const Node* buttons);
    // After a screen change, what a fresh start at the new size shows: the body takes the new machine
    // scale and, unless printed, its place from it (also as the end of a move there); a printed paper
    // takes its end place and size for that scale at once (its moves carry no completion call).
    static void Refit(Node* body, Node* paper, bool printed);
    // The table has gone back below step 3 while `screen` is still kept as its step-3 or step-4 screen.
    static bool IsTakenAway(const Node& screen);
    // Hides the table's back button when there is a table.
    static void HideTableBackButton();
    // The text with every name placeholder ("###############") replaced by the name.
    static std::string ReplaceName(std::string text, const std::string& name);
    // An amount as the receipts show it: "$ " and the money format.
    static std::string Money(std::int64_t value);
    // Whether a machine knows the action: a payment, a deposit or a gift.
    static bool IsKnownAction(MyUtil::ActionType type);
};

}  // namespace game
