#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"

namespace engine::input {

// Finding what lies under a point. Points are layout units centred on the screen, y up
// (Input::PixelsToLayout). Nodes are searched in reverse draw order: the persistent root above the
// scene root, a node's children above the node, later siblings above earlier ones. Inactive and
// destroyed nodes and their subtrees are skipped.
class HitTest {
public:
    // The topmost node that catches the pointer at the point, or null. A node catches it when it has a
    // live Drawable with raycastTarget or a live PointerHandler component, its alpha (the product of
    // the tints' alpha from it up to the root) is above 0 and the point lies inside its rectangle
    // (its hit size, turned and scaled by its world transform).
    static scene::Node* Pick(scene::SceneTree& tree, scene::Vector2 layoutPoint);

    // The topmost node on `layer` whose live ui::Collider contains the point, or null. Transparency
    // does not matter here.
    static scene::Node* RaycastLayer(scene::SceneTree& tree, scene::Vector2 layoutPoint, int layer);
    // The same by layer name (DefineLayer); an unknown name finds nothing.
    static scene::Node* RaycastLayer(scene::SceneTree& tree, scene::Vector2 layoutPoint, std::string_view layerName);

    // Buttons and toggles take touches on at least this much on both axes at the screen's density
    // (ScreenMetrics), centred on them, however small they are drawn: a finger's width.
    static constexpr float MIN_TARGET_MILLIMETRES = 9.0f;
    // That minimum in screen layout units on the current screen; 0 while the density is unknown.
    static float MinimumTargetUnits();
    // The rectangle, in the node's local units and centred on it, on which it takes touches: its size,
    // grown for a button or toggle to the minimum target on screen.
    static scene::Vector2 HitSize(const scene::Node& node);

    // Whether the point lies inside the node's hit rectangle (HitSize; edges included). A node scaled
    // to nothing contains no point.
    static bool Contains(const scene::Node& node, scene::Vector2 layoutPoint);
    // The point in the node's local frame (origin at its centre). False when the node is scaled to nothing.
    static bool ToLocal(const scene::Node& node, scene::Vector2 layoutPoint, scene::Vector2& local);
    static bool CatchesPointer(const scene::Node& node);
    static float AccumulatedAlpha(const scene::Node& node);

    // Named layers: "Default" is 0; others are defined by the app (e.g. DefineLayer("LayerItem", 8)).
    static void DefineLayer(std::string name, int layer);
    // The layer of that name, or -1.
    static int LayerFromName(std::string_view name);
};

}  // namespace engine::input
