/*
 * Finds the buttons and toggles that can be tapped at this moment and describes what is wrong with
 * their places or sizes. Reachable walks the tree and keeps a box for each control that takes a
 * touch at its own centre, and both public checks start from that list. Problems holds the boxes
 * against the frame. SmallTargets swaps them for the hit areas, cut to the frame, and converts
 * these to millimetres. Both end with AddOverlaps, which compares the boxes pair by pair.
 */
#include "engine/host/ButtonLayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/HitTest.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine::host {

namespace {

// Edges in screen layout units with y growing upwards. The node is borrowed, so a box is good only
// until the tree changes.
struct Box {
    scene::Node* node = nullptr;
    float left = 0, right = 0, bottom = 0, top = 0;
};

// Classes derived from ui::Button or ui::Toggle count too, since dynamic_cast accepts them.
bool IsControl(const scene::Node& node) {
    for (auto& component : node.Components()) {
        if (!component->IsLive()) continue;
        if (dynamic_cast<const ui::Button*>(component.get()) || dynamic_cast<const ui::Toggle*>(component.get()))
            return true;
    }
    return false;
}

// Climbs from the node towards the root. A node counts as inside itself, which Reachable needs
// when the hit is the control's own node.
bool Inside(const scene::Node* node, const scene::Node* ancestor) {
    for (const scene::Node* n = node; n; n = n->Parent())
        if (n == ancestor) return true;
    return false;
}

bool GalleryOnly(const scene::Node* node) {
    for (const scene::Node* n = node; n; n = n->Parent())
        if (n->name.starts_with(ButtonLayoutCheck::GALLERY_ONLY_PREFIX)) return true;
    return false;
}

// A rectangle of the node centred on it, on the screen (screen layout units, origin at the centre), as
// an upright box.
Box BoxOf(scene::Node& node, scene::Vector2 size) {
    scene::Transform2D world = scene::WorldTransform(node);
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    // The edges start inside out, so the first corner sets all four. Taking the extremes of the
    // turned corners keeps the box upright: a 200 x 100 node turned by 90 degrees gives a box 100
    // wide and 200 high.
    Box box{&node, 1e30f, -1e30f, 1e30f, -1e30f};
    for (scene::Vector2 corner : {scene::Vector2{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) {
        scene::Vector2 p = world.Apply(corner);
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

std::string Describe(const Box& box) {
    char text[96];
    std::snprintf(text, sizeof text, " [%.0f..%.0f x %.0f..%.0f]", box.left, box.right, box.bottom, box.top);
    return box.node->Path() + text;
}

// Every button or toggle a touch at its centre reaches, in draw order.
std::vector<Box> Reachable(scene::SceneTree& tree) {
    std::vector<Box> reachable;
    auto collect = [&](scene::Node& node) {
        if (!node.ActiveInHierarchy() || node.IsDestroying()) return false;
        if (IsControl(node) && node.size.x > 0 && node.size.y > 0) {
            Box box = BoxOf(node, node.size);
            scene::Vector2 centre{(box.left + box.right) * 0.5f, (box.bottom + box.top) * 0.5f};
            scene::Node* hit = input::HitTest::Pick(tree, centre);
            // The topmost node is often a label or icon within the control, so a hit on a
            // descendant counts as reaching it.
            if (hit && Inside(hit, &node)) reachable.push_back(box);
        }
        return true;
    };
    tree.SceneRoot().Visit(collect);
    tree.PersistentRoot().Visit(collect);
    return reachable;
}

void AddOverlaps(const std::vector<Box>& reachable, std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        for (std::size_t j = i + 1; j < reachable.size(); ++j) {
            const Box& a = reachable[i];
            const Box& b = reachable[j];
            // A control nested in another one shares its area by design, so such a pair is no
            // overlap.
            if (Inside(a.node, b.node) || Inside(b.node, a.node)) continue;
            // Negative when the boxes lie apart. Spans 0..100 and 98..200 share 2 units, which is
            // more than TOLERANCE, but the pair counts only if the heights cross by more than that
            // too.
            float width = std::min(a.right, b.right) - std::max(a.left, b.left);
            float height = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
            if (width > ButtonLayoutCheck::TOLERANCE && height > ButtonLayoutCheck::TOLERANCE)
                problems.push_back(Describe(a) + ": overlaps " + Describe(b));
        }
    }
}

}  // namespace

std::vector<std::string> ButtonLayoutCheck::Problems(scene::SceneTree& tree) {
    std::vector<Box> reachable = Reachable(tree);
    std::vector<std::string> problems;
    scene::Vector2 frame = tree.FrameSize();
    // The origin is at the centre, so the limit is half the frame, scaled from content to screen
    // units. A frame 720 wide at scale 1 lets a box reach from -361 to 361.
    float halfWidth = frame.x * tree.ContentScale() * 0.5f + TOLERANCE;
    float halfHeight = frame.y * tree.ContentScale() * 0.5f + TOLERANCE;
    for (const Box& box : reachable)
        if (box.left < -halfWidth || box.right > halfWidth || box.bottom < -halfHeight || box.top > halfHeight)
            problems.push_back(Describe(box) + ": not fully on the screen");
    AddOverlaps(reachable, problems);
    return problems;
}

std::vector<std::string> ButtonLayoutCheck::SmallTargets(scene::SceneTree& tree, float minMillimetres,
                                                         float pixelsPerUnit, float pixelsPerMillimetre) {
    // The hit areas, as far as they lie on the frame (beyond it nothing takes a touch).
    std::vector<Box> reachable = Reachable(tree);
    std::erase_if(reachable, [](const Box& box) { return GalleryOnly(box.node); });
    scene::Vector2 frame = tree.FrameSize();
    float halfWidth = frame.x * tree.ContentScale() * 0.5f, halfHeight = frame.y * tree.ContentScale() * 0.5f;
    for (Box& box : reachable) {
        // Reachability was judged with the node's own size. From here on the hit area counts, for
        // the size and for the overlaps alike.
        box = BoxOf(*box.node, input::HitTest::HitSize(*box.node));
        box.left = std::max(box.left, -halfWidth);
        box.right = std::min(box.right, halfWidth);
        box.bottom = std::max(box.bottom, -halfHeight);
        box.top = std::min(box.top, halfHeight);
    }
    std::vector<std::string> problems;
    // Pixels per unit over pixels per millimetre leaves millimetres per unit. At 1.5 and 18, a box
    // 108 units wide measures 9 mm, and the slack is about 0.03 mm.
    float unitsToMillimetres = pixelsPerUnit / pixelsPerMillimetre;
    // Half a pixel of slack: a box rounded to whole pixels is what the finger meets.
    float slack = 0.5f / pixelsPerMillimetre;
    for (const Box& box : reachable) {
        float width = (box.right - box.left) * unitsToMillimetres;
        float height = (box.top - box.bottom) * unitsToMillimetres;
        if (width + slack < minMillimetres || height + slack < minMillimetres) {
            char text[64];
            std::snprintf(text, sizeof text, ": %.1f x %.1f mm", width, height);
            problems.push_back(Describe(box) + text);
        }
    }
    AddOverlaps(reachable, problems);
    return problems;
}

}  // namespace engine::host
