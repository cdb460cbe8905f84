#pragma once

#include <string>

#include "engine/scene/Color.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Drawable.h"

namespace engine::render {
struct PixelSize;
}

namespace engine::ui {

// Where the text block sits in the node's rectangle; lines align within the block the same way.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// "body" is Roboto, "display" the rounded title face (Comfortaa).
enum class TextFont { Body, Display };

// A text label. `fontSize` is the em size in layout units; the text is rasterised at the exact pixel
// size it is drawn at (while that size changes, as RasterReuse has it). "<b>" and "</b>" mark bold runs and "\n" breaks the line; with `wrap` lines
// also break at spaces to fit the node's width; with `autoShrink` the size shrinks (down to `minShrink`,
// a quarter unless told) until the block fits the node's rectangle, and a text that does not fit even then is cut and ends
// in "…" (not while a caret shows: a field being typed in keeps its whole text). `color` multiplies the
// node tints. Texts do not catch the pointer unless `raycastTarget` is set, so a label never hides its
// button.
class Text : public Drawable {
    MAQ_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 36.0f;
    scene::Color color;
    TextFont font = TextFont::Body;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool wrap = false;
    bool autoShrink = false;
    // The smallest share of the size that autoShrink goes down to before it cuts (0.05 to 1).
    float minShrink = 0.25f;

    // A text cursor drawn after the end of the text (the text field sets it while focused).
    bool showCaret = false;

    Text() { raycastTarget = false; }

    static void Describe(scene::ComponentType<Text>& type);

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    void Draw(render::DrawContext& context) override;

private:
    // The caret: a bar as tall as the font, just after the block's right edge (at the aligned side when empty).
    void DrawCaret(render::DrawContext& context, int pixelSize, scene::Vector2 centre, scene::Vector2 extent);
    int FittingPixelSize(render::DrawContext& context, int pixelSize, int wrapWidth, render::PixelSize box);
    // The longest start of the text that fits the box at that size with "…" after it.
    std::string CutToFit(render::DrawContext& context, int pixelSize, int wrapWidth, render::PixelSize box) const;
    const std::string& Picture(const std::string& shown);

    struct PictureInputs {
        TextFont font;
        TextAlignment alignment;
        bool bold, wrap, autoShrink;
        float minShrink, fontSize, width, height;
        friend bool operator==(const PictureInputs&, const PictureInputs&) = default;
    };
    PictureInputs pictureInputs{};
    std::string pictureText;
    std::string picture;  // for pictureInputs and pictureText

    std::string shrinkKey;  // the inputs of the last size search and its result
    int shrinkSize = 0;
    std::string shrinkCut;  // the text cut to fit at shrinkSize; empty when the whole text fits
};

}  // namespace engine::ui

namespace engine::scene {
template <>
struct EnumNames<ui::TextAlignment> {
    static constexpr const char* const NAMES[] = {"topLeft", "top",        "topRight", "left",       "center",
                                                  "right",   "bottomLeft", "bottom",   "bottomRight"};
    static constexpr const char* const* names = NAMES;
    static constexpr int count = 9;
};
template <>
struct EnumNames<ui::TextFont> {
    static constexpr const char* const NAMES[] = {"body", "display"};
    static constexpr const char* const* names = NAMES;
    static constexpr int count = 2;
};
}  // namespace engine::scene
