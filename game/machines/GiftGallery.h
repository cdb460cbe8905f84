#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "game/machines/ScreenMachineGift.h"

namespace game {

// A showcase of the gift machine for looking at it outside a match: it seats six players when there
// is no roster and opens one gift machine at a time under `holder`, in card or colour mode, for a gift
// of 1000 or 2000 from each of the others. Done or Cancel opens a fresh machine; no money moves.
class GiftGallery : public engine::scene::Component {
    MAQ_COMPONENT(GiftGallery)
public:
    engine::scene::TemplateRef machineTemplate;
    engine::scene::Handle<engine::scene::Node> holder;
    bool withCards = false;
    // The gift each giver pays.
    std::int64_t gift = 1000;
    // The machine last opened, or empty.
    engine::scene::Handle<ScreenMachineGift> machine;

    static void Describe(engine::scene::ComponentType<GiftGallery>& type);
    void Start() override;

    void OnClickCardMode();
    void OnClickColourMode();
    void OnClickGift1000();
    void OnClickGift2000();

private:
    void Open();
};

}  // namespace game
