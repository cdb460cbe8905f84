#pragma once

#include <cstdint>
#include <string>

namespace game {

// The saved snapshot of one Player; colours as colour text (see ColorText).
struct PlayerModel {
    std::int32_t id = 0;
    std::string name;
    std::int64_t money = 0;
    std::string pinColor;
    std::string pinColorDisable;
    std::int32_t pinColorEnum = 0;

    friend bool operator==(const PlayerModel&, const PlayerModel&) = default;
};

}  // namespace game
