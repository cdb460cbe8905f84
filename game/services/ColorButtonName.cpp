/*
 * Puts a shortened player name under a colour button, creating the label on the first call and
 * reusing it later.
 */
#include "game/services/ColorButtonName.h"

#include <memory>

#include "engine/ui/Graphemes.h"
#include "engine/ui/Text.h"

namespace game {

using engine::scene::Node;

std::string ColorButtonName::ShortName(const std::string& name) {
    if (engine::ui::Graphemes::Count(name) <= MAX_LETTERS) return name;
    std::size_t end = 0;
    // Counts graphemes, not bytes, so an accented letter is never split. With a limit of 9,
    // "Fernandinho" (11) keeps 8 letters and becomes "Fernandi.".
    for (std::size_t i = 0; i + 1 < MAX_LETTERS; ++i) end += engine::ui::Graphemes::NextLength(name, end);
    return name.substr(0, end) + ".";
}

void ColorButtonName::Show(Node& button, const std::string& name) {
    Node* label = button.Find(CHILD_NAME);
    if (!label) {
        label = &button.AddChild(std::make_unique<Node>(CHILD_NAME));
        auto& text = label->AddComponent<engine::ui::Text>();
        text.fontSize = FONT_SIZE;
        text.bold = true;
        text.autoShrink = true;
        text.color = {1.0f, 0.953f, 0.839f, 1.0f};
    }
    // Recomputed at each call, so the label follows a resized button.
    label->size = {button.size.x * WIDTH_FACTOR, HEIGHT};
    label->position = {0.0f, -(button.size.y + HEIGHT) * 0.5f, 0.0f};
    if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetText(ShortName(name));
}

}  // namespace game
