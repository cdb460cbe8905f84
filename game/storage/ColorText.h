#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Color.h"

namespace game {

// A colour as saved: red, green, blue and alpha joined by "#", each in the shortest decimal text
// that reads back as the same float, with the pt-BR decimal comma ("0,8863#0,3412#0,2588#1").
class ColorText {
public:
    static std::string Format(engine::scene::Color color);
    // Reads the first four parts; a comma or a dot is the decimal separator. None if malformed.
    static std::optional<engine::scene::Color> Parse(std::string_view text);
};

}  // namespace game
