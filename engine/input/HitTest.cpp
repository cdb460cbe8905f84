/*
 * Finds the node under a layout point with a depth-first walk that stops at the first node
 * accepted. Pick and RaycastLayer share the walk and differ in the test they hand it: Pick minds
 * transparency and clipping and compares hit rectangles, RaycastLayer compares layer numbers and
 * asks colliders. Rectangle tests go through ToLocal, which undoes a node's rotation and scale on
 * the point, so the comparison is with half sizes around the centre. Layer names sit in one table
 * shared by the whole program.
 */
#include "engine/input/HitTest.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/input/Input.h"
#include "engine/input/PointerHandler.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Drawable.h"
#include "engine/ui/Toggle.h"

namespace engine::input {

namespace {

// Built on first use, so DefineLayer works even during static initialisation. std::less<> lets
// find take a string_view without building a string.
std::map<std::string, int, std::less<>>& LayerNames() {
    static std::map<std::string, int, std::less<>> names{{"Default", 0}};
    return names;
}

// Whether `point` lies on the node's own rectangle (its size, not a control's finger-sized area).
bool OnRectangle(const scene::Node& node, scene::Vector2 point) {
    scene::Vector2 local;
    if (!HitTest::ToLocal(node, point, local)) return false;
    return std::fabs(local.x) <= node.size.x * 0.5f && std::fabs(local.y) <= node.size.y * 0.5f;
}

// Reverse draw order below `node` (the node itself last); `accept` decides for one node. With a `clipPoint`,
// the children of a node that clips them (clipChildren) take it only on that node's rectangle, where
// they are drawn.
template <class Accept>
scene::Node* Search(scene::Node& node, float parentAlpha, bool isRoot, bool needAlpha, const scene::Vector2* clipPoint,
                    const Accept& accept) {
    if (!node.ActiveSelf() || node.IsDestroying()) return nullptr;
    // Two nested tints of 0.5 give 0.25 here; a single 0 ends the whole branch.
    float alpha = parentAlpha * node.tint.a;
    if (needAlpha && alpha <= 0.0f) return nullptr;  // children inherit the transparency
    const auto& children = node.Children();
    // Clipping hides only the children: the node itself is still offered to accept, which matters
    // for a button whose hit area reaches beyond its drawn rectangle. The tree's roots never clip.
    const bool childrenShown = !(clipPoint && node.clipChildren && !isRoot) || OnRectangle(node, *clipPoint);
    // The index is unsigned, so it is compared before it is decremented; an empty list ends the
    // loop at once.
    for (std::size_t i = children.size(); childrenShown && i-- > 0;)
        if (scene::Node* hit = Search(*children[i], alpha, false, needAlpha, clipPoint, accept)) return hit;
    // A root only holds the others and is never returned as a hit.
    if (!isRoot && accept(node)) return &node;
    return nullptr;
}

template <class Accept>
scene::Node* SearchTree(scene::SceneTree& tree, bool needAlpha, const scene::Vector2* clipPoint, const Accept& accept) {
    if (scene::Node* hit = Search(tree.PersistentRoot(), 1.0f, true, needAlpha, clipPoint, accept)) return hit;
    return Search(tree.SceneRoot(), 1.0f, true, needAlpha, clipPoint, accept);
}

}  // namespace

bool HitTest::ToLocal(const scene::Node& node, scene::Vector2 layoutPoint, scene::Vector2& local) {
    scene::Transform2D world = scene::WorldTransform(node);
    // A zero determinant means the transform has no inverse. `local` is then left unset, so
    // callers must check the result before using it.
    if (world.a * world.d - world.b * world.c == 0.0f) return false;
    local = world.Inverse().Apply(layoutPoint);
    return true;
}

float HitTest::MinimumTargetUnits() {
    float dpi = platform::ScreenMetrics::Main().Dpi();
    int width = Input::Main().ScreenWidth();
    // Written as a negation so that a NaN density is rejected too; the width check prevents a
    // division by zero.
    if (!(dpi > 0.0f) || width <= 0) return 0.0f;
    // Millimetres to inches to pixels to layout units: at 254 dpi 9 mm is 90 pixels, which on a
    // screen 1080 pixels wide is 60 units.
    return MIN_TARGET_MILLIMETRES * dpi / 25.4f * 720.0f / static_cast<float>(width);
}

scene::Vector2 HitTest::HitSize(const scene::Node& node) {
    scene::Vector2 size = node.size;
    // A node without area is not enlarged, so the minimum never makes an empty button touchable.
    if (size.x <= 0.0f || size.y <= 0.0f) return size;
    bool control = false;
    for (auto& component : node.Components())
        if (component->IsLive() &&
            (dynamic_cast<const ui::Button*>(component.get()) || dynamic_cast<const ui::Toggle*>(component.get())))
            control = true;
    if (!control) return size;
    float minimum = MinimumTargetUnits();
    if (minimum <= 0.0f) return size;
    scene::Transform2D world = scene::WorldTransform(node);
    float sx = world.ScaleX(), sy = world.ScaleY();
    // The minimum is in screen units and the size in local ones, so it is divided by the scale:
    // with a minimum of 60 and a scale of 0.5, a width of 100 grows to 120.
    if (sx > 0.0f) size.x = std::max(size.x, minimum / sx);
    if (sy > 0.0f) size.y = std::max(size.y, minimum / sy);
    return size;
}

bool HitTest::Contains(const scene::Node& node, scene::Vector2 layoutPoint) {
    scene::Vector2 local;
    if (!ToLocal(node, layoutPoint, local)) return false;
    scene::Vector2 size = HitSize(node);
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    return local.x >= -hw && local.x <= hw && local.y >= -hh && local.y <= hh;
}

// A raycastTarget drawable counts even without a handler, so it keeps touches from nodes beneath
// it.
bool HitTest::CatchesPointer(const scene::Node& node) {
    for (auto& component : node.Components()) {
        if (!component->IsLive()) continue;
        if (auto* drawable = dynamic_cast<const ui::Drawable*>(component.get()); drawable && drawable->raycastTarget)
            return true;
        if (dynamic_cast<const PointerHandler*>(component.get())) return true;
    }
    return false;
}

// Walks up to the root for a single node; Search builds the same product on its way down.
float HitTest::AccumulatedAlpha(const scene::Node& node) {
    float alpha = 1.0f;
    for (const scene::Node* n = &node; n; n = n->Parent()) alpha *= n->tint.a;
    return alpha;
}

scene::Node* HitTest::Pick(scene::SceneTree& tree, scene::Vector2 layoutPoint) {
    // Beyond the frame (the side margins of a short screen) only the fillScreen nodes take touches.
    const bool onFrame = tree.FrameContains(layoutPoint);
    // The size check is needed because Contains includes edges and would accept the exact centre
    // of a zero-sized node.
    return SearchTree(tree, true, &layoutPoint, [&](scene::Node& n) {
        return (onFrame || n.fillScreen) && n.size.x > 0 && n.size.y > 0 && CatchesPointer(n) &&
               Contains(n, layoutPoint);
    });
}

scene::Node* HitTest::RaycastLayer(scene::SceneTree& tree, scene::Vector2 layoutPoint, int layer) {
    if (!tree.FrameContains(layoutPoint)) return nullptr;
    // With no clip point, colliders inside a clipping node are found even where they are not
    // drawn.
    return SearchTree(tree, false, nullptr, [&](scene::Node& n) {
        if (n.layer != layer) return false;
        for (auto& component : n.Components())
            if (auto* collider = dynamic_cast<const ui::Collider*>(component.get());
                collider && collider->IsLive() && collider->Contains(layoutPoint))
                return true;
        return false;
    });
}

scene::Node* HitTest::RaycastLayer(scene::SceneTree& tree, scene::Vector2 layoutPoint, std::string_view layerName) {
    int layer = LayerFromName(layerName);
    // Negative numbers mean "not found", so a layer defined with one can't be reached by name.
    return layer < 0 ? nullptr : RaycastLayer(tree, layoutPoint, layer);
}

// Defining a name again replaces its number, "Default" included.
void HitTest::DefineLayer(std::string name, int layer) { LayerNames()[std::move(name)] = layer; }

int HitTest::LayerFromName(std::string_view name) {
    auto& names = LayerNames();
    auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
}

}  // namespace engine::input
