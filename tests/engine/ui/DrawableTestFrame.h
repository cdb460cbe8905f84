/*
 * Renders a small scene in software and measures what was drawn, for tests that check pixels.
 * Nodes are added under the scene root, Render() draws the tree and copies the result into frame,
 * and InkBounds() then reads that copy. Render() therefore has to come first, and again after each
 * change to the scene.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/SceneRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/SceneTree.h"

// A scene on a headless renderer over a black background, with helpers to read the ink.
class DrawableTestFrame {
public:
    explicit DrawableTestFrame(int pixelWidth = 720, int pixelHeight = 1280)
        : renderer(engine::render::sdl::SdlRenderer::CreateSoftware(pixelWidth, pixelHeight)) {
        // The layout width stays 720 and the height follows the pixel shape: 1080 x 1920 gives 720
        // * 1920 / 1080 = 1280.
        tree.SetScreenSize({720.0f, 720.0f * static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth)});
        scenes.background = {0.0f, 0.0f, 0.0f, 1.0f};
    }

    struct Ink {
        // These limits stand for "no ink": the first bright pixel replaces all four, and until
        // then maxX stays -1, so Any() is false and both sizes are 0.
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        bool Any() const { return maxX >= 0; }
        int Width() const { return Any() ? maxX - minX + 1 : 0; }
        int Height() const { return Any() ? maxY - minY + 1 : 0; }
        long mass = 0;  // sum of the brightest channel over the frame
    };

    engine::scene::Node& Add(const std::string& name, engine::scene::Vector3 position, engine::scene::Vector2 size) {
        auto node = std::make_unique<engine::scene::Node>(name);
        node->position = position;
        node->size = size;
        return tree.SceneRoot().AddChild(std::move(node));
    }
    void Clear() {
        while (tree.SceneRoot().ChildCount() > 0) {
            for (auto& child : tree.SceneRoot().Children()) child->Destroy();
            // Destroy() alone does not empty the child list; the step does, so the loop repeats
            // until no child is left.
            tree.Step();
        }
    }
    // The returned reference is to the member frame, which the next call overwrites.
    const engine::render::FrameImage& Render() {
        scenes.Render(tree, *renderer);
        renderer->ReadFrame(frame);
        return frame;
    }
    // Bounds of the pixels brighter than the threshold (any channel).
    Ink InkBounds(int threshold = 96) const {
        Ink ink;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                std::uint32_t p = frame.At(x, y);
                int bright = std::max({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                       static_cast<int>(p & 0xFF)});
                // Added before the threshold test, so faint pixels count towards the mass but not
                // the bounds.
                ink.mass += bright;
                if (bright < threshold) continue;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        return ink;
    }

    engine::scene::SceneTree tree;
    engine::render::SceneRenderer scenes;
    std::unique_ptr<engine::render::sdl::SdlRenderer> renderer;
    engine::render::FrameImage frame;
};
