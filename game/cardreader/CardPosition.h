#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MyUtil.h"

namespace game {

// Recognises a player card laid on the glass from its two extreme touches: the direction of the line
// from the lowest to the highest touch and the half of the screen they lie on give one of the six
// colours. A colour seen in COUNTER_TO_READ_CARD frames since arming (or a keypad key 1 to 6) is
// delivered once through `callback`, after the reader has disarmed itself. Works only while the
// match is played with cards.
class CardPosition : public engine::scene::Component {
    MAQ_COMPONENT(CardPosition)
public:
    using ColorPinType = MyUtil::ColorPinType;
    using Vector2 = engine::scene::Vector2;
    using Touch = engine::input::Touch;

    // The ranges of the line's direction, tested in this order with both bounds inclusive.
    enum class AngleRange { Horizontal, RisingRight, Vertical, RisingLeft, None };

    static constexpr int COUNTER_TO_READ_CARD = 2;
    static constexpr float PI = 3.1415927f;
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float WIDTH_INCHES = 1.968504f;
    // The diagnostic text keeps its header and at most this many characters of angle lines.
    static constexpr std::size_t LOG_MAX_ANGLE_TEXT = 2048;

    engine::scene::Handle<engine::ui::Text> textLog;
    std::string log;
    engine::scene::Handle<engine::ui::Image> sprite;
    std::function<void(ColorPinType)> callback;
    bool isEnableCardReader = false;
    Vector2 point1;
    Vector2 point2;
    bool isRedCard = false;
    bool isGreenCard = false;
    bool isBlueCard = false;
    bool isPurpleCard = false;
    bool isYellowCard = false;
    bool isGreyCard = false;
    std::int32_t cardCounterRed = 0;
    std::int32_t cardCounterGreen = 0;
    std::int32_t cardCounterBlue = 0;
    std::int32_t cardCounterPurple = 0;
    std::int32_t cardCounterYellow = 0;
    std::int32_t cardCounterGrey = 0;
    bool hasReadCard = false;

    static void Describe(engine::scene::ComponentType<CardPosition>& type);

    // Builds and shows the diagnostic text.
    void Start() override;
    // A new screen size: the text's header tells it.
    void OnScreenChanged() override;
    // The frame step: keys, classification, acceptance, delivery.
    void Update() override;

    // Arms the reader and starts a fresh read (points, flags, counters cleared).
    void StartRead();
    // Disarms the reader; flags and counters keep their values.
    void StopRead();
    // Clears the six colour flags and the six counters.
    void ResetCardReaderData();

    // True when the midpoint of the two x values lies left of the screen's centre line.
    bool IsDotsOnLeftSide(float posX1, float posX2) const;
    static bool IsDotsOnLeftSide(float posX1, float posX2, int screenWidth);

    // Direction of the line from pointA (the lower point) to pointB in degrees, 0 to 180, in single precision.
    static float GetAngle(Vector2 pointA, Vector2 pointB);
    static AngleRange GetAngleRange(float angle);

    // Copies of the current touches, lowest first. Touches at the same height are ordered by x, then by
    // finger id, so that the lowest and the highest do not depend on the order the fingers came down.
    static std::vector<Touch> GetTouchsByY();
    // The order GetTouchsByY sorts by (a total order, also for non-finite positions).
    static bool IsLowerTouch(const Touch& a, const Touch& b);

private:
    void Classify(const engine::input::Input& input);
    void AppendAngleToLog(float angle);
    // The diagnostic text's header from the screen metrics, before the angles read so far.
    void WriteLogHeader();

    std::size_t logHeaderLength = 0;
};

}  // namespace game
