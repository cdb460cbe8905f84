#pragma once

namespace engine::scene {

// Two single-precision floats: sizes and pivots in layout units, screen points in pixels.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
};

}  // namespace engine::scene
