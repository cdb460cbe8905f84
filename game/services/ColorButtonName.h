#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/Node.h"

namespace game {

// The name of the player under his colour button on a machine (colour mode): a child "PlayerName" of the
// button, just below its face. A long name shows its first letters.
class ColorButtonName {
public:
    static inline const std::string CHILD_NAME = "PlayerName";
    // Names longer than this show their first MAX_LETTERS - 1 letters and a full stop.
    static constexpr std::size_t MAX_LETTERS = 9;
    static constexpr float FONT_SIZE = 30.0f;
    static constexpr float HEIGHT = 40.0f;
    // The label is this much wider than the face (the gap between two buttons).
    static constexpr float WIDTH_FACTOR = 1.25f;

    // The name as the label shows it: whole up to MAX_LETTERS user-perceived characters, else cut.
    static std::string ShortName(const std::string& name);
    // Shows the name under the button, adding the label the first time.
    static void Show(engine::scene::Node& button, const std::string& name);
};

}  // namespace game
