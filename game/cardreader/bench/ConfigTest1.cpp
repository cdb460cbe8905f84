/*
 * Bench for the card geometry that shows what a touch shape is read as. Each Update rebuilds the
 * log, runs the reader if it is enabled, then places a marker on every touch. Classify counts one
 * of eight classes, four directions in two halves, using the angle and range code of CardPosition;
 * Accept turns a full counter into a flag and a sprite colour. Unlike CardPosition, acceptance
 * does not disarm the reader, so a shape held in place is accepted again and again. Markers are
 * kept by finger id and outlive their touch until OnClickClear.
 */
#include "game/cardreader/bench/ConfigTest1.h"

#include <cmath>

#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "game/cardreader/CardPosition.h"
#include "game/cardreader/NumberText.h"
#include "game/cardreader/bench/TestDot.h"

namespace game {

using engine::input::Input;
using engine::scene::Color;
using engine::scene::Node;

namespace {
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
}

void ConfigTest1::Describe(engine::scene::ComponentType<ConfigTest1>& t) {
    t.Field("textLog", &ConfigTest1::textLog)
        .Field("textLogAngle", &ConfigTest1::textLogAngle)
        .Field("sprite", &ConfigTest1::sprite)
        .Field("templateTestDot", &ConfigTest1::templateTestDot)
        .Handler("OnClickClear", &ConfigTest1::OnClickClear);
}

void ConfigTest1::Update() {
    auto& metrics = engine::platform::ScreenMetrics::Main();
    // Starts the text afresh every frame, so it cannot grow over time.
    log = "Width: " + NumberText::Int(metrics.PixelWidth()) + "\nHeight: " + NumberText::Int(metrics.PixelHeight()) +
          "\nDPI: " + NumberText::Float(metrics.Dpi()) + "\n";

    const auto& touches = Input::Main().Touches();
    if (isEnableCardReader) {
        if (touches.size() >= 2) {
            amountTouches = static_cast<std::int32_t>(touches.size());
            Classify(GetTouchsByY());
        } else if (touches.size() == 1) {
            // The sprite turns white but the counters stay, so counted frames need not follow one
            // another.
            amountTouches = 1;
            SetSpriteColor(WHITE);
        } else if (amountTouches >= 1) {
            amountTouches = 0;
            SetSpriteColor(WHITE);
            for (auto& [finger, marker] : dots)
                if (auto* node = marker.Get())
                    if (auto* dot = node->GetComponent<TestDot>()) dot->DecreaseAlpha();
        }
        Accept();
        // The result lasts only within this Update; the colour flag stays set until the next
        // acceptance.
        if (hasReadCard) hasReadCard = false;
    }

    for (const auto& touch : touches) {
        log += "\n ----- " + NumberText::Int(touch.fingerId) + " ----- " +
               "\nx: " + NumberText::Float(touch.position.x) + "\ny: " + NumberText::Float(touch.position.y) + "\n";
    }
    PlaceMarkers(touches);
    if (auto* text = textLog.Get()) text->SetText(log);
}

// Expects a non-empty list sorted lowest first, as GetTouchsByY returns it: the front and back are
// then the ends of the line.
void ConfigTest1::Classify(const std::vector<Touch>& sortedTouches) {
    point1 = sortedTouches.front().position;
    point2 = sortedTouches.back().position;
    float angle = GetAngle(point1, point2);
    // Halves go to the even integer (the default rounding mode).
    if (auto* text = textLogAngle.Get()) text->SetText("Angle: " + NumberText::Float(std::nearbyint(angle)));
    bool isLeft = IsDotsOnLeftSide(point1.x, point2.x);
    // Uses the exact angle, not the rounded one on show: 22.5 is displayed as 22 and 67.5 as 68,
    // but each is sorted by its real value.
    switch (CardPosition::GetAngleRange(angle)) {
        case CardPosition::AngleRange::Horizontal: ++(isLeft ? cardCounterRed : cardCounterBlack); break;
        case CardPosition::AngleRange::RisingRight: ++(isLeft ? cardCounterPurple : cardCounterBlue); break;
        case CardPosition::AngleRange::Vertical: ++(isLeft ? cardCounterPink : cardCounterOrange); break;
        case CardPosition::AngleRange::RisingLeft: ++(isLeft ? cardCounterYellow : cardCounterGreen); break;
        case CardPosition::AngleRange::None: break;
    }
}

void ConfigTest1::Accept() {
    struct Class {
        std::int32_t ConfigTest1::*counter;
        bool ConfigTest1::*flag;
        Color color;
    };
    // Each row ties a counter to its flag and sprite colour; a new class needs its row here and
    // its fields in ResetCardReaderData.
    static constexpr Class CLASSES[] = {
        {&ConfigTest1::cardCounterRed, &ConfigTest1::isRedCard, MyUtil::COLOR_PIN_RED},
        {&ConfigTest1::cardCounterGreen, &ConfigTest1::isGreenCard, MyUtil::COLOR_PIN_GREEN},
        {&ConfigTest1::cardCounterBlue, &ConfigTest1::isBlueCard, MyUtil::COLOR_PIN_BLUE},
        {&ConfigTest1::cardCounterPurple, &ConfigTest1::isPurpleCard, MyUtil::COLOR_PIN_YELLOW},
        {&ConfigTest1::cardCounterYellow, &ConfigTest1::isYellowCard, MyUtil::COLOR_PIN_YELLOW},
        {&ConfigTest1::cardCounterBlack, &ConfigTest1::isBlackCard, MyUtil::COLOR_PIN_BLACK},
        {&ConfigTest1::cardCounterPink, &ConfigTest1::isPinkCard, MyUtil::COLOR_PIN_GREY},
        {&ConfigTest1::cardCounterOrange, &ConfigTest1::isOrangeCard, MyUtil::COLOR_PIN_PURPLE},
    };
    for (const auto& c : CLASSES) {
        if (this->*c.counter >= COUNTER_TO_READ_CARD) {
            // Has to come before the flag is set, or it would wipe it. It also zeroes the counters
            // of the rows still to come, so the loop accepts one class at most without a break.
            ResetCardReaderData();
            this->*c.flag = true;
            hasReadCard = true;
            SetSpriteColor(c.color);
        }
    }
}

// Runs whether or not the reader is enabled. A finger id seen before gets its old marker back at
// full alpha; a new one gets a clone of the template.
void ConfigTest1::PlaceMarkers(const std::vector<Touch>& touches) {
    for (const auto& touch : touches) {
        auto world = TransformPosDotToVista(touch.position.x, touch.position.y);
        Node* marker = nullptr;
        // An entry whose node is gone yields null and is treated like a new finger, its handle
        // being overwritten below.
        if (auto it = dots.find(touch.fingerId); it != dots.end()) marker = it->second.Get();
        if (marker) {
            if (auto* dot = marker->GetComponent<TestDot>()) dot->RevertAlphaDefault();
        } else {
            // Without a template no marker can be made, but touches that already have one still
            // move it.
            if (!templateTestDot) continue;
            // The clone becomes a child of this component's node, so the later placement is given
            // in world coordinates.
            marker = &GetNode().AddChild(templateTestDot.prototype->Clone());
            if (auto* dot = marker->GetComponent<TestDot>()) dot->Configure(touch.fingerId);
            dots[touch.fingerId] = marker;
        }
        marker->position.z = world.z;
        engine::scene::SetWorldPosition(*marker, world);
    }
}

void ConfigTest1::OnClickClear() {
    if (auto* tree = Tree()) {
        std::vector<TestDot*> markers;
        // Searches the whole scene, not just this node's children, so markers made by another
        // bench component go too. Collecting them first keeps the walk apart from the destruction.
        tree->SceneRoot().GetComponentsInChildren(markers);
        for (auto* dot : markers) dot->GetNode().Destroy();
    }
    // Done even without a tree; forgetting the nodes lets the next touch of each finger clone a
    // fresh marker.
    dots = {};
}

std::vector<ConfigTest1::Touch> ConfigTest1::GetTouchsByY() { return CardPosition::GetTouchsByY(); }

float ConfigTest1::GetAngle(Vector2 pointA, Vector2 pointB) { return CardPosition::GetAngle(pointA, pointB); }

bool ConfigTest1::IsDotsOnLeftSide(float posX1, float posX2) const {
    return CardPosition::IsDotsOnLeftSide(posX1, posX2, Input::Main().ScreenWidth());
}

void ConfigTest1::ResetCardReaderData() {
    isRedCard = isGreenCard = isBlueCard = isYellowCard = isPurpleCard = isBlackCard = isPinkCard = isOrangeCard =
        false;
    cardCounterRed = cardCounterGreen = cardCounterBlue = cardCounterYellow = cardCounterPurple = cardCounterBlack =
        cardCounterPink = cardCounterOrange = 0;
}

engine::scene::Vector3 ConfigTest1::TransformPosDotToVista(float posX, float posY) const {
    // Input pixels become world units here, and the zero z puts all markers on one plane.
    auto world = Input::Main().PixelsToWorld({posX, posY});
    return {world.x, world.y, 0.0f};
}

void ConfigTest1::SetSpriteColor(Color color) {
    if (auto* image = sprite.Get()) image->color = color;
}

}  // namespace game
