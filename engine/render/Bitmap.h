#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace engine::render {

// Pixels in memory to make a texture of: width x height, 0xAARRGGBB with straight alpha, rows `pitch`
// bytes apart. It owns them: `release` frees them when the bitmap goes, so that a backend that draws
// from memory can keep them instead of a copy. An empty bitmap (no pixels) stands for a failure.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, int pitch, std::uint32_t* pixels, std::function<void()> release)
        : width(width), height(height), pitch(pitch), pixels(pixels), release(std::move(release)) {}
    ~Bitmap() { Release(); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
    Bitmap& operator=(Bitmap&& other) noexcept {
        if (this != &other) {
            Release();
            width = std::exchange(other.width, 0);
            height = std::exchange(other.height, 0);
            pitch = std::exchange(other.pitch, 0);
            pixels = std::exchange(other.pixels, nullptr);
            release = std::exchange(other.release, nullptr);
        }
        return *this;
    }

    bool Empty() const { return pixels == nullptr; }
    int Width() const { return width; }
    int Height() const { return height; }
    int Pitch() const { return pitch; }
    std::uint32_t* Pixels() const { return pixels; }

private:
    void Release() {
        if (release) release();
        release = nullptr;
        pixels = nullptr;
    }

    int width = 0;
    int height = 0;
    int pitch = 0;
    std::uint32_t* pixels = nullptr;
    std::function<void()> release;
};

}  // namespace engine::render
