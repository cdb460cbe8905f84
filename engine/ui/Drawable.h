#pragma once

#include "engine/scene/Component.h"

namespace engine::render {
class DrawContext;
}

namespace engine::ui {

// A component that draws into its node's rectangle. The scene renderer draws nodes in tree order
// (a parent before its children, siblings in order), one Drawable per node at most, and skips
// inactive nodes. Tint and alpha multiply down the tree.
class Drawable : public scene::Component {
public:
    // Whether the drawn rectangle catches pointer presses, hiding what lies below it from the pointer.
    bool raycastTarget = true;

    virtual void Draw(render::DrawContext& context) = 0;
};

}  // namespace engine::ui
