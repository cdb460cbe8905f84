#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "game/core/MyUtil.h"
#include "game/machines/ScreenMachine.h"

namespace game {

// A showcase of the payment machine for looking at it outside a match: it seats a small roster when
// there is none and opens one machine at a time under `holder`, in card or colour mode, for a
// payment, a payment above the balance, a deposit or the receiving half of a transfer.
class MachineGallery : public engine::scene::Component {
    MAQ_COMPONENT(MachineGallery)
public:
    engine::scene::TemplateRef machineTemplate;
    engine::scene::Handle<engine::scene::Node> holder;
    bool withCards = false;
    std::int64_t amount = 1500;
    // The machine last opened, or empty.
    engine::scene::Handle<ScreenMachine> machine;

    static void Describe(engine::scene::ComponentType<MachineGallery>& type);
    void Start() override;

    void OnClickCardMode();
    void OnClickColourMode();
    void OnClickPayment();
    void OnClickRefusal();
    void OnClickDeposit();
    void OnClickTransfer();

private:
    void Open(MyUtil::ActionType action, std::int64_t value, std::shared_ptr<Player> payer);
    void Reopen();

    MyUtil::ActionType lastAction = MyUtil::ActionType::Payment;
    std::int64_t lastAmount = 0;
    std::shared_ptr<Player> lastPayer;
};

}  // namespace game
