#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"

namespace game {

// A centred row of page dots that marks the page of a horizontally paged content nearest to view: the
// page whose `positions` entry (the content's local x, world units) is nearest to the content's local
// x. It marks the dots only; it does not move the content.
class ScrollableAreaSnap : public engine::scene::Component {
    MAQ_COMPONENT(ScrollableAreaSnap)
public:
    static constexpr float DISTANCE_BETWEEN_DOTS = 0.3f;
    static constexpr const char* NAME_DOT_FILLED = "page_dot_on";
    static constexpr const char* NAME_DOT_EMPTY = "page_dot_off";

    engine::scene::TemplateRef templateDotPage;
    std::vector<float> positions;
    std::vector<engine::scene::Handle<engine::ui::Image>> dots;
    engine::scene::Handle<engine::scene::Node> content;
    std::int32_t indexMostNear = -1;

    static void Describe(engine::scene::ComponentType<ScrollableAreaSnap>& type);

    // Creates the dots (dot 0 filled).
    void Start() override;
    void Update() override;

    // Every dot empty, then dot `index` filled (an index without a dot fills none).
    void ChangeDotMark(int index);

    // The page whose position is nearest to x (the lower index on a tie), or -1 without pages.
    static int NearestPage(const std::vector<float>& positions, float x);
};

}  // namespace game
