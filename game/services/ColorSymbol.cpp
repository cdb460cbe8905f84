/*
 * Draws a shape on a colour swatch so that colours can be told apart without seeing them. Show and
 * Paint attach the component when needed and hand it the colour; Refresh then builds or reuses one
 * child node and sets its size, shape and ink. Visibility follows the stored setting, which Update
 * reads again each frame.
 */
#include "game/services/ColorSymbol.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "game/storage/ManagerStorage.h"

namespace game {

using engine::scene::Color;
using engine::scene::Node;

namespace {

const char* const ERROR_COLOR = "!!! ERRO !!! ColorSymbol - Tipo de cor inexistente";

// WCAG relative luminance of an sRGB colour.
float Luminance(Color c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

void ColorSymbol::Describe(engine::scene::ComponentType<ColorSymbol>& type) {
    type.Field("color", &ColorSymbol::color);
}

std::string ColorSymbol::ArtFor(ColorPinType color) {
    switch (color) {
        case ColorPinType::Red: return "symbol_circle";
        case ColorPinType::Green: return "symbol_square";
        case ColorPinType::Blue: return "symbol_triangle";
        case ColorPinType::Purple: return "symbol_diamond";
        case ColorPinType::Yellow: return "symbol_star";
        case ColorPinType::Grey: return "symbol_cross";
        default: throw std::runtime_error(ERROR_COLOR);
    }
}

Color ColorSymbol::InkFor(ColorPinType color) {
    ArtFor(color);  // the same check of the value
    float l = Luminance(MyUtil::GetColorByEnum(color));
    float onWhite = 1.05f / (l + 0.05f);
    float onBlack = (l + 0.05f) / 0.05f;
    return onBlack > onWhite ? Color{0.0f, 0.0f, 0.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
}

bool ColorSymbol::Enabled() {
    return engine::platform::Settings::Default().GetInt(ManagerStorage::KEY_COLOR_SYMBOLS,
                                                        ManagerStorage::DEFAULT_COLOR_SYMBOLS) != 0;
}

void ColorSymbol::Show(Node& swatch, ColorPinType color) {
    ColorSymbol* symbol = swatch.GetComponent<ColorSymbol>();
    if (!symbol) symbol = &swatch.AddComponent<ColorSymbol>();
    symbol->SetColor(color);
}

void ColorSymbol::Paint(engine::ui::Image* swatch, const Player& player) {
    if (!swatch) return;
    swatch->color = player.pinColor;
    Show(swatch->GetNode(), player.pinColorEnum);
}

void ColorSymbol::Awake() { Refresh(); }

// Lets a change of the setting reach swatches already on screen. The component sits on the swatch
// and not on the child, so hiding the symbol does not stop these updates.
void ColorSymbol::Update() {
    if (Node* node = symbol.Get()) {
        bool shown = Enabled();
        if (node->ActiveSelf() != shown) node->SetActive(shown);
    }
}

void ColorSymbol::SetColor(ColorPinType newColor) {
    color = newColor;
    Refresh();
}

void ColorSymbol::Refresh() {
    Node& swatch = GetNode();
    Node* node = symbol.Get();
    // The lookup by name finds a child that exists before the handle is set, which prevents a
    // second symbol on the same swatch.
    if (!node) node = swatch.Find(CHILD_NAME);
    if (!node) {
        auto child = std::make_unique<Node>(CHILD_NAME);
        node = &swatch.AddChild(std::move(child));
        // The symbol must not take touches meant for the swatch beneath it.
        node->AddComponent<engine::ui::Image>().raycastTarget = false;
    }
    symbol = node;
    // The shorter side sets the size, so the symbol stays square on an oblong swatch.
    float side = std::min(swatch.size.x, swatch.size.y);
    node->size = {side * SIZE_FRACTION, side * SIZE_FRACTION};
    node->position = {0.0f, swatch.size.y * CIRCLE_RISE, 0.0f};
    if (auto* image = node->GetComponent<engine::ui::Image>()) {
        image->SetSprite(ArtFor(color));
        image->color = InkFor(color);
    }
    node->SetActive(Enabled());
}

}  // namespace game
