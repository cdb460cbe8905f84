#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"

namespace game {

// The small card machine that identifies the player whose life is reset. The table configures it
// with a title and a callback; a read colour of a registered player goes to the callback and disarms
// the reader; a colour of nobody re-arms the reader a second later without a word. In colour mode the
// reader is never armed. The machine is drawn as its template places it (neither scaled nor moved).
//
// A read counts only while the machine is the table's step-2 screen on show (or when there is no
// table): a second tap, or a card laid while it slides away, reaches the callback once.
class ScreenResetLifeMachine : public engine::scene::Component {
    MAQ_COMPONENT(ScreenResetLifeMachine)
public:
    using Node = engine::scene::Node;
    using ColorPinType = MyUtil::ColorPinType;
    using PlayerRef = std::shared_ptr<Player>;
    template <class T>
    using Handle = engine::scene::Handle<T>;

    static constexpr float REARM_SECONDS = 1.0f;
    static inline const char* const LOG_READ = "ScreenResetLifeMachine - OnReadCard";

    Handle<CardPosition> cardPosition;
    Handle<Node> buttonHelp;
    Handle<engine::ui::Text> textMessageMachine;
    Handle<Node> playerColorsWithoutCards;
    Handle<Node> playerColorRed;
    Handle<Node> playerColorBlue;
    Handle<Node> playerColorGreen;
    Handle<Node> playerColorPurple;
    Handle<Node> playerColorYellow;
    Handle<Node> playerColorGrey;
    Handle<Node> machineTransform;
    Handle<engine::ui::Text> textMachineTitle;
    float scaleCorrective = 1.0f;
    float posCorrective = 0.0f;
    std::function<void(PlayerRef)> callback;

    static void Describe(engine::scene::ComponentType<ScreenResetLifeMachine>& type);

    // Called right after creation, before the first frame.
    void Configure(const std::string& machineTitle, std::function<void(PlayerRef)> newCallback);
    // The first frame: reader callback, the mode's instruction and controls; the reader armed in card mode.
    void Start() override;

    void OnReadCard(ColorPinType pinColor);
    void DisableUnusedColors();

    void OnClickMachineHelp();
    void OnClickPointRed();
    void OnClickPointGreen();
    void OnClickPointBlue();
    void OnClickPointPurple();
    void OnClickPointYellow();
    void OnClickPointGrey();

private:
    bool IsOnShow() const;
    void RearmLater();

    std::uint64_t armGeneration = 0;
};

}  // namespace game
