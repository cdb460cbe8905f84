#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/scene/Color.h"
#include "game/core/MyUtil.h"

namespace game {

// One player of the match. The roster owns its players; ledger records share them.
class Player {
public:
    Player(std::int32_t id, std::string name, std::int64_t money, engine::scene::Color pinColor,
           engine::scene::Color pinColorDisable, MyUtil::ColorPinType pinColorEnum)
        : id(id),
          name(std::move(name)),
          money(money),
          pinColor(pinColor),
          pinColorDisable(pinColorDisable),
          pinColorEnum(pinColorEnum) {}

    std::int32_t id;
    std::string name;
    std::int64_t money;
    engine::scene::Color pinColor;
    engine::scene::Color pinColorDisable;
    MyUtil::ColorPinType pinColorEnum;
};

}  // namespace game
