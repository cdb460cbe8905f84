/*
 * Turns queued input events into the state that one frame sees: touches with their phases, held
 * keys and key edges, typed text and the pointer position. Push only queues; BeginFrame takes the
 * whole queue and folds it in, in order, and EndFrame clears the key edges and the text, so the
 * two must bracket each frame. An event pushed after BeginFrame waits for the next one.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine::input {

Input& Input::Main() {
    static Input input;
    return input;
}

void Input::Reset() {
    // The screen size survives a reset; touches, keys, text and events still queued are dropped.
    int w = screenWidth, h = screenHeight;
    *this = Input();
    screenWidth = w;
    screenHeight = h;
}

void Input::Push(InputEvent event) { queue.push_back(std::move(event)); }

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the rest become stationary until they move.
    std::erase_if(touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches) t.phase = TouchPhase::Stationary;
    // After the swap the queue holds the previous frame's events, which the clear drops while
    // keeping their storage for reuse.
    frameEvents.swap(queue);
    queue.clear();
    for (auto& e : frameEvents) {
        auto find = [&](std::int64_t id) {
            return std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        };
        switch (e.type) {
            case InputEvent::Type::FingerDown: {
                auto it = find(e.fingerId);
                // A repeated down restarts the touch in place, so a finger id never appears twice
                // and keeps its rank in the order.
                if (it == touches.end())
                    touches.push_back({e.fingerId, e.position, TouchPhase::Began});
                else
                    *it = {e.fingerId, e.position, TouchPhase::Began};
                break;
            }
            case InputEvent::Type::FingerMove: {
                auto it = find(e.fingerId);
                if (it != touches.end()) {
                    it->position = e.position;
                    // A finger that lands and moves within one frame stays Began, so its start is
                    // not lost.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            }
            case InputEvent::Type::FingerUp: {
                auto it = find(e.fingerId);
                if (it != touches.end()) {
                    it->position = e.position;
                    // This replaces even Began: a tap that starts and finishes within one frame
                    // shows up only as Ended.
                    it->phase = TouchPhase::Ended;
                }
                break;
            }
            case InputEvent::Type::KeyDown: {
                auto k = static_cast<int>(e.key);
                // A repeated down of a held key makes no new edge.
                if (!held[k]) down[k] = true;
                held[k] = true;
                break;
            }
            case InputEvent::Type::KeyUp: {
                auto k = static_cast<int>(e.key);
                held[k] = false;
                up[k] = true;
                break;
            }
            case InputEvent::Type::Text: typedText += e.text; break;
        }
    }
    // With no touches the last position stays readable after the release.
    if (!touches.empty()) pointerPosition = touches.front().position;
}

void Input::EndFrame() {
    std::fill(std::begin(down), std::end(down), false);
    std::fill(std::begin(up), std::end(up), false);
    typedText.clear();
}

bool Input::GetKeyDown(Key key) const { return down[static_cast<int>(key)]; }
bool Input::GetKeyUp(Key key) const { return up[static_cast<int>(key)]; }
bool Input::GetKey(Key key) const { return held[static_cast<int>(key)]; }

scene::Vector2 Input::PixelsToLayout(scene::Vector2 p) const {
    // The width sets the scale for both axes, so units stay square: 360 pixels across give 2 units
    // per pixel, and x = 270 becomes 180. The width must not be 0.
    float unitsPerPixel = 720.0f / static_cast<float>(screenWidth);
    return {(p.x - screenWidth * 0.5f) * unitsPerPixel, (p.y - screenHeight * 0.5f) * unitsPerPixel};
}

scene::Vector2 Input::PixelsToWorld(scene::Vector2 p) const {
    auto l = PixelsToLayout(p);
    return {l.x / 100.0f, l.y / 100.0f};
}

scene::Vector2 Input::LayoutToPixels(scene::Vector2 l) const {
    float pixelsPerUnit = static_cast<float>(screenWidth) / 720.0f;
    return {l.x * pixelsPerUnit + screenWidth * 0.5f, l.y * pixelsPerUnit + screenHeight * 0.5f};
}

}  // namespace engine::input
