#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// A showcase of the value keypad for looking at it and scripting it outside a match: on its first frame
// it opens the keypad under `holder` and shows each amount the keypad delivers in `textDelivered`.
class KeypadGallery : public engine::scene::Component {
    MAQ_COMPONENT(KeypadGallery)
public:
    static inline const std::string TEXT_WAITING = "Digite um valor e toque em OK";

    engine::scene::TemplateRef keypadTemplate;
    engine::scene::Handle<engine::scene::Node> holder;
    engine::scene::Handle<engine::ui::Text> textDelivered;
    std::int32_t deliveries = 0;

    static void Describe(engine::scene::ComponentType<KeypadGallery>& type);
    void Start() override;
};

}  // namespace game
