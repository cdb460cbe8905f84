#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Bench: on its first frame shows the display metrics and sizes `sprite` to 50 mm x 80 mm at the
// reported density.
class ConfigTest : public engine::scene::Component {
    MAQ_COMPONENT(ConfigTest)
public:
    static constexpr float WIDTH_INCHES = 1.968504f;
    static constexpr float HEIGHT_INCHES = 3.1496062f;

    engine::scene::Handle<engine::ui::Text> textLog;
    std::string log;
    engine::scene::Handle<engine::ui::Image> sprite;

    static void Describe(engine::scene::ComponentType<ConfigTest>& type);
    void Start() override;
};

}  // namespace game
