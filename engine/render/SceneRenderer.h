#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Color.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"

namespace engine::render {

// Where a frame's pixels went, for one layer: a top-level node of the scene or of the persistent root
// ("Table"), or one of its children with what lies below it ("Table/Strip").
struct LayerCost {
    std::string name;
    int draws = 0;             // copies drawn
    int hidden = 0;            // copies left out: a later opaque copy covers them
    std::uint64_t pixels = 0;  // pixels the drawn copies touch (within the frame, the clip and the damage)
    std::uint64_t saved = 0;   // pixels the left-out copies would have touched
    std::uint64_t kept = 0;    // pixels of drawn copies that the kept frame already held (not drawn again)
};

// Draws a scene tree: clears with `background`, then the scene root's subtree and the persistent
// root's subtree in tree order (a parent before its children, siblings in order), skipping inactive
// and destroyed nodes. Tints multiply down the tree. The screen is the tree's ScreenSize() in layout
// units (720 wide, y up, origin at its centre) spread over the renderer's pixel width; the roots sit at
// its centre at the tree's content scale, and on a screen shorter than the frame everything but the
// fillScreen nodes is clipped to the frame's columns.
// The drawables' copies are collected first: a copy that a later opaque, unturned copy covers whole is
// not drawn, one that later ones cover in large part is drawn only around them, and RenderChanges draws
// nothing when the copies equal those of the last frame drawn. On a renderer that keeps its frame
// (KeptFrame) untouched since the last frame drawn, only the box of the copies that changed is drawn again.
// The caller presents the frame (Renderer::Present) or saves it.
class SceneRenderer : private DrawSink {
public:
    // A warm table green.
    scene::Color background{0.157f, 0.392f, 0.306f, 1.0f};

    // Draws the frame.
    void Render(scene::SceneTree& tree, Renderer& renderer);
    // Draws the frame only when something visible changed since the last frame drawn (or Invalidate was
    // called): true when it drew. The tree's drawables run either way (rasters stay warm).
    bool RenderChanges(scene::SceneTree& tree, Renderer& renderer);
    // The next RenderChanges draws (the window lost its pixels, or its size changed).
    void Invalidate() { invalid = true; }

    // The layers of the last frame, in drawing order, with what was drawn of them (nothing when
    // RenderChanges drew nothing).
    const std::vector<LayerCost>& Layers() const { return layers; }

private:
    struct Copy {
        const Texture* texture = nullptr;
        std::uint64_t serial = 0;
        TextureDraw draw;
        std::optional<PixelRect> clip;
        int layer = 0;
        friend bool operator==(const Copy& x, const Copy& y) {
            return x.serial == y.serial && x.draw == y.draw && x.clip == y.clip;
        }
    };
    struct FrameKey {
        int width = 0;
        int height = 0;
        scene::Color background;
        friend bool operator==(const FrameKey&, const FrameKey&) = default;
    };

    bool Draw(scene::SceneTree& tree, Renderer& renderer, bool onlyChanges);
    void Collect(scene::SceneTree& tree, Renderer& renderer);
    void Visit(scene::Node& node, const scene::Transform2D& parentToPixels, scene::Color parentTint,
               const ScaleChain& parentScale, Renderer& renderer, int depth);
    void Take(const Texture& texture, const TextureDraw& draw) override;
    void Replay(Renderer& renderer, bool sameFrame);
    // The box of the pixels where this frame's copies may differ from the last frame drawn on the renderer
    // (nothing: the whole frame), from the copies that differ between the two lists once their common
    // beginning and end are set aside.
    std::optional<PixelRect> Damage(const Renderer& renderer, const std::vector<PixelRect>& areas, int width,
                                    int height) const;
    // Full-screen translucent plain copies (veils) that stack: where nothing lies between them they are drawn
    // once in their combined colour, and each only over the box of what lies between them. Leaves `veils`
    // empty when there is no such stack, nothing gained or no combined colour within 1/255 of the two blends.
    void PlanVeils(const std::vector<PixelRect>& areas, int width, int height);
    // The one colour that blends as `under` then `over` do, within 1/255 per channel for every value below
    // in 8-bit blending; none if there is no such colour.
    static std::optional<scene::Color> CombinedVeil(scene::Color under, scene::Color over);
    // The pixels a copy touches on a width x height frame (nothing for a turned one's exact shape: its
    // bounding box).
    static PixelRect Area(const Copy& copy, int width, int height);
    // The pixels of a copy's area that it paints opaque whatever lies below (unturned, at full alpha: all of
    // an opaque texture, the part over a texture's opaque rectangle), nothing when none.
    static PixelRect CoverArea(const Copy& copy, const PixelRect& area);
    // Whether copy i hides whatever lies below it in part of its area (CoverArea).
    bool Covers(std::size_t i) const;
    // The parts of copy i's area that no later covering copy hides, in `pieces` (its whole area when
    // what they hide is not worth a copy in parts).
    void Uncovered(std::size_t i, const std::vector<PixelRect>& areas, std::vector<PixelRect>& pieces);

    std::optional<PixelRect> frameClip;
    Renderer* collecting = nullptr;
    int layer = 0;
    std::vector<Copy> copies;
    std::vector<Copy> drawn;  // the copies of the last frame drawn
    std::vector<PixelRect> drawnAreas;
    bool drawnVeils = false;                 // it blended a stack of veils once (within a step of each on its own)
    const Renderer* keptBy = nullptr;        // the renderer it was drawn on
    std::optional<std::uint64_t> keptFrame;  // and its KeptFrame after it
    FrameKey drawnKey;
    bool invalid = true;
    std::vector<LayerCost> layers;
    std::vector<char> hidden;
    std::vector<PixelRect> coverAreas;  // of the copies (CoverArea)
    std::vector<std::size_t> veils;     // the copies of a stack of veils (PlanVeils)
    scene::Color veilsColour;           // their combined colour
    std::vector<PixelRect> veilBands;   // where they are drawn once in it
    PixelRect veilsBetween;             // the box of what lies between them
    std::vector<std::size_t> covers;    // the copies drawn that hide what lies below them, in order
    std::vector<PixelRect> pieces;      // of the copy being drawn (Uncovered)
    std::vector<PixelRect> cut;
};

}  // namespace engine::render
