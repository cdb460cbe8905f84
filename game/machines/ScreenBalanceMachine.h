#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/MyUtil.h"

namespace game {

// The small card machine that identifies the player whose statement the table shows. It prints
// nothing and moves no money: a read colour of a registered player asks the table for that player's
// statement (ManagerGame::CreateBalancePopup) and disarms the reader; a colour of nobody re-arms the
// reader a second later without a word. The table re-arms it when the user steps back to it.
//
// A read counts only while the machine is the table's step-2 screen on show (or when there is no
// table): a second tap, or a card laid while it slides away, asks for nothing.
class ScreenBalanceMachine : public engine::scene::Component {
    MAQ_COMPONENT(ScreenBalanceMachine)
public:
    using Node = engine::scene::Node;
    using ColorPinType = MyUtil::ColorPinType;
    template <class T>
    using Handle = engine::scene::Handle<T>;

    // Seconds before the reader is armed again after a colour of nobody.
    static constexpr float REARM_SECONDS = 1.0f;
    // posCorrective = (1 - scaleCorrective) * POS_FACTOR, in world units (100 layout units each).
    static constexpr float POS_FACTOR = 0.83f * 10.0f;
    static inline const char* const LOG_READ = "PopupBalanceMachine - OnReadCard";

    Handle<CardPosition> cardPosition;
    Handle<Node> buttonHelp;
    Handle<Node> playerColorsWithoutCards;
    Handle<engine::ui::Text> textMessageMachine;
    Handle<Node> playerColorRed;
    Handle<Node> playerColorBlue;
    Handle<Node> playerColorGreen;
    Handle<Node> playerColorPurple;
    Handle<Node> playerColorYellow;
    Handle<Node> playerColorGrey;
    Handle<Node> machineTransform;
    float scaleCorrective = 1.0f;
    float posCorrective = 0.0f;
    // Optional: the instruction bubble and the help button, whose origin is kept MESSAGE_GAP above the
    // scaled machine's top edge (they are not scaled, so the text stays legible on any screen).
    Handle<Node> messageHolder;
    static constexpr float MESSAGE_GAP = 60.0f;

    static void Describe(engine::scene::ComponentType<ScreenBalanceMachine>& type);

    // The first frame: reader callback and arming, the mode's instruction and controls, the machine
    // scaled to the machine scale and lowered by posCorrective.
    void Start() override;
    // A new screen size: scaled and lowered again as a fresh start at that size.
    void OnScreenChanged() override;

    // A colour presented by the reader or by a colour button.
    void OnReadCard(ColorPinType pinColor);
    // Shows exactly the colour buttons of the roster's players.
    void DisableUnusedColors();

    void OnClickMachineHelp();
    void OnClickPointRed();
    void OnClickPointGreen();
    void OnClickPointBlue();
    void OnClickPointPurple();
    void OnClickPointYellow();
    void OnClickPointGrey();

    // The machine scale of the display (the scene manager's, or measured when there is none).
    static float MachineScale();
    // Scales the machine to the machine scale and lowers it by posCorrective, from a place already
    // lowered by `lowered`; the message sits above it.
    void PlaceMachine(float lowered);

private:
    bool IsOnShow() const;
    void RearmLater();

    // Bumped by a successful read, so that an arming still waiting does not reopen the reader.
    std::uint64_t armGeneration = 0;
};

}  // namespace game
