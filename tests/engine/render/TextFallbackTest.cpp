/*
 * Checks which font face is chosen for a character and how wide the resulting text measures, using
 * the fallback fonts installed on the machine. The test is skipped where either fallback file is
 * absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextCache.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace engine::render;
using engine::render::sdl::SdlRenderer;

namespace {

bool HasFallback(int index) { return std::filesystem::exists(FontLibrary::FallbackPath(index)); }

// Characters the product's faces lack come from the fallback faces; invisible joiners and selectors
// that no face draws leave no box behind.
TEST(TextFallbackTest, MissingCharactersComeFromTheFallbackFaces) {
    if (!HasFallback(0) || !HasFallback(1)) GTEST_SKIP() << "fonts-dejavu-core or fonts-droid-fallback missing";
    auto renderer = SdlRenderer::CreateSoftware(64, 64);
    TextCache& texts = renderer->Texts();
    FontLibrary& fonts = texts.Fonts();
    auto& roboto = fonts.Get(FontFace::Body, false, 40);
    struct Case {
        const char* what;
        char32_t code;
        int face;
    };
    // The last value is the fallback index that FaceFor returns, with -1 for the main face.
    const Case cases[] = {
        {"latin stays on the main face", U'A', -1},     {"accented latin too", U'\u00E7', -1},
        {"a star from DejaVu", U'\u2605', 0},           {"a smiley from DejaVu", U'\U0001F600', 0},
        {"CJK from Droid Sans Fallback", U'\u4E2D', 1},
    };
    for (const Case& c : cases) EXPECT_EQ(fonts.FaceFor(roboto, c.code, 40), c.face) << c.what;

    TextStyle style;
    style.pixelSize = 40;
    const TextMetrics cjk = texts.Measure("\xE4\xB8\xAD\xE6\x96\x87", style);  // two CJK characters
    // Full-width glyphs advance by about the 40-pixel size, so two come to about 80; 70 leaves
    // room for differences between font versions.
    EXPECT_GE(cjk.width, 70) << "two full-width glyphs of the fallback face";
    // One string that needs the main face and both fallbacks, so a single block has to mix all
    // three.
    const TextBlock& block = texts.Get("Ana \xE4\xB8\xAD \xE2\x98\x85", style);
    EXPECT_NE(block.texture, nullptr);
    // The literals are split because B is a hexadecimal digit: written together, "\x8DB" would be
    // read as one escape.
    EXPECT_EQ(texts
                  .Measure("A\xE2\x80\x8D"
                           "B\xEF\xB8\x8F",
                           style)
                  .width,
              texts.Measure("AB", style).width)
        << "a joiner and a variation selector add nothing";
}

}  // namespace
