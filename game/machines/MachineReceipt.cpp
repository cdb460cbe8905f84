/*
 * Holds the layout sums, the receipt animation and the table checks as static functions without
 * state of their own; what they need is read from the nodes, the scene manager or the table.
 * PlaceBody sets the waiting pose, Print starts the moves away from it, and Refit puts either pose
 * right after the screen changes. TakeTap judges the button bar by the scale and alpha that Print
 * animates.
 */
#include "game/machines/MachineReceipt.h"

#include "engine/anim/TweenService.h"
#include "engine/platform/ScreenMetrics.h"
#include "game/core/MyUtil.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"
#include "game/table/ManagerGame.h"

namespace game {

float MachineReceipt::MachineScale() {
    if (ManagerScene::Instance) return ManagerScene::Instance->machineScale;
    auto& screen = engine::platform::ScreenMetrics::Main();
    return ManagerScene::Measure(static_cast<float>(screen.PixelWidth()), static_cast<float>(screen.PixelHeight()),
                                 screen.Dpi())
        .machineScale;
}

void MachineReceipt::PlaceBody(Node& body) {
    const float m = MachineScale();
    body.scale = {m, m, m};
    // At a scale of 1 this gives 185.7143 - 480 = -294.2857.
    body.position.y = m * MACHINE_POS_FACTOR + MACHINE_POS_OFFSET;
}

// The scale is a divisor and must not be zero. A smaller body needs a higher target: 362.624 at a
// scale of 1, about 494.14 at 0.9.
float MachineReceipt::PaperTargetY(float s) { return 1080.0f / s - 821.0402f + 103.6642f / s; }

void MachineReceipt::Print(engine::scene::Component& owner, Node* body, Node* paper, Node* buttons,
                           std::initializer_list<Node*> fading) {
    auto& tweens = engine::anim::TweenService::Main();
    const float m = body ? body->scale.y : MachineScale();
    if (body) tweens.MoveY(owner, *body, POS_MACHINE_DOWN, 1.0f);
    if (paper) {
        tweens.MoveY(owner, *paper, PaperTargetY(m), 1.5f);
        // Dividing by the body's scale cancels it out: at 0.75 the paper grows to 1.2, and 1.2 ×
        // 0.75 is 0.9 on screen.
        tweens.Scale(owner, *paper, 0.9f / m, 1.0f, {.delay = 0.8f});
    }
    if (buttons) {
        buttons->scale = {BUTTONS_DIM_SCALE, BUTTONS_DIM_SCALE, BUTTONS_DIM_SCALE};
        buttons->tint.a = 0.0f;
        // The two alpha moves must not overlap on the same node: this one runs from 0.8 to 1.1
        // seconds, the next from 1.5 to 1.75. Keep the show delay plus its duration below the live
        // delay.
        tweens.Alpha(owner, *buttons, BUTTONS_DIM_ALPHA, BUTTONS_SHOW_SECONDS, {.delay = BUTTONS_SHOW_DELAY});
        tweens.Alpha(owner, *buttons, 1.0f, BUTTONS_GROW_SECONDS, {.delay = BUTTONS_LIVE_DELAY});
        tweens.Scale(owner, *buttons, 1.0f, BUTTONS_GROW_SECONDS, {.delay = BUTTONS_LIVE_DELAY});
    }
    for (Node* node : fading)
        if (node) tweens.Alpha(owner, *node, 0.0f, FADE_SECONDS);
}

bool MachineReceipt::AreButtonsLive(const Node* buttons) {
    return buttons && buttons->scale.x >= 1.0f && buttons->scale.y >= 1.0f && buttons->tint.a >= 1.0f;
}

bool MachineReceipt::TakeTap(const Node* buttons) {
    // Before the print the bar has no size: only code reaches the handlers then.
    if (!buttons || buttons->scale.x <= 0.0f || AreButtonsLive(buttons)) return true;
    // Reached from the moment Print sets the bar to 0.9, even while it is still invisible, until
    // it is full size and opaque.
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Refuse);
    return false;
}

void MachineReceipt::Refit(Node* body, Node* paper, bool printed) {
    if (!body) return;
    const float m = MachineScale();
    body->scale = {m, m, m};
    if (printed) {
        // The body's way down ends at the same place whatever the scale.
        if (paper) {
            // Moves still running would carry the paper on to the place and size worked out for
            // the old scale.
            engine::anim::TweenService::Main().CancelAll(*paper);
            paper->position.y = PaperTargetY(m);
            const float s = 0.9f / m;
            paper->scale = {s, s, s};
        }
        return;
    }
    body->position.y = m * MACHINE_POS_FACTOR + MACHINE_POS_OFFSET;
}

bool MachineReceipt::IsTakenAway(const Node& screen) {
    ManagerGame* table = ManagerGame::Instance;
    if (!table || table->step >= 3) return false;
    return table->popupStep3.Get() == &screen || table->popupStep4.Get() == &screen;
}

void MachineReceipt::HideTableBackButton() {
    if (ManagerGame* table = ManagerGame::Instance)
        if (Node* back = table->buttonBack.Get()) back->SetActive(false);
}

std::string MachineReceipt::ReplaceName(std::string text, const std::string& name) {
    static const std::string PLACEHOLDER = "###############";
    // The search goes on behind the inserted name, so a name that itself contains the placeholder
    // is not replaced again and the loop ends: with "Ana" put in at 5, it resumes at 8.
    for (auto at = text.find(PLACEHOLDER); at != std::string::npos; at = text.find(PLACEHOLDER, at + name.size()))
        text.replace(at, PLACEHOLDER.size(), name);
    return text;
}

std::string MachineReceipt::Money(std::int64_t value) { return "$ " + MyUtil::FormatTextMoney(value); }

bool MachineReceipt::IsKnownAction(MyUtil::ActionType type) {
    return type == MyUtil::ActionType::Payment || type == MyUtil::ActionType::Deposit ||
           type == MyUtil::ActionType::Gift;
}

}  // namespace game
