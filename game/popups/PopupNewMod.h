#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/TweenService.h"
#include "engine/layout/ArtName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// A carousel of pages that explain the game modes: a title, a picture and a message per page, a dot
// per page under `spawnBullets` (the current one `spriteSelected`), back and next buttons that stop at
// the ends, and a close button. A new page slides in from the side it comes from.
class PopupNewMod : public engine::scene::Component {
    MAQ_COMPONENT(PopupNewMod)
public:
    // Seconds a page takes to slide in, and how far (layout units) it starts from its place.
    static constexpr float SLIDE_DURATION = 0.3f;
    static constexpr float SLIDE_DISTANCE = 160.0f;

    engine::scene::Handle<engine::scene::Node> spawnBullets;
    engine::scene::TemplateRef templateBullet;
    engine::scene::Handle<engine::ui::Text> textMessage;
    engine::scene::Handle<engine::ui::Text> textTitle;
    engine::scene::Handle<engine::ui::Image> image;
    std::vector<std::string> messages;
    std::vector<std::string> titles;
    std::vector<engine::layout::ArtName> images;
    std::vector<engine::scene::Handle<engine::ui::Image>> bullets;
    std::int32_t index = 0;
    engine::layout::ArtName spriteSelected;
    engine::layout::ArtName spriteNormal;

    static void Describe(engine::scene::ComponentType<PopupNewMod>& type);

    // Makes the dots and shows page `index` (brought inside the pages when the template's is not).
    void Start() override;

    // The next (previous) page; nothing on the last (first) one. No sound.
    void OnClickNext();
    void OnClickBack();
    // Sound Click2, then the popup closes.
    void OnClickClose();

private:
    int PageCount() const { return static_cast<int>(messages.size()); }
    void Turn(int step);
    void ShowDot(int page, const engine::layout::ArtName& sprite);
    void ShowPage();
    void Slide(int direction);

    struct Rest {
        engine::scene::Handle<engine::scene::Node> node;
        float x = 0.0f;
        float alpha = 1.0f;
    };
    std::vector<Rest> slid;  // the page's nodes and where they rest
};

}  // namespace game
