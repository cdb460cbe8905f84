#pragma once

#include "engine/render/RasterReuse.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform2D.h"

namespace engine::render {

class TextureCache;
class TextCache;

// The integer pixel size a local rectangle is drawn at.
struct PixelSize {
    int width = 0;
    int height = 0;
};

// Takes a frame's copies in place of the renderer (the scene renderer keeps them to compare and cull).
class DrawSink {
public:
    virtual void Take(const Texture& texture, const TextureDraw& draw) = 0;

protected:
    ~DrawSink() = default;
};

// The scales from the roots down to a node (x, y): their product, and where the drawing rests: with a
// scale tween waiting or running on the way (Node::scaleHeading), the product with each such node at the
// scale it heads for; otherwise every scale at 1 (where a scale animation usually rests).
struct ScaleChain {
    scene::Vector2 scale{1.0f, 1.0f};
    scene::Vector2 rest{1.0f, 1.0f};
    bool heading = false;
    // The chain continued by a child node.
    ScaleChain Then(const scene::Node& child) const;
};

// What a Drawable gets to draw its node: the renderer, the node, the map from the node's local
// layout units (origin at its centre, y up) to screen pixels (origin top-left, y down), the tint
// accumulated from the roots down to this node and its chain of scales.
class DrawContext {
public:
    DrawContext(Renderer& renderer, const scene::Node& node, const scene::Transform2D& toPixels, scene::Color tint,
                ScaleChain chain = {}, DrawSink* sink = nullptr)
        : renderer(renderer),
          node(node),
          toPixels(toPixels),
          tint(tint),
          scale(chain.scale),
          restScale(chain.rest),
          heading(chain.heading),
          sink(sink) {}

    Renderer& renderer;
    const scene::Node& node;
    const scene::Transform2D toPixels;
    const scene::Color tint;
    // The product of the scales from the roots down to this node, and that product where it rests.
    const scene::Vector2 scale;
    const scene::Vector2 restScale;
    // A scale tween above or at this node waits or runs: the rest is where it ends.
    const bool heading;
    // Where the copies go instead of the renderer (null: straight to it).
    DrawSink* const sink;

    TextureCache& Textures() const { return renderer.Textures(); }
    TextCache& Texts() const { return renderer.Texts(); }

    // Pixels per local unit along the node's x and y axes.
    float ScaleX() const { return toPixels.ScaleX(); }
    float ScaleY() const { return toPixels.ScaleY(); }
    // The pixel size of a local rectangle, rounded (0 when it vanishes).
    PixelSize PixelSizeOf(scene::Vector2 size) const;
    // The pixel size of a local rectangle with the scales from the roots down where they rest.
    PixelSize RestPixelSizeOf(scene::Vector2 size) const;
    // Rest over current scale along y: what turns a pixel size drawn now into its rest size.
    float RestRatioY() const;
    // A raster request of this node for a local rectangle (RasterReuse).
    RasterRequest Request(scene::Vector2 size) const;
    // Whether a local rectangle (centre, size) touches the frame.
    bool IsOnScreen(scene::Vector2 centre, scene::Vector2 size) const;
    // Draws a texture at its own pixel size centred on a local point, turned and mirrored as the
    // node is; `color` is multiplied by the accumulated tint.
    void DrawTexture(const Texture& texture, scene::Vector2 centre, scene::Color color) const;
    // The same for a raster at the size it is drawn at (stretching its texture when that differs).
    void DrawRaster(const Raster& raster, scene::Vector2 centre, scene::Color color) const;
};

}  // namespace engine::render
