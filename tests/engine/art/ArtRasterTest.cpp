#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Assets.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The art rasterised alone at width x height through the cache and read back over black.
render::FrameImage Raster(const std::string& name, int width, int height) {
    auto renderer = render::sdl::SdlRenderer::CreateSoftware(width, height);
    renderer->BeginFrame();
    renderer->Clear({0.0f, 0.0f, 0.0f, 1.0f});
    renderer->Draw(renderer->Textures().Art(name, width, height), render::TextureDraw{});
    render::FrameImage frame;
    EXPECT_TRUE(renderer->ReadFrame(frame));
    renderer->EndFrame();
    return frame;
}

// Leaves freed heap memory full of another pattern, so that a rasteriser that reads memory it never
// wrote sees other values the next time.
void Scribble(unsigned char pattern) {
    std::vector<void*> blocks;
    for (std::size_t size = 64; size <= 1024u * 1024u; size *= 2) {
        void* block = std::malloc(size);
        if (!block) break;
        std::memset(block, pattern, size);
        blocks.push_back(block);
    }
    for (void* block : blocks) std::free(block);
}

// Every picture in layouts/art, rasterised twice at three sizes, comes out the same both times.
TEST(ArtRasterTest, EveryArtRasterisesTheSameTwice) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(platform::Assets::Root()) / "art"))
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), 50u);
    render::TextureCache sizes(*render::sdl::SdlRenderer::CreateSoftware(1, 1));
    for (const std::string& name : names) {
        const scene::Vector2 own = sizes.ArtSize(name);
        for (int longSide : {97, 300, 640}) {
            const float fit = static_cast<float>(longSide) / std::max(own.x, own.y);
            const int width = std::max(1, static_cast<int>(std::lround(own.x * fit)));
            const int height = std::max(1, static_cast<int>(std::lround(own.y * fit)));
            Scribble(0x00);
            render::FrameImage first = Raster(name, width, height);
            Scribble(0xFF);
            render::FrameImage second = Raster(name, width, height);
            ASSERT_EQ(first.pixels.size(), second.pixels.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < first.pixels.size(); ++i) differing += first.pixels[i] != second.pixels[i];
            EXPECT_EQ(differing, 0u) << name << " at " << width << "x" << height << ": " << differing << " of "
                                     << first.pixels.size() << " pixels differ between two rasterisations";
        }
    }
}

}  // namespace
