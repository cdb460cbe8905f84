/*
 * Turns a scene tree into a flat list of texture copies and then replays that list with as little
 * drawing as it can. Draw runs the passes in a fixed order between BeginFrame and EndFrame:
 * Collect walks both roots through Visit, drawables hand their textures back through Take, and
 * Replay works out areas, hidden copies, veils and damage before drawing. The vectors for areas,
 * covers and hidden flags run parallel to `copies`, so an index means the same copy in each of
 * them. What was drawn is remembered together with its areas and the renderer's kept frame, and
 * the next frame is compared with that.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Drawable.h"

namespace engine::render {

// Passing false makes Draw replay even an unchanged list. Replay may still find that the kept
// frame holds all the pixels and draw nothing.
void SceneRenderer::Render(scene::SceneTree& tree, Renderer& renderer) { Draw(tree, renderer, false); }

bool SceneRenderer::RenderChanges(scene::SceneTree& tree, Renderer& renderer) { return Draw(tree, renderer, true); }

bool SceneRenderer::Draw(scene::SceneTree& tree, Renderer& renderer, bool onlyChanges) {
    renderer.BeginFrame();
    Collect(tree, renderer);
    // The key holds what alters the frame without showing in the copies: a new background colour
    // or pixel size must force a redraw even when both lists are equal.
    FrameKey key{renderer.PixelWidth(), renderer.PixelHeight(), background};
    bool changed = invalid || key != drawnKey || copies != drawn;
    if (changed || !onlyChanges) {
        // Before EndFrame: what the copies point at may be evicted there.
        Replay(renderer, !invalid && key == drawnKey);
        // The swap keeps both vectors' storage for reuse. `copies` then holds an outdated list
        // until the next Collect clears it. When nothing is drawn, `drawn` stays as it was, so
        // later frames still compare with the last frame really drawn.
        drawn.swap(copies);
        drawnKey = key;
        invalid = false;
    }
    // EndFrame runs even when nothing was replayed, so that each BeginFrame is paired.
    renderer.EndFrame();
    return changed || !onlyChanges;
}

// Nothing is drawn here. The renderer's clip serves as the walk's current clip: Visit narrows and
// restores it, and Take stores it with each copy.
void SceneRenderer::Collect(scene::SceneTree& tree, Renderer& renderer) {
    copies.clear();
    layers.clear();
    layers.push_back({"(screen)"});
    layer = 0;
    scene::Vector2 screen = tree.ScreenSize();
    float width = static_cast<float>(renderer.PixelWidth()), height = static_cast<float>(renderer.PixelHeight());
    // With 1080 pixels over 720 units this gives 1.5 pixels per unit. A screen size of zero falls
    // back to 720 units, which avoids the division by zero.
    float pixelsPerUnit = screen.x > 0.0f ? width / screen.x : width / 720.0f;
    // Layout units (origin at the screen centre, y up) to pixels (origin top-left, y down).
    scene::Transform2D screenMap{pixelsPerUnit, 0.0f, 0.0f, -pixelsPerUnit, width * 0.5f, height * 0.5f};
    // On a screen shorter than the frame, content is clipped to the frame's columns (fillScreen nodes are not).
    frameClip.reset();
    if (tree.ContentScale() < 1.0f) {
        // Example: 1440 pixels over 720 units is 2 per unit, so a 720-unit frame at scale 0.8 has
        // a half width of 576 pixels. The columns run from 144 to 1296, a clip 1152 wide.
        float half = tree.FrameSize().x * tree.ContentScale() * 0.5f * pixelsPerUnit;
        int left = static_cast<int>(std::lround(width * 0.5f - half));
        int right = static_cast<int>(std::lround(width * 0.5f + half));
        frameClip = PixelRect{left, 0, right - left, renderer.PixelHeight()};
    }
    collecting = &renderer;
    renderer.SetClip(frameClip);
    Visit(tree.SceneRoot(), screenMap, scene::Color{}, ScaleChain{}, renderer, 0);
    // Visited second, so the persistent root's copies come later in the list and lie on top of the
    // scene's.
    Visit(tree.PersistentRoot(), screenMap, scene::Color{}, ScaleChain{}, renderer, 0);
    renderer.SetClip(std::nullopt);
    collecting = nullptr;
}

void SceneRenderer::Visit(scene::Node& node, const scene::Transform2D& parentToPixels, scene::Color parentTint,
                          const ScaleChain& parentScale, Renderer& renderer, int depth) {
    // An inactive or dying node takes its whole subtree with it, and no layer is made for it.
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    scene::Color tint = parentTint * node.tint;
    if (tint.a <= 0.0f) return;  // nothing below is visible
    bool isRoot = depth == 0;
    // The roots sit at the screen centre whatever their own placement (as WorldTransform has it).
    scene::Transform2D toPixels = isRoot ? parentToPixels * scene::RootTransform(node)
                                         : parentToPixels * scene::LocalTransform(node);
    const ScaleChain scale = isRoot ? parentScale : parentScale.Then(node);
    // Layers: the top-level nodes and their children.
    const int parentLayer = layer;
    // Layers are named like "Table" at depth 1 and "Table/Strip" at depth 2, and deeper nodes
    // count towards the layer they are under. The new name is built as a temporary before
    // push_back can reallocate the vector it reads from.
    if (depth == 1 || depth == 2) {
        layer = static_cast<int>(layers.size());
        layers.push_back(
            {depth == 1 ? node.name : layers[static_cast<std::size_t>(parentLayer)].name + "/" + node.name});
    }
    if (!isRoot) {
        for (auto& component : node.Components()) {
            auto* drawable = dynamic_cast<ui::Drawable*>(component.get());
            // Only the first live drawable of a node draws: the loop skips the others until it
            // finds one and then breaks.
            if (!drawable || !drawable->IsLive()) continue;
            DrawContext context(renderer, node, toPixels, tint, scale, this);
            const std::optional<PixelRect> kept = renderer.Clip();
            // The clip is lifted for this node's own drawable only. It is put back before the
            // children are visited, so they keep to the frame's columns unless they fill the
            // screen themselves.
            if (node.fillScreen && frameClip) renderer.SetClip(std::nullopt);
            drawable->Draw(context);
            if (node.fillScreen && frameClip) renderer.SetClip(kept);
            break;
        }
    }
    if (node.clipChildren && !isRoot) {
        // The node's rectangle in pixels (unturned), within the clip already set.
        const std::optional<PixelRect> kept = renderer.Clip();
        // Two opposite corners are enough for an unturned rectangle. The y axis flips on the way
        // to pixels, so the lower corner gets the larger y, and min and max below sort the edges
        // out.
        scene::Vector2 a = toPixels.Apply({-node.size.x * 0.5f, -node.size.y * 0.5f});
        scene::Vector2 b = toPixels.Apply({node.size.x * 0.5f, node.size.y * 0.5f});
        int left = static_cast<int>(std::lround(std::min(a.x, b.x)));
        int right = static_cast<int>(std::lround(std::max(a.x, b.x)));
        int top = static_cast<int>(std::lround(std::min(a.y, b.y)));
        int bottom = static_cast<int>(std::lround(std::max(a.y, b.y)));
        // Narrowing by the clip in force means that nested clipping nodes can only shrink the
        // visible rectangle. The node's own drawable has run by now and is not cut by it.
        if (kept) {
            left = std::max(left, kept->x);
            top = std::max(top, kept->y);
            right = std::min(right, kept->x + kept->width);
            bottom = std::min(bottom, kept->y + kept->height);
        }
        // With no pixel left the children are not visited at all, so their drawables do not run
        // this frame.
        if (right > left && bottom > top) {
            renderer.SetClip(PixelRect{left, top, right - left, bottom - top});
            for (auto& child : node.Children()) Visit(*child, toPixels, tint, scale, renderer, depth + 1);
            renderer.SetClip(kept);
        }
    } else {
        for (auto& child : node.Children()) Visit(*child, toPixels, tint, scale, renderer, depth + 1);
    }
    // Going back is needed only at depth 2, so that the next sibling finds its parent's layer. A
    // depth 1 node sets its own layer on entry.
    if (depth == 2) layer = parentLayer;
}

// Stores the texture by pointer, so it must live until Replay. The serial is stored by value
// because the comparison with the next frame uses it and must not follow a pointer to a texture
// that may be gone by then.
void SceneRenderer::Take(const Texture& texture, const TextureDraw& draw) {
    copies.push_back({&texture, texture.Serial(), draw, collecting ? collecting->Clip() : std::nullopt, layer});
}

// A draw width or height of zero or less stands for the texture's own size. This reads the
// texture, which is why the areas of the last frame are kept in `drawnAreas` and not computed
// again.
PixelRect SceneRenderer::Area(const Copy& copy, int width, int height) {
    const TextureDraw& d = copy.draw;
    int w = d.width > 0 ? d.width : copy.texture->Width();
    int h = d.height > 0 ? d.height : copy.texture->Height();
    PixelRect area{d.x, d.y, w, h};
    if (d.angle != 0.0f) {
        // The turned copy's bounding box.
        float radians = d.angle * 3.14159265f / 180.0f;
        float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
        // The copy turns about the centre of its target. A 100 x 100 copy at the origin turned by
        // 45 degrees is about 141.4 wide, so the box starts at -22 and is 144 wide, holding the
        // true extent of -20.7 to 120.7.
        float bw = static_cast<float>(w) * c + static_cast<float>(h) * s;
        float bh = static_cast<float>(w) * s + static_cast<float>(h) * c;
        float cx = static_cast<float>(d.x) + static_cast<float>(w) * 0.5f;
        float cy = static_cast<float>(d.y) + static_cast<float>(h) * 0.5f;
        area = {static_cast<int>(std::floor(cx - bw * 0.5f)) - 1, static_cast<int>(std::floor(cy - bh * 0.5f)) - 1,
                static_cast<int>(std::ceil(bw)) + 2, static_cast<int>(std::ceil(bh)) + 2};
    }
    area = area.Intersect({0, 0, width, height});
    if (copy.clip) area = area.Intersect(*copy.clip);
    return area;
}

bool SceneRenderer::Covers(std::size_t i) const { return !coverAreas[i].Empty(); }

// The result may be too small but not too large: a pixel missed costs a needless draw below, while
// a pixel claimed wrongly would leave a hole where the lower copies were skipped.
PixelRect SceneRenderer::CoverArea(const Copy& copy, const PixelRect& area) {
    const TextureDraw& d = copy.draw;
    if (d.angle != 0.0f || d.color.a < 1.0f || area.Empty()) return {};
    const Texture& texture = *copy.texture;
    if (texture.Opaque()) return area;
    // The opaque rectangle is given in unmirrored texels, so a mirrored copy claims nothing. A
    // fully opaque texture has passed already, since mirroring does not change its cover.
    if (d.flipX) return {};
    const PixelRect inner = texture.OpaqueRect();
    if (inner.Empty()) return {};
    const int w = d.width > 0 ? d.width : texture.Width(), h = d.height > 0 ? d.height : texture.Height();
    // The target pixels whose samples (bilinear: the two texels around the pixel's centre) all lie in the
    // rectangle; a pixel of margin for the sampler's rounding.
    auto span = [](int from, int to, int size, int drawn, int& begin, int& end) {
        // At its own size each texel falls on one pixel, so the rectangle carries over exactly and
        // needs no margin.
        if (drawn == size) {
            begin = from;
            end = to;
            return;
        }
        const double k = static_cast<double>(drawn) / size;
        // Texels 10 to 90 of 100 drawn at 200 give k = 2: begin is ceil(20.5) + 1 = 22 and end is
        // floor(178.5) - 1 = 177. Pixels 22 up to but not including 177 count as opaque.
        begin = static_cast<int>(std::ceil((from + 0.5) * k - 0.5)) + 1;
        end = static_cast<int>(std::floor((to - 0.5) * k - 0.5)) - 1;
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    span(inner.x, inner.x + inner.width, texture.Width(), w, x0, x1);
    span(inner.y, inner.y + inner.height, texture.Height(), h, y0, y1);
    // A small rectangle drawn much smaller can lose all its pixels to the rounding and the margin.
    if (x1 <= x0 || y1 <= y0) return {};
    return PixelRect{d.x + x0, d.y + y0, x1 - x0, y1 - y0}.Intersect(area);
}

namespace {

// The parts of a outside b (up to four bands: above, below, left, right), appended to `out`.
void Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out) {
    const PixelRect common = a.Intersect(b);
    if (common.Empty()) {
        out.push_back(a);
        return;
    }
    const int bottom = a.y + a.height, right = a.x + a.width;
    const int commonBottom = common.y + common.height, commonRight = common.x + common.width;
    // The bands above and below take the full width, those at the sides only the common height, so
    // no pixel is in two parts and a translucent copy blends once. Taking a 40 x 40 square at (20,
    // 20) from 100 x 100 leaves 2000 + 4000 + 800 + 1600 = 8400 pixels.
    if (common.y > a.y) out.push_back({a.x, a.y, a.width, common.y - a.y});
    if (commonBottom < bottom) out.push_back({a.x, commonBottom, a.width, bottom - commonBottom});
    if (common.x > a.x) out.push_back({a.x, common.y, common.x - a.x, common.height});
    if (commonRight < right) out.push_back({commonRight, common.y, right - commonRight, common.height});
}

std::uint64_t AreaOf(const PixelRect& r) {
    return r.Empty() ? 0u : static_cast<std::uint64_t>(r.width) * static_cast<std::uint64_t>(r.height);
}

}  // namespace

void SceneRenderer::Uncovered(std::size_t i, const std::vector<PixelRect>& areas, std::vector<PixelRect>& out) {
    // A cover is taken when it hides at least this much of what is left, in pixels and as a share of it,
    // and the parts stay few: each part is a copy of its own.
    constexpr std::uint64_t LEAST_PIXELS = 4096;
    constexpr std::uint64_t LEAST_SHARE = 8;  // 1/8
    constexpr std::size_t MOST_PARTS = 16;
    out.assign(1, areas[i]);
    // Turned and mirrored copies go through the backend's own drawing: whole.
    if (copies[i].draw.angle != 0.0f || copies[i].draw.flipX) return;
    std::uint64_t left = AreaOf(areas[i]);
    // `covers` is in ascending order, so upper_bound finds the first cover drawn after copy i.
    // Earlier ones lie below it and hide nothing of it.
    for (auto k = std::upper_bound(covers.begin(), covers.end(), i); k != covers.end() && !out.empty(); ++k) {
        const std::size_t j = *k;
        if (coverAreas[j].Intersect(areas[i]).Empty()) continue;
        std::uint64_t hides = 0;
        for (const PixelRect& part : out) hides += AreaOf(part.Intersect(coverAreas[j]));
        // With 100000 pixels left a cover must hide 12500 of them. With 20000 left the share would
        // be 2500, so the floor of 4096 decides.
        if (hides < LEAST_PIXELS || hides * LEAST_SHARE < left) continue;
        cut.clear();
        for (const PixelRect& part : out) Subtract(part, coverAreas[j], cut);
        // Passing over a cover is harmless: `out` keeps its earlier parts, and the cover paints
        // over them later anyway.
        if (cut.size() > MOST_PARTS) continue;
        out.swap(cut);
        left -= hides;
    }
}

std::optional<PixelRect> SceneRenderer::Damage(const Renderer& renderer, const std::vector<PixelRect>& areas, int width,
                                               int height) const {
    const auto kept = renderer.KeptFrame();
    // The old pixels can be reused only if this renderer still holds the very frame recorded after
    // the last replay. Stacked veils in either frame rule it out, since their single blend may
    // differ by a step from separate ones.
    if (!kept || keptBy != &renderer || keptFrame != kept || drawnVeils || !veils.empty()) return std::nullopt;
    // Starts as an inside-out box, so the first area added sets all four edges and an untouched
    // box is recognised as empty below.
    int left = width, top = height, right = 0, bottom = 0;
    auto add = [&](const PixelRect& r) {
        if (r.Empty()) return;
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    };
    // A pixel outside the areas of the copies that differ is touched by the same copies in the same order.
    const std::size_t n = copies.size(), m = drawn.size();
    std::size_t begin = 0;
    while (begin < n && begin < m && copies[begin] == drawn[begin]) ++begin;
    // The common end stops where the common beginning did, so no copy is counted in both. Going
    // from A B C to A X B C gives begin 1 and end 2, and only X's area is damaged.
    std::size_t end = 0;
    while (end < n - begin && end < m - begin && copies[n - 1 - end] == drawn[m - 1 - end]) ++end;
    if (n == m) {
        for (std::size_t i = begin; i < n - end; ++i)
            if (!(copies[i] == drawn[i])) {
                // Both places count: the new one has to be painted and the old one has to show
                // what was beneath.
                add(areas[i]);
                add(drawnAreas[i]);
            }
    } else {
        for (std::size_t i = begin; i < n - end; ++i) add(areas[i]);
        for (std::size_t i = begin; i < m - end; ++i) add(drawnAreas[i]);
    }
    // An empty box means that nothing needs drawing, unlike nullopt, which asks for the whole
    // frame. It also comes up when the copies that differ touch no pixel.
    if (right <= left || bottom <= top) return PixelRect{};
    // A margin for the edges of turned copies.
    constexpr int MARGIN = 2;
    const PixelRect box = PixelRect{left - MARGIN, top - MARGIN, right - left + 2 * MARGIN, bottom - top + 2 * MARGIN}
                              .Intersect({0, 0, width, height});
    if (box == PixelRect{0, 0, width, height}) return std::nullopt;
    return box;
}

// The steps depend on each other: areas give covers, covers give hidden flags, PlanVeils reads
// those flags, and Damage reads the veils. Only then does drawing start, in list order.
void SceneRenderer::Replay(Renderer& renderer, bool sameFrame) {
    const int width = renderer.PixelWidth(), height = renderer.PixelHeight();
    // A copy is hidden when a later opaque, unturned copy at full alpha covers all it touches.
    std::vector<PixelRect> areas(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) areas[i] = Area(copies[i], width, height);
    coverAreas.resize(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) coverAreas[i] = CoverArea(copies[i], areas[i]);
    hidden.assign(copies.size(), 0);
    // A copy is dropped here only when one single cover contains it. A hidden cover still counts,
    // because whatever hides it covers at least the same pixels.
    for (std::size_t j = copies.size(); j-- > 0;) {
        if (!Covers(j)) continue;
        for (std::size_t i = 0; i < j; ++i)
            if (!hidden[i] && coverAreas[j].Contains(areas[i])) hidden[i] = 1;
    }
    covers.clear();
    // Filled in list order, which the binary search in Uncovered relies on.
    for (std::size_t j = 0; j < copies.size(); ++j)
        if (!hidden[j] && Covers(j)) covers.push_back(j);
    PlanVeils(areas, width, height);
    // Outside the damage the kept frame already holds this frame's pixels.
    const std::optional<PixelRect> damage = sameFrame ? Damage(renderer, areas, width, height)
                                                      : std::optional<PixelRect>{};
    // SetClip replaces the clip in force, so the damage box has to be worked into each clip that
    // is set while drawing.
    auto within = [&](const std::optional<PixelRect>& clip) -> std::optional<PixelRect> {
        if (!damage) return clip;
        return clip ? clip->Intersect(*damage) : *damage;
    };
    auto record = [&] {
        // Gives `areas` away, so this must be the last step of a replay. The kept frame is read at
        // the same point, after the drawing it stands for.
        drawnAreas.swap(areas);
        drawnVeils = !veils.empty();
        keptBy = &renderer;
        keptFrame = renderer.KeptFrame();
    };
    if (damage && damage->Empty()) {
        record();
        return;
    }
    renderer.SetClip(damage);
    renderer.Clear(background);
    // Every pixel is drawn opaque when a copy covers the frame: later covers hide only what they draw again.
    const PixelRect frame{0, 0, width, height};
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (!hidden[i] && coverAreas[i] == frame) {
            renderer.FrameCovered();
            break;
        }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const Copy& copy = copies[i];
        LayerCost& cost = layers[static_cast<std::size_t>(copy.layer)];
        const auto touched = static_cast<std::uint64_t>(areas[i].width) * static_cast<std::uint64_t>(areas[i].height);
        if (hidden[i] || areas[i].Empty()) {
            ++cost.hidden;
            cost.saved += touched;
            continue;
        }
        const auto veil = std::find(veils.begin(), veils.end(), i);
        if (veil == veils.end()) {
            // The parts that later opaque copies leave uncovered (all of it, mostly), each within the copy's clip.
            Uncovered(i, areas, pieces);
            // Several covers together can hide a copy that none of them hides alone.
            if (pieces.empty()) {
                ++cost.hidden;
                cost.saved += touched;
                continue;
            }
            ++cost.draws;
            std::uint64_t pixels = 0, drawnPixels = 0;
            for (const PixelRect& piece : pieces) {
                pixels += AreaOf(piece);
                // An uncut copy keeps its own clip, which may be none, and is not clipped to its
                // computed area. Cut parts are clipped to the part, which lies within the copy's
                // clip already.
                const std::optional<PixelRect> clip = within(
                    pieces.size() == 1 && piece == areas[i] ? copy.clip : std::optional<PixelRect>(piece));
                if (clip && clip->Empty()) continue;
                renderer.SetClip(clip);
                renderer.Draw(*copy.texture, copy.draw);
                drawnPixels += AreaOf(damage ? piece.Intersect(*damage) : piece);
            }
            // If a copy touches 10000 pixels, its parts hold 6000 and the damage meets 1000 of
            // those, then 1000 are drawn, 5000 kept and 4000 saved.
            cost.pixels += drawnPixels;
            cost.kept += pixels - drawnPixels;
            cost.saved += touched - std::min(touched, pixels);
            continue;
        }
        // A veil of a stack: the first one draws all of them where nothing lies between them, and each draws
        // itself over what lies between.
        std::uint64_t pixels = 0;
        // The damage box plays no part here, because Damage returns nothing while there are veils.
        if (veil == veils.begin()) {
            TextureDraw all = copy.draw;
            all.color = veilsColour;
            for (const PixelRect& band : veilBands) {
                if (band.Empty()) continue;
                renderer.SetClip(band);
                renderer.Draw(*copy.texture, all);
                pixels += static_cast<std::uint64_t>(band.width) * static_cast<std::uint64_t>(band.height);
            }
        }
        // Inside this box each veil is drawn at its own turn, so it still shades the copies before
        // it and not those after it.
        if (!veilsBetween.Empty()) {
            renderer.SetClip(veilsBetween);
            renderer.Draw(*copy.texture, copy.draw);
            pixels += static_cast<std::uint64_t>(veilsBetween.width) * static_cast<std::uint64_t>(veilsBetween.height);
        }
        ++cost.draws;
        cost.pixels += pixels;
        cost.saved += touched - std::min(touched, pixels);
    }
    renderer.SetClip(std::nullopt);
    record();
}

namespace {

// What 8-bit "over" blending gives: the colour c at alpha a (0..255) over the value d, rounded.
int Over(int c, int a, int d) {
    // Adding 128 and folding in x >> 8 divides by 255 with rounding and without a division. White
    // at alpha 128 over 0 gives x = 32768, then 32896 >> 8 = 128.
    int x = c * a + d * (255 - a) + 128;
    return (x + (x >> 8)) >> 8;
}

int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::optional<scene::Color> SceneRenderer::CombinedVeil(scene::Color under, scene::Color over) {
    const int a1 = Channel(under.a), a2 = Channel(over.a);
    const int c1[3] = {Channel(under.r), Channel(under.g), Channel(under.b)};
    const int c2[3] = {Channel(over.r), Channel(over.g), Channel(over.b)};
    // Two veils at alpha 128 give 255 - 127 * 127 / 255 = 191.75, so alphas 191 to 193 are tried.
    const double exactAlpha = 255.0 - (255.0 - a1) * (255.0 - a2) / 255.0;
    std::optional<scene::Color> best;
    // Starting at 2 lets only errors of 0 or 1 be accepted. If no candidate does that well, the
    // result stays empty.
    int bestError = 2;
    // The 8-bit alpha and colours nearest to the exact ones whose one blend is furthest within a step of the
    // two blends, over every value below.
    for (int a = static_cast<int>(std::lround(exactAlpha)) - 1; a <= static_cast<int>(std::lround(exactAlpha)) + 1;
         ++a) {
        if (a <= 0 || a > 255) continue;
        int colour[3] = {};
        int worst = 0;
        for (int k = 0; k < 3; ++k) {
            // Solves for the colour whose single blend adds as much as the two did. White over
            // black, both at alpha 128, gives 255 * 128 / 192 = 170 at alpha 192.
            const double exact = (c2[k] * a2 + (255.0 - a2) * c1[k] * a1 / 255.0) / a;
            int channelBest = 256;
            for (int c = static_cast<int>(std::lround(exact)) - 1; c <= static_cast<int>(std::lround(exact)) + 1; ++c) {
                if (c < 0 || c > 255) continue;
                int error = 0;
                // Tries each 8-bit value below and stops once this candidate can no longer beat
                // the best one for the channel.
                for (int d = 0; d < 256 && error < channelBest; ++d)
                    error = std::max(error, std::abs(Over(c, a, d) - Over(c2[k], a2, Over(c1[k], a1, d))));
                if (error < channelBest) {
                    channelBest = error;
                    colour[k] = c;
                }
            }
            worst = std::max(worst, channelBest);
        }
        if (worst < bestError) {
            bestError = worst;
            best = scene::Color{colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, a / 255.0f};
        }
    }
    return best;
}

void SceneRenderer::PlanVeils(const std::vector<PixelRect>& areas, int width, int height) {
    veils.clear();
    veilBands.clear();
    veilsBetween = {};
    const PixelRect frame{0, 0, width, height};
    // Needs the hidden flags to be final. Plain white textures of full frame size differ only in
    // their draw colour, which is what lets one copy stand in for several.
    auto isVeil = [&](std::size_t i) {
        const Copy& copy = copies[i];
        return !hidden[i] && areas[i] == frame && copy.draw.angle == 0.0f && copy.texture->PlainWhite() &&
               copy.draw.color.a > 0.0f && copy.draw.color.a < 1.0f;
    };
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (isVeil(i)) found.push_back(i);
    if (found.size() < 2) return;
    // What lies between the first veil and the last: its bounding box.
    PixelRect between;
    for (std::size_t i = found.front() + 1; i < found.back(); ++i) {
        if (hidden[i] || areas[i].Empty() || std::find(found.begin(), found.end(), i) != found.end()) continue;
        const PixelRect& a = areas[i];
        if (between.Empty()) {
            between = a;
            continue;
        }
        const int left = std::min(between.x, a.x), top = std::min(between.y, a.y);
        const int right = std::max(between.x + between.width, a.x + a.width);
        const int bottom = std::max(between.y + between.height, a.y + a.height);
        between = {left, top, right - left, bottom - top};
    }
    if (between == frame) return;  // nothing is left where the veils lie on each other alone
    scene::Color all = copies[found.front()].draw.color;
    for (std::size_t k = 1; k < found.size(); ++k) {
        // Folds the stack from the bottom up. If one pair has no combined colour, `veils` is still
        // empty and Replay draws each veil as an ordinary copy.
        auto combined = CombinedVeil(all, copies[found[k]].draw.color);
        if (!combined) return;
        all = *combined;
    }
    veils = std::move(found);
    veilsColour = all;
    veilsBetween = between;
    if (between.Empty()) {
        veilBands.push_back(frame);
        return;
    }
    const int right = between.x + between.width, bottom = between.y + between.height;
    // For a 1000 x 600 frame with a 300 x 200 box at (200, 100) the bands are 1000 x 100, 1000 x
    // 300, 200 x 200 and 500 x 200. They do not overlap, so no pixel is shaded twice, and Replay
    // skips empty ones.
    veilBands = {{0, 0, width, between.y},
                 {0, bottom, width, height - bottom},
                 {0, between.y, between.x, between.height},
                 {right, between.y, width - right, between.height}};
}

}  // namespace engine::render
