#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MyUtil.h"

namespace game {

// Bench: the card geometry of the reader with eight classes (every angle range on both halves),
// accepted in the frame they are seen and shown as the colour of `sprite`; the rounded angle, the
// metrics and the touch list as text; a numbered marker on every touch, fading once all fingers lift.
class ConfigTest1 : public engine::scene::Component {
    MAQ_COMPONENT(ConfigTest1)
public:
    using Vector2 = engine::scene::Vector2;
    using Touch = engine::input::Touch;

    static constexpr int COUNTER_TO_READ_CARD = 1;

    engine::scene::Handle<engine::ui::Text> textLog;
    engine::scene::Handle<engine::ui::Text> textLogAngle;
    std::string log;
    engine::scene::Handle<engine::ui::Image> sprite;
    bool isEnableCardReader = true;
    Vector2 point1;
    Vector2 point2;
    bool isRedCard = false;
    bool isGreenCard = false;
    bool isBlueCard = false;
    bool isYellowCard = false;
    bool isPurpleCard = false;
    bool isBlackCard = false;
    bool isPinkCard = false;
    bool isOrangeCard = false;
    std::int32_t cardCounterRed = 0;
    std::int32_t cardCounterGreen = 0;
    std::int32_t cardCounterBlue = 0;
    std::int32_t cardCounterYellow = 0;
    std::int32_t cardCounterPurple = 0;
    std::int32_t cardCounterBlack = 0;
    std::int32_t cardCounterPink = 0;
    std::int32_t cardCounterOrange = 0;
    bool hasReadCard = false;
    std::function<void(MyUtil::ColorPinType)> callback;
    engine::scene::TemplateRef templateTestDot;
    // Markers by finger id (kept whole: platform finger ids need not fit 32 bits).
    std::map<std::int64_t, engine::scene::Handle<engine::scene::Node>> dots;
    std::int32_t amountTouches = 0;

    static void Describe(engine::scene::ComponentType<ConfigTest1>& type);
    void Update() override;

    // Destroys every marker of the scene and forgets them.
    void OnClickClear();

    static std::vector<Touch> GetTouchsByY();
    static float GetAngle(Vector2 pointA, Vector2 pointB);
    bool IsDotsOnLeftSide(float posX1, float posX2) const;
    // Clears the eight class flags and counters.
    void ResetCardReaderData();
    // The world position (world units, z = 0) of a screen point in pixels.
    engine::scene::Vector3 TransformPosDotToVista(float posX, float posY) const;

private:
    void Classify(const std::vector<Touch>& sortedTouches);
    void Accept();
    void PlaceMarkers(const std::vector<Touch>& touches);
    void SetSpriteColor(engine::scene::Color color);
};

}  // namespace game
