/*
 * Renders Text components into a frame and judges them by their ink: the bounds and mass of the
 * lit pixels, not a stored picture. Most tests draw a text through InkOf, which clears the view,
 * adds one label, applies a setup and renders, then compare the result with that of a variant or
 * with the node's rectangle. Others read the frame's pixels, the glyph tables of the fonts or the
 * miss counter of the text cache.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>

#include "DrawableTestFrame.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Text.h"

using namespace engine;
using ui::Text;
using ui::TextAlignment;

namespace {

// googletest builds a new fixture for each test, so view starts fresh every time. Within a test it
// is shared: AddText only adds to it, and a test that wants one text alone must call Clear first.
class TextTest : public ::testing::Test {
protected:
    Text& AddText(const std::string& content, scene::Vector2 size, float fontSize = 40.0f) {
        auto& text = view.Add("Label", {0, 0, 0}, size).AddComponent<Text>();
        text.SetText(content);
        text.fontSize = fontSize;
        return text;
    }
    // Ink of one text alone on the screen.
    DrawableTestFrame::Ink InkOf(const std::string& content, scene::Vector2 size, void (*setup)(Text&) = nullptr) {
        view.Clear();
        auto& text = AddText(content, size);
        // The setup has to run before Render to show in the ink. It is a plain function pointer,
        // so a lambda passed here cannot capture; values have to be written inside it.
        if (setup) setup(text);
        view.Render();
        return view.InkBounds();
    }
    DrawableTestFrame view;
};

TEST_F(TextTest, AlignsTheBlockInTheNodesRectangle) {
    // The node spans x 60..660 and y 540..740 (pixels, one per unit).
    struct Case {
        TextAlignment alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {
        {TextAlignment::TopLeft, 0, 0},    {TextAlignment::Top, 1, 0},    {TextAlignment::TopRight, 2, 0},
        {TextAlignment::Left, 0, 1},       {TextAlignment::Center, 1, 1}, {TextAlignment::Right, 2, 1},
        {TextAlignment::BottomLeft, 0, 2}, {TextAlignment::Bottom, 1, 2}, {TextAlignment::BottomRight, 2, 2},
    };
    for (const Case& c : cases) {
        view.Clear();
        AddText("Banco", {600, 200}).alignment = c.alignment;
        view.Render();
        auto ink = view.InkBounds();
        ASSERT_TRUE(ink.Any());
        SCOPED_TRACE(static_cast<int>(c.alignment));
        // Distances of the ink from the side it aligns to: side bearings, ascent above the capitals, descent.
        const int horizontal[] = {ink.minX - 60, (ink.minX + ink.maxX) / 2 - 360, 660 - ink.maxX};
        const int vertical[] = {ink.minY - 540, (ink.minY + ink.maxY) / 2 - 640, 740 - ink.maxY};
        // Indexed by column and row like the distances above. BottomLeft is {0, 2}: ink.minX - 60
        // should be near 3 and 740 - ink.maxY near 10. Centred text should be off by 0.
        const int expectedHorizontal[] = {3, 0, 2}, expectedVertical[] = {9, 0, 10};
        EXPECT_NEAR(horizontal[c.column], expectedHorizontal[c.column], 3);
        EXPECT_NEAR(vertical[c.row], expectedVertical[c.row], 4);
    }
}

TEST_F(TextTest, LinesAlignWithinAMultiLineBlock) {
    for (TextAlignment alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        view.Clear();
        AddText("Pagar ao banco\nUm", {600, 300}).alignment = alignment;
        view.Render();
        auto block = view.InkBounds();
        // The second line alone: the lower part of the block.
        DrawableTestFrame::Ink second;
        // Starts 8 rows below the middle of the block to stay clear of the first line, whose g
        // hangs below its baseline. The cut relies on there being exactly two lines.
        for (int y = (block.minY + block.maxY) / 2 + 8; y <= block.maxY; ++y)
            for (int x = 0; x < view.frame.width; ++x)
                if ((view.frame.At(x, y) & 0xFF) > 96) {
                    second.minX = std::min(second.minX, x);
                    second.maxX = std::max(second.maxX, x);
                }
        ASSERT_TRUE(second.Any());
        SCOPED_TRACE(static_cast<int>(alignment));
        // The centre entry compares sums of both edges, which is twice the distance between the
        // centres, so the tolerance of 4 below allows 2 pixels there.
        const int offsets[] = {second.minX - block.minX, (second.minX + second.maxX) - (block.minX + block.maxX),
                               second.maxX - block.maxX};
        // Picks the entry by distance from Left, which requires Left, Center and Right to follow
        // one another in the enum.
        EXPECT_NEAR(offsets[static_cast<int>(alignment) - static_cast<int>(TextAlignment::Left)], 0, 4);
    }
}

TEST_F(TextTest, BreaksLinesAtNewlinesAndWhenWrapping) {
    const std::string sentence = "O jogador paga ao banco o valor que aparece na tela";
    auto oneLine = InkOf(sentence, {300, 600}, nullptr);
    auto wrapped = InkOf(sentence, {300, 600}, [](Text& t) { t.wrap = true; });
    auto twoLines = InkOf("Banco\nBanco", {300, 600}, nullptr);
    auto single = InkOf("Banco", {300, 600}, nullptr);
    EXPECT_GT(oneLine.Width(), 300) << "without wrap the line runs past the node";
    EXPECT_LE(wrapped.Width(), 300);
    // A node 300 wide in the middle of 720 spans 210 to 510, so the wrapped text must not start
    // left of 210.
    EXPECT_GE(wrapped.minX, 210);
    EXPECT_GT(wrapped.Height(), 3 * single.Height()) << "wrapping yields several lines";
    EXPECT_GT(twoLines.Height(), 2 * single.Height());
    // Both lines hold the same word, so a break that left a stray glyph or space in a line would
    // change the width.
    EXPECT_EQ(twoLines.Width(), single.Width());

    // A word longer than the line breaks between letters instead of overflowing.
    auto longWord = InkOf("Paralelepipedoparalelepipedo", {200, 600}, [](Text& t) { t.wrap = true; });
    // There is no space to break at, so only a break inside the word can keep it within 200.
    EXPECT_LE(longWord.Width(), 200);
    EXPECT_GT(longWord.Height(), single.Height());
}

TEST_F(TextTest, BoldMarksAndTheBoldFieldUseTheBoldFace) {
    auto regular = InkOf("Saldo atual", {700, 200});
    auto marked = InkOf("<b>Saldo atual</b>", {700, 200});
    auto field = InkOf("Saldo atual", {700, 200}, [](Text& t) { t.bold = true; });
    auto partly = InkOf("Saldo <b>atual</b>", {700, 200});
    EXPECT_GT(marked.Width(), regular.Width());
    // The mark and the field must end in the same face, and the tags themselves must not be drawn:
    // either slip would change the width.
    EXPECT_EQ(field.Width(), marked.Width());
    // Half bold must lie between the two, at least about 5% from each: with a regular mass of 2000
    // it has to exceed 2100. A mark applied to the whole text or to none of it fails one of the
    // two checks.
    EXPECT_GT(partly.mass, regular.mass * 21 / 20) << "bolder strokes carry more ink";
    EXPECT_LT(partly.mass, marked.mass * 20 / 21);
    auto display = InkOf("Saldo atual", {700, 200}, [](Text& t) { t.font = ui::TextFont::Display; });
    EXPECT_NE(display.Width(), regular.Width()) << "the display face is another typeface";
}

TEST_F(TextTest, PortugueseLettersHaveTheirGlyphs) {
    // Every face provides the accented letters and signs the texts use.
    const char32_t letters[] = {U'ç', U'ã', U'õ', U'á', U'é', U'í', U'ó', U'ú', U'â', U'ê',
                                U'ô', U'à', U'Ç', U'Ã', U'Ó', U'É', U'$', U'!', U'?', U'%'};
    render::FontLibrary& fonts = view.renderer->Texts().Fonts();
    for (auto face : {render::FontFace::Body, render::FontFace::Display})
        for (bool bold : {false, true})
            for (char32_t letter : letters)
                EXPECT_TRUE(TTF_GlyphIsProvided32(&fonts.Get(face, bold, 40), letter))
                    << render::FontLibrary::FileName(face, bold) << " lacks U+" << std::hex << static_cast<int>(letter);

    // The accents are drawn: above the capital, below the c.
    auto plainO = InkOf("O", {200, 200});
    auto acuteO = InkOf("Ó", {200, 200});
    auto plainC = InkOf("c", {200, 200});
    auto cedilla = InkOf("ç", {200, 200});
    // Rows count downwards: an accent above the O gives a smaller minY, a cedilla below the c a
    // larger maxY.
    EXPECT_LT(acuteO.minY, plainO.minY - 4);
    EXPECT_GT(cedilla.maxY, plainC.maxY + 4);
    auto word = InkOf("Ação $ 10", {600, 200});
    EXPECT_GT(word.Width(), InkOf("Ação", {600, 200}).Width());
}

TEST_F(TextTest, IsRasterisedAtTheExactPixelSize) {
    // Roboto's capitals are 1456/2048 of the em high.
    for (int pixelWidth : {720, 1080}) {
        // Needs frames of its own, since the density comes from the frame's size: 720 x 1280 and
        // 1080 x 1920 pixels.
        DrawableTestFrame big(pixelWidth, pixelWidth * 16 / 9);
        auto& text = big.Add("Label", {0, 0, 0}, {600, 200}).AddComponent<Text>();
        // H is flat at top and bottom, so the height of its ink is the capital height, without the
        // overshoot of round letters.
        text.SetText("HHH");
        text.fontSize = 50.0f;
        big.Render();
        // The screen is 720 units wide at both densities, so 50 units are 50 or 75 pixels, and the
        // capitals should be about 35.5 or 53.3 pixels high. A raster made at one size and
        // stretched would blur past the tolerance or miss it.
        float em = 50.0f * static_cast<float>(pixelWidth) / 720.0f;
        EXPECT_NEAR(big.InkBounds().Height(), em * 1456.0f / 2048.0f, 1.5f) << pixelWidth;
    }
}

TEST_F(TextTest, ColourAndTintChangesReuseTheRasterisedText) {
    auto& text = AddText("Receber do banco", {600, 100});
    view.Render();
    auto& cache = view.renderer->Texts();
    // Read after the first render, so the rasterising of the first text is already counted.
    auto misses = cache.Misses();
    text.color = {1, 0, 0, 1};
    // Tint multiplies the colour and its alpha blends over black: 255 x 0.5 x 0.5 is 63.75, hence
    // the 64 expected below.
    text.GetNode().tint = {0.5f, 1, 1, 0.5f};
    view.Render();
    EXPECT_EQ(cache.Misses(), misses);
    std::uint32_t brightest = 0;
    // The maximum finds the inside of a stroke, where coverage is full; pixels on the smoothed
    // edges are darker.
    for (auto p : view.frame.pixels) brightest = std::max(brightest, (p >> 16) & 0xFF);
    EXPECT_NEAR(static_cast<int>(brightest), 64, 3) << "red 1 x 0.5 tint x 0.5 alpha over black";
    text.SetText("Pagar ao banco");
    view.Render();
    // Exactly one more miss: new content is rasterised once, while the colour and tint still set
    // on the node add none.
    EXPECT_EQ(cache.Misses(), misses + 1);
    EXPECT_EQ(text.GetText(), "Pagar ao banco");
}

TEST_F(TextTest, AutoShrinkFitsTheRectangle) {
    const std::string longText = "Transferir entre jogadores";
    auto overflowing = InkOf(longText, {300, 60});
    auto shrunk = InkOf(longText, {300, 60}, [](Text& t) { t.autoShrink = true; });
    auto fitting = InkOf("Ok", {300, 60}, [](Text& t) { t.autoShrink = true; });
    // Shows that the text really is too wide at its full size; otherwise the checks on the shrunk
    // one would prove nothing.
    EXPECT_GT(overflowing.Width(), 300);
    EXPECT_LE(shrunk.Width(), 300);
    EXPECT_GE(shrunk.Width(), 240) << "shrinks only as far as needed";
    EXPECT_EQ(fitting.Height(), InkOf("Ok", {300, 60}).Height()) << "a text that fits keeps its size";
}

// What does not fit even at a quarter of its size is cut and ends in "…": drawn, within its rectangle,
// whatever its length (a name of thousands of letters too, accented ones cut between letters); a text
// that fits is drawn whole; a field being typed in (its caret on) is never cut.
TEST_F(TextTest, AutoShrinkCutsWithAnEllipsisWhatDoesNotFitAtAQuarter) {
    std::string accented;
    // In UTF-8 this letter takes two bytes, so a cut made at an arbitrary byte could split one and
    // leave invalid text.
    for (int i = 0; i < 3000; ++i) accented += "É";
    struct Case {
        const char* name;
        std::string content;
        scene::Vector2 size;
        bool wrap;
    } cases[] = {
        {"long name", "Maria Eduarda da Silva Albuquerque de Souza e Oliveira Santos Pereira", {212, 60}, false},
        {"thousands of letters", std::string(5000, 'W'), {212, 60}, false},
        {"accented letters", accented, {212, 60}, false},
        {"wrapped message", std::string(400, 'a') + " " + std::string(400, 'b'), {300, 120}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool wrap = c.wrap;
        view.Clear();
        auto& text = AddText(c.content, c.size);
        text.autoShrink = true;
        text.wrap = wrap;
        view.Render();
        auto ink = view.InkBounds();
        EXPECT_TRUE(ink.Any()) << "drawn, not blank";
        EXPECT_LE(ink.Width(), static_cast<int>(c.size.x));
        // The wrapped case depends on this as much as on the width: 800 letters broken over many
        // lines have to be cut by height, to 120.
        EXPECT_LE(ink.Height(), static_cast<int>(c.size.y));
        // At the quarter size, and with the ellipsis it reaches close to the right edge.
        EXPECT_GE(ink.Width(), static_cast<int>(c.size.x) * 3 / 4);
    }
    // A floor of its own (names: 0.6): cut sooner, at a size still legible.
    const std::string name = "Maria Eduarda da Silva Albuquerque de Souza e Oliveira Santos Pereira";
    // The default floor: 40 units may shrink to 10 before the text is cut.
    auto quarter = InkOf(name, {212, 60}, [](Text& t) { t.autoShrink = true; });
    auto legible = InkOf(name, {212, 60}, [](Text& t) {
        t.autoShrink = true;
        t.minShrink = 0.6f;
    });
    EXPECT_LE(legible.Width(), 212);
    // At a floor of 0.6 the size stays at 24 or more against 10 at a quarter. Asking for one and a
    // half times the height leaves room for rounding and for different letters surviving the cut.
    EXPECT_GE(legible.Height() * 2, quarter.Height() * 3);
    auto whole = InkOf("Ana", {212, 60}, [](Text& t) { t.autoShrink = true; });
    EXPECT_EQ(whole.Width(), InkOf("Ana", {212, 60}).Width()) << "a text that fits is not cut";
    // Even at a quarter of the size 200 of these letters are far wider than 212, so ink past the
    // node shows that nothing was cut.
    auto typed = InkOf(std::string(200, 'W'), {212, 60}, [](Text& t) {
        t.autoShrink = true;
        t.showCaret = true;
    });
    EXPECT_GT(typed.Width(), 212) << "a field being typed in keeps its whole text";
}

}  // namespace
