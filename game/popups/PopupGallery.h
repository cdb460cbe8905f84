#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// A showcase of the message and help popups for looking at them outside a match: it opens the
// templates of `popups` one at a time through the popup manager, each configured as a real flow
// would configure it, and opens the next once the shown one is gone (its own buttons close it).
class PopupGallery : public engine::scene::Component {
    MAQ_COMPONENT(PopupGallery)
public:
    std::vector<engine::scene::TemplateRef> popups;
    // The popup shown, or empty.
    engine::scene::Handle<engine::scene::Node> shown;
    int next = 0;

    static void Describe(engine::scene::ComponentType<PopupGallery>& type);
    void Update() override;

private:
    void Open(const engine::scene::TemplateRef& popupTemplate);
};

}  // namespace game
