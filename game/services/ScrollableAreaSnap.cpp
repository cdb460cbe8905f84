/*
 * Start clones one dot per page position and keeps the dots' images in the same order, so a page
 * index is also a dot index. Update looks for the page nearest to the content's x and repaints the
 * dots when that page changes.
 */
#include "game/services/ScrollableAreaSnap.h"

#include <cmath>

namespace game {

void ScrollableAreaSnap::Describe(engine::scene::ComponentType<ScrollableAreaSnap>& type) {
    type.Field("templateDotPage", &ScrollableAreaSnap::templateDotPage)
        .Field("positions", &ScrollableAreaSnap::positions)
        .Field("content", &ScrollableAreaSnap::content);
}

void ScrollableAreaSnap::Start() {
    dots.clear();
    if (!templateDotPage) return;
    int count = static_cast<int>(positions.size());
    for (int i = 0; i < count; ++i) {
        engine::scene::Node& dot = GetNode().AddChild(templateDotPage.prototype->Clone());
        // Subtracting half the row's width centres it: three pages give x of -0.3, 0 and 0.3,
        // placed at -30, 0 and 30 layout units.
        float x = static_cast<float>(i) * DISTANCE_BETWEEN_DOTS -
                  static_cast<float>(count - 1) * DISTANCE_BETWEEN_DOTS * 0.5f;
        dot.position = {x * 100.0f, 0.0f, 0.0f};
        engine::ui::Image* image = dot.GetComponentInChildren<engine::ui::Image>();
        if (image) image->SetSprite(i == 0 ? NAME_DOT_FILLED : NAME_DOT_EMPTY);
        // A dot without an image is added too, which keeps later indices aligned with their pages.
        dots.emplace_back(image);
    }
}

int ScrollableAreaSnap::NearestPage(const std::vector<float>& positions, float x) {
    int nearest = -1;
    float best = 0.0f;
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
        float distance = std::fabs(positions[i] - x);
        // The first page is taken whatever its distance.
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

void ScrollableAreaSnap::Update() {
    engine::scene::Node* paged = content.Get();
    if (!paged) return;
    int nearest = NearestPage(positions, paged->position.x / 100.0f);
    // The index starts at -1, so the first page found causes a repaint.
    if (nearest < 0 || nearest == indexMostNear) return;
    indexMostNear = nearest;
    ChangeDotMark(nearest);
}

void ScrollableAreaSnap::ChangeDotMark(int index) {
    for (auto& dot : dots)
        if (auto* image = dot.Get()) image->SetSprite(NAME_DOT_EMPTY);
    if (index < 0 || index >= static_cast<int>(dots.size())) return;
    if (auto* image = dots[index].Get()) image->SetSprite(NAME_DOT_FILLED);
}

}  // namespace game
