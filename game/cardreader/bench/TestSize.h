#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Bench: the 50 mm x 80 mm rectangle drawn from a switchable density, the platform's ("Original")
// or a fixed 189 dots per inch ("Do site").
class TestSize : public engine::scene::Component {
    MAQ_COMPONENT(TestSize)
public:
    static constexpr float FIXED_DPI = 189.0f;
    static constexpr float WIDTH_INCHES = 1.968504f;
    static constexpr float HEIGHT_INCHES = 3.1496062f;
    static inline const std::string TEXT_ORIGINAL = "Original";
    static inline const std::string TEXT_FIXED = "Do site";

    engine::scene::Handle<engine::ui::Image> sprite;
    std::string log;
    engine::scene::Handle<engine::ui::Text> textLog;
    bool isOriginal = true;
    engine::scene::Handle<engine::ui::Text> textDpi;
    // Set by the screen; 0 or less takes the platform's density on the first frame.
    float dpi = 0.0f;
    float widthInches = WIDTH_INCHES;
    float heightInches = HEIGHT_INCHES;
    float widthPixel = 0.0f;
    float heightPixel = 0.0f;
    float ratio = 0.0f;

    static void Describe(engine::scene::ComponentType<TestSize>& type);
    void Start() override;

    void UpdateLog();
    // Switches between the platform's density and the fixed one.
    void OnClickChange();

private:
    void Resize();
    void SetDpiText(const std::string& text);
};

}  // namespace game
