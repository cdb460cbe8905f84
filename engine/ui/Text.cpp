/*
 * Draws a block of text aligned in its node, optionally wrapped, shrunk to fit, cut with an
 * ellipsis or followed by a caret. Draw rounds the font size to pixels, lets FittingPixelSize
 * lower it, then asks the text cache for the block in its current and its rest style, under the
 * name Picture builds. FittingPixelSize remembers its last search and leaves the shortened text in
 * `shrinkCut`, so Draw reads that member only after calling it. Sizes are measured in pixels and
 * divided by the context's scale to place the block in layout units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/TextCache.h"

namespace engine::ui {

namespace {

// Both helpers rely on the alignments being numbered row by row, three to a row: 5 is column 2 and
// row 1, right and middle.
int Column(TextAlignment alignment) { return static_cast<int>(alignment) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAlignment alignment) { return static_cast<int>(alignment) / 3; }     // 0 top, 1 middle, 2 bottom

// The lowest share of the asked size that shrinking may reach, whatever `minShrink` says.
constexpr float MIN_SHRINK = 0.05f;

// Colour is not part of the style; it is applied when the block is drawn. A `wrapWidth` of 0
// stands for text that is not wrapped.
render::TextStyle Style(const Text& text, int pixelSize, int wrapWidth) {
    render::TextStyle style;
    style.face = text.font == TextFont::Display ? render::FontFace::Display : render::FontFace::Body;
    style.bold = text.bold;
    style.pixelSize = pixelSize;
    style.wrapWidth = wrapWidth;
    static const render::TextAlign aligns[] = {render::TextAlign::Left, render::TextAlign::Center,
                                               render::TextAlign::Right};
    style.align = aligns[Column(text.alignment)];
    return style;
}

}  // namespace

void Text::Describe(scene::ComponentType<Text>& type) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("font", &Text::font)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("autoShrink", &Text::autoShrink)
        .Field("minShrink", &Text::minShrink)
        .Field("raycastTarget", &Text::raycastTarget);
}

// The largest pixel size, down to minShrink of the asked one, whose block fits a box of pixels; the text
// cut to fit at the smallest size when none does.
int Text::FittingPixelSize(render::DrawContext& context, int pixelSize, int wrapWidth, render::PixelSize box) {
    // No size can fit a box without area, so the asked one stands.
    if (box.width <= 0 || box.height <= 0) return pixelSize;
    // The text comes last, so a "|" inside it cannot be mistaken for a separator. The caret
    // belongs in the key because it decides whether the text is cut.
    std::string key = std::to_string(pixelSize) + "|" + std::to_string(wrapWidth) + "|" + std::to_string(box.width) +
                      "x" + std::to_string(box.height) + "|" + std::to_string(static_cast<int>(font)) +
                      (bold ? "b" : "") + (showCaret ? "c" : "") + std::to_string(minShrink) + "|" + text;
    // Only the latest search is remembered; `shrinkCut` still holds the cut that belongs to it.
    if (key == shrinkKey) return shrinkSize;
    auto fits = [&](int size) {
        render::TextMetrics m = context.Texts().Measure(text, Style(*this, size, wrapWidth));
        return m.width <= box.width && m.height <= box.height;
    };
    const float share = std::isfinite(minShrink) ? std::clamp(minShrink, MIN_SHRINK, 1.0f) : 0.25f;
    // At least one pixel: 40 at a share of 0.25 may shrink to 10, while 3 would truncate to 0 and
    // stays at 1. Callers pass a `pixelSize` of 1 or more, which the clamp needs.
    const int floor = std::clamp(static_cast<int>(static_cast<float>(pixelSize) * share), 1, pixelSize);
    int low = floor, high = pixelSize, best = low;
    bool fitting = false;
    // Text that fits as asked costs a single measurement.
    if (fits(high)) {
        best = high;
        fitting = true;
    } else {
        --high;
        // Bisects on the assumption that a smaller size fits whenever a larger one does. Between
        // 10 and 39 with 30 the largest that fits, it tries 24, 32, 28, 30 and 31. When nothing
        // fits, `best` stays at the floor.
        while (low <= high) {
            int middle = (low + high) / 2;
            if (fits(middle)) {
                best = middle;
                fitting = true;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    shrinkKey = std::move(key);
    shrinkSize = best;
    // An empty cut tells Draw to show the text itself. With a caret the text stays whole even if
    // it overflows.
    shrinkCut = fitting || showCaret ? std::string() : CutToFit(context, best, wrapWidth, box);
    return best;
}

std::string Text::CutToFit(render::DrawContext& context, int pixelSize, int wrapWidth, render::PixelSize box) const {
    static const std::string ELLIPSIS = "\u2026";
    const render::TextStyle style = Style(*this, pixelSize, wrapWidth);
    // The character starts (UTF-8 lead bytes) after which the text may be cut.
    std::vector<std::size_t> cuts;
    // Continuation bytes have the form 10xxxxxx and are skipped, so a cut never splits a code
    // point. Offset 0 and the end are not candidates: the bare ellipsis is the fallback, and the
    // full text has already failed to fit.
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) cuts.push_back(i);
    auto fits = [&](std::size_t count) {
        render::TextMetrics m = context.Texts().Measure(text.substr(0, count) + ELLIPSIS, style);
        return m.width <= box.width && m.height <= box.height;
    };
    // The most characters that fit, found among the cut points (a longer start never fits better).
    std::size_t low = 0, high = cuts.size(), best = 0;
    while (low < high) {
        // Rounds up so that `low = middle` makes progress: with low 2 and high 3, rounding down
        // would try 2 forever. The counts are one-based, hence `middle - 1` as the index.
        std::size_t middle = (low + high + 1) / 2;
        if (fits(cuts[middle - 1])) {
            best = middle;
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // When no cut fits, the ellipsis is returned even if it is too large itself, so the result is
    // never empty.
    return best == 0 ? ELLIPSIS : text.substr(0, cuts[best - 1]) + ELLIPSIS;
}

// The text whatever its pixel size: what a scale animation keeps.
const std::string& Text::Picture(const std::string& shown) {
    const scene::Vector2 size = GetNode().size;
    PictureInputs now{font, alignment, bold, wrap, autoShrink, minShrink, fontSize, size.x, size.y};
    // Rebuilds the string only when a look, the node's size or the shown text changes. The
    // reference returned is to the member, so a later call may change what it refers to.
    if (picture.empty() || !(now == pictureInputs) || pictureText != shown) {
        picture = std::to_string(static_cast<int>(font)) + (bold ? "b" : "r") +
                  std::to_string(static_cast<int>(alignment)) + (wrap ? "w" : "") + (autoShrink ? "s" : "") +
                  std::to_string(minShrink) + std::to_string(fontSize) + "|" + std::to_string(size.x) + "x" +
                  std::to_string(size.y) + "|" + shown;
        pictureInputs = now;
        pictureText = shown;
    }
    return picture;
}

void Text::Draw(render::DrawContext& context) {
    // The horizontal scale is a divisor further down, so zero must not get past here.
    if ((text.empty() && !showCaret) || fontSize <= 0.0f || context.ScaleX() <= 0.0f) return;
    const float emPixels = fontSize * context.ScaleY();
    int pixelSize = static_cast<int>(std::lround(emPixels));
    if (pixelSize < 1) return;
    scene::Vector2 size = context.node.size;
    static const float sides[] = {-1.0f, 0.0f, 1.0f};
    if (text.empty()) {
        // The factors -1, 0 and 1 pick an edge or the middle; y points up, so the row's factor is
        // negated. The zero extent tells DrawCaret that there is no text to follow.
        scene::Vector2 edge{sides[Column(alignment)] * size.x * 0.5f, -sides[Row(alignment)] * size.y * 0.5f};
        DrawCaret(context, pixelSize, edge, {0.0f, 0.0f});
        return;
    }
    int wrapWidth = wrap && size.x > 0.0f ? context.PixelSizeOf(size).width : 0;
    // Here 0 would mean unwrapped text, so a wrapping text without width draws nothing instead.
    if (wrap && wrapWidth <= 0) return;
    float drawnEm = emPixels;
    int restFit = 0;  // an animated shrunk text's size at rest
    const std::string* shown = &text;
    if (autoShrink) {
        int fitting = 0;
        const float toRest = context.RestRatioY();
        // `toRest` turns current pixels into rest pixels. At half scale it is 2: 30 asked pixels
        // are searched as 60, and a rest fit of 40 is drawn at 20. A scale close to zero takes the
        // direct search instead.
        if (std::fabs(context.scale.y) > 1e-4f && std::fabs(toRest - 1.0f) > 1e-4f) {
            // While a scale animates, the fit found once at the rest scale, scaled: no search every frame.
            const render::PixelSize restBox = context.RestPixelSizeOf(size);
            // An unwrapped text must keep 0; the lower bound of 1 would switch wrapping on.
            const int restWrap = wrapWidth > 0 ? std::max(1, restBox.width) : 0;
            const int restPixels = std::max(1, static_cast<int>(std::lround(emPixels * toRest)));
            restFit = FittingPixelSize(context, restPixels, restWrap, restBox);
            fitting = std::clamp(static_cast<int>(std::lround(static_cast<float>(restFit) / toRest)), 1, pixelSize);
        } else {
            fitting = FittingPixelSize(context, pixelSize, wrapWidth, context.PixelSizeOf(size));
        }
        // Applies the shrink to the unrounded size, before `pixelSize` is overwritten: 30.4 asked,
        // rounded to 30 and fitted at 20, becomes about 20.27. The rest size below is then rounded
        // from that.
        drawnEm *= static_cast<float>(fitting) / static_cast<float>(pixelSize);
        pixelSize = fitting;
        if (!shrinkCut.empty()) shown = &shrinkCut;
    }
    const render::TextStyle style = Style(*this, pixelSize, wrapWidth);
    // The style with the scales from the roots down where they rest (DrawContext::restScale).
    render::TextStyle rest = style;
    if (std::fabs(context.scale.y) > 1e-4f) {
        // The size found at rest is used as it is; deriving it again from the rounded current size
        // could miss it by a pixel.
        rest.pixelSize = restFit > 0 ? restFit
                                     : std::max(1, static_cast<int>(std::lround(drawnEm * context.RestRatioY())));
        if (wrap) rest.wrapWidth = std::max(1, context.RestPixelSizeOf(size).width);
    }
    render::TextRaster raster = context.Texts().Get(Picture(*shown), *shown, style, rest, &context.node,
                                                    context.heading);
    const render::TextBlock& block = *raster.block;
    if (!block.texture) return;
    const float stretch = raster.scale;
    // The block may have been made at another size, so its pixels are stretched to the drawn size
    // first and then converted to layout units.
    scene::Vector2 extent{static_cast<float>(block.metrics.width) * stretch / context.ScaleX(),
                          static_cast<float>(block.metrics.height) * stretch / context.ScaleY()};
    // Distributes the free space by alignment: a block 80 wide in a node of 200, aligned left,
    // gets centre -60 and spans -100 to -20.
    scene::Vector2 centre{sides[Column(alignment)] * (size.x - extent.x) * 0.5f,
                          -sides[Row(alignment)] * (size.y - extent.y) * 0.5f};
    // Comes before the block's own visibility test, as the caret tests its own place and may be on
    // screen when the block is not.
    if (showCaret) DrawCaret(context, pixelSize, centre, extent);
    if (!context.IsOnScreen(centre, extent)) return;
    render::Raster drawn{block.texture.get(), block.texture->Width(), block.texture->Height()};
    if (stretch != 1.0f) {
        // Whole pixels, and at least one, so a strongly reduced block keeps a size.
        drawn.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(drawn.width) * stretch)));
        drawn.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(drawn.height) * stretch)));
    }
    context.DrawRaster(drawn, centre, color);
}

// The bar is a "|" in the text's own face and size, unwrapped. It is centred on the block's height
// with its left side at the block's right edge: centre -60, extent 80 and a bar of 4 put it at
// -18.
void Text::DrawCaret(render::DrawContext& context, int pixelSize, scene::Vector2 centre, scene::Vector2 extent) {
    const render::TextBlock& bar = context.Texts().Get("|", Style(*this, pixelSize, 0));
    if (!bar.texture) return;
    float barWidth = static_cast<float>(bar.metrics.width) / context.ScaleX();
    float barHeight = static_cast<float>(bar.metrics.height) / context.ScaleY();
    scene::Vector2 at{centre.x + extent.x * 0.5f + barWidth * 0.5f, centre.y};
    if (extent.x <= 0.0f) {  // an empty field: the bar starts at the aligned edge
        int column = Column(alignment);
        // Half a bar inwards for left and right, so the bar stays within the node's edge; centred
        // text needs no shift.
        at.x = centre.x + (column == 0 ? barWidth * 0.5f : column == 2 ? -barWidth * 0.5f : 0.0f);
    }
    if (!context.IsOnScreen(at, {barWidth, barHeight})) return;
    context.DrawTexture(*bar.texture, at, color);
}

}  // namespace engine::ui
