#pragma once

#include <string>
#include <vector>

#include "engine/scene/SceneTree.h"

namespace engine::host {

// Checks what a player can tap right now: every button or toggle that a touch at its centre reaches
// (it, or a node inside it, is the topmost under the finger) must lie fully on the frame the screen
// shows, and no two of them may overlap. Problems read "Node/Path: ..." (empty: none).
class ButtonLayoutCheck {
public:
    // Boxes may cross by this much (layout units) before it counts: anti-aliased edges that touch.
    static constexpr float TOLERANCE = 1.0f;

    static std::vector<std::string> Problems(scene::SceneTree& tree);

    // A node whose name starts with this, and all inside it, is a test scene's own control (a gallery's
    // bar of buttons that choose what to show), never on a player's screen: SmallTargets leaves it out.
    static constexpr const char* GALLERY_ONLY_PREFIX = "GalleryOnly";

    // The same reachable buttons and toggles measured on the real screen by their hit areas
    // (input::HitTest::HitSize, as far as they lie on the frame): every one must be at
    // least `minMillimetres` on both axes at `pixelsPerMillimetre` (the density), with `pixelsPerUnit`
    // screen pixels per screen layout unit; and none may overlap. Controls within a GALLERY_ONLY_PREFIX
    // node are left out. Problems read as above.
    static std::vector<std::string> SmallTargets(scene::SceneTree& tree, float minMillimetres, float pixelsPerUnit,
                                                 float pixelsPerMillimetre);
};

}  // namespace engine::host
