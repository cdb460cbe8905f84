/*
 * Turns the touches on the glass into one of six card colours and hands it to a callback once.
 * StartRead clears the last read and arms the reader; Update then polls each frame, takes a keypad
 * key as a read at once, and lets Classify count at most one colour per frame from the angle and
 * side of the two extreme touches. The six flags and six counters are walked in one order, which
 * has to match ColorPinType because the index is cast to it. A delivery disarms the reader, so the
 * next card needs another StartRead.
 */
#include "game/cardreader/CardPosition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/platform/ScreenMetrics.h"
#include "game/cardreader/NumberText.h"

namespace game {

using engine::input::Input;
using engine::input::Key;

void CardPosition::Describe(engine::scene::ComponentType<CardPosition>& t) {
    t.Field("textLog", &CardPosition::textLog).Field("sprite", &CardPosition::sprite);
}

void CardPosition::Start() {
    log.clear();
    logHeaderLength = 0;
    WriteLogHeader();
}

void CardPosition::OnScreenChanged() {
    // Before Start there is nothing to refresh: Start writes the header itself.
    if (HasStarted()) WriteLogHeader();
}

void CardPosition::WriteLogHeader() {
    auto& metrics = engine::platform::ScreenMetrics::Main();
    float dpi = metrics.Dpi();
    int width = metrics.PixelWidth();
    // A screen without a width (not yet known) shows a ratio of 0 instead of dividing by zero.
    float ratio = width > 0 ? 720.0f / static_cast<float>(width) : 0.0f;
    std::string header = "\nwidthInches: " + NumberText::Float(WIDTH_INCHES) + "\ndpi: " + NumberText::Float(dpi) +
                         "\nwidthPixel: " + NumberText::Float(dpi * WIDTH_INCHES) +
                         "\nScreenWidth: " + NumberText::Int(width) + "\nRatio: " + NumberText::Float(ratio);
    // The angles read so far stay below the new header.
    log = header + log.substr(std::min(logHeaderLength, log.size()));
    // Remembered so that the next header replaces this one and the trimming leaves it whole.
    logHeaderLength = header.size();
    if (auto* text = textLog.Get()) text->SetText(log);
}

void CardPosition::Update() {
    if (!isEnableCardReader || !MyUtil::playWithCards) return;
    const Input& input = Input::Main();

    bool* const flags[] = {&isRedCard, &isGreenCard, &isBlueCard, &isPurpleCard, &isYellowCard, &isGreyCard};
    std::int32_t* const counters[] = {&cardCounterRed,    &cardCounterGreen,  &cardCounterBlue,
                                      &cardCounterPurple, &cardCounterYellow, &cardCounterGrey};
    static constexpr Key KEYS[] = {Key::Keypad1, Key::Keypad2, Key::Keypad3, Key::Keypad4, Key::Keypad5, Key::Keypad6};

    for (int i = 0; i < 6; ++i) {
        if (input.GetKeyDown(KEYS[i])) {
            hasReadCard = true;
            *flags[i] = true;
            break;
        }
    }

    if (input.TouchCount() >= 2) Classify(input);

    for (int i = 0; i < 6; ++i) {
        if (*counters[i] >= COUNTER_TO_READ_CARD) {
            // Drops the other colours' counts, and also a key's flag set earlier in this frame:
            // touches that complete a read win over the key. The matching frames need not be
            // adjacent, since a frame with another colour or none resets nothing.
            ResetCardReaderData();
            *flags[i] = true;
            hasReadCard = true;
            break;
        }
    }

    if (!hasReadCard) return;
    // The callback may re-arm this reader or replace the callback: take everything it needs first.
    auto deliver = callback;
    // Disarming after the call would undo a StartRead made inside the callback.
    hasReadCard = false;
    isEnableCardReader = false;
    std::optional<ColorPinType> color;
    for (int i = 0; i < 6; ++i) {
        if (*flags[i]) {
            color = static_cast<ColorPinType>(i);
            break;
        }
    }
    if (deliver && color) deliver(*color);
}

// Needs at least one touch, as both iterators are dereferenced; Update calls it with two or more.
void CardPosition::Classify(const Input& input) {
    const auto& touches = input.Touches();
    // The first and the last touch of the sorted list, found without sorting.
    auto [lowest, highest] = std::minmax_element(touches.begin(), touches.end(), IsLowerTouch);
    point1 = lowest->position;
    point2 = highest->position;

    float angle = GetAngle(point1, point2);
    AppendAngleToLog(angle);
    bool isLeft = IsDotsOnLeftSide(point1.x, point2.x);

    // The diagonals count on one side only: rising right on the right half, or rising left on the
    // left half, is no card.
    switch (GetAngleRange(angle)) {
        case AngleRange::Horizontal: ++(isLeft ? cardCounterBlue : cardCounterRed); break;
        case AngleRange::RisingRight:
            if (isLeft) ++cardCounterYellow;
            break;
        case AngleRange::Vertical: ++(isLeft ? cardCounterGreen : cardCounterPurple); break;
        case AngleRange::RisingLeft:
            if (!isLeft) ++cardCounterGrey;
            break;
        case AngleRange::None: break;
    }
}

void CardPosition::AppendAngleToLog(float angle) {
    log += "\nAngleFinal: ";
    log += NumberText::Float(angle);
    // Keep the text bounded while a shape that is no card lies on an armed reader: drop the oldest lines.
    std::size_t header = std::min(logHeaderLength, log.size());
    if (log.size() - header <= LOG_MAX_ANGLE_TEXT) return;
    // Cuts to the last 1024 characters or fewer, starting at a line break, so that trimming is not
    // needed again on the very next line.
    std::size_t cut = log.find('\n', log.size() - LOG_MAX_ANGLE_TEXT / 2);
    if (cut == std::string::npos) cut = log.size();
    log.erase(header, cut - header);
}

void CardPosition::StartRead() {
    point1 = {};
    point2 = {};
    ResetCardReaderData();
    hasReadCard = false;
    isEnableCardReader = true;
}

void CardPosition::StopRead() { isEnableCardReader = false; }

void CardPosition::ResetCardReaderData() {
    isRedCard = isGreenCard = isBlueCard = isPurpleCard = isYellowCard = isGreyCard = false;
    cardCounterRed = cardCounterGreen = cardCounterBlue = cardCounterPurple = cardCounterYellow = cardCounterGrey = 0;
}

bool CardPosition::IsDotsOnLeftSide(float posX1, float posX2) const {
    // Touch positions are pixels of the input's screen, so the centre line is taken from the same screen.
    return IsDotsOnLeftSide(posX1, posX2, Input::Main().ScreenWidth());
}

bool CardPosition::IsDotsOnLeftSide(float posX1, float posX2, int screenWidth) {
    float smaller = std::min(posX1, posX2);
    float larger = std::max(posX1, posX2);
    // Same as comparing the midpoint with the centre: on a 720 wide screen, 105 and 255 give 105 <
    // 465, left. A midpoint exactly on the centre line counts as right.
    return smaller < static_cast<float>(screenWidth) - larger;
}

// Equal heights return first, so dx / dy has no zero divisor. From (0, 0) to (100, 100) the result
// is 45; from (100, 0) to (0, 100) it is 45 past the vertical, 135.
float CardPosition::GetAngle(Vector2 pointA, Vector2 pointB) {
    if (pointA.y == pointB.y) return 0.0f;
    float dy = std::fabs(pointA.y - pointB.y);
    float dx = std::fabs(pointA.x - pointB.x);
    if (pointA.x < pointB.x) return std::atan(dy / dx) * 180.0f / PI;
    if (pointA.x > pointB.x) return (std::atan(dx / dy) + HALF_PI) * 180.0f / PI;
    return 90.0f;
}

// A shared bound goes to the range tested first: 22.5 and 157.5 are Horizontal, 67.5 is
// RisingRight. A NaN fails every comparison and ends as None.
CardPosition::AngleRange CardPosition::GetAngleRange(float angle) {
    auto within = [angle](float low, float high) { return angle >= low && angle <= high; };
    if (within(0.0f, 22.5f) || within(157.5f, 180.0f)) return AngleRange::Horizontal;
    if (within(22.5f, 67.5f)) return AngleRange::RisingRight;
    if (within(67.5f, 112.5f)) return AngleRange::Vertical;
    if (within(112.5f, 157.5f)) return AngleRange::RisingLeft;
    return AngleRange::None;
}

namespace {
// A float's place in the total order of floats (-0 before +0, NaNs at the ends), so that sorting
// stays well defined whatever the positions hold.
std::int32_t OrderKey(float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative floats grow in magnitude as their bits grow, so the lower 31 bits are flipped to
    // reverse them: -0 becomes -1, just below +0 at 0.
    return bits < 0 ? bits ^ 0x7fffffff : bits;
}
}  // namespace

bool CardPosition::IsLowerTouch(const Touch& a, const Touch& b) {
    if (OrderKey(a.position.y) != OrderKey(b.position.y)) return OrderKey(a.position.y) < OrderKey(b.position.y);
    if (OrderKey(a.position.x) != OrderKey(b.position.x)) return OrderKey(a.position.x) < OrderKey(b.position.x);
    return a.fingerId < b.fingerId;
}

std::vector<CardPosition::Touch> CardPosition::GetTouchsByY() {
    std::vector<Touch> touches = Input::Main().Touches();
    std::sort(touches.begin(), touches.end(), IsLowerTouch);
    return touches;
}

}  // namespace game
