/*
 * Converts colours to and from their saved text. Format and Parse each look in a cache of their
 * own first and do the conversion only when the slot holds something else, then overwrite that
 * slot. The caches are thread_local, so they need no lock and each thread fills its own.
 */
#include "game/storage/ColorText.h"

#include <array>
#include <cmath>
#include <cstring>

#include "engine/platform/NumberText.h"

namespace game {

namespace {

void AppendFloat(std::string& out, float v) {
    for (char c : engine::platform::NumberText::Float(v)) out += c == '.' ? ',' : c;
}

std::optional<float> ParseFloat(std::string_view part) {
    char text[64];
    if (part.empty() || part.size() > sizeof text) return std::nullopt;
    // The number reader gets a dot in place of the comma, in a local copy because the view is
    // read-only: "0,8863" becomes "0.8863".
    for (std::size_t i = 0; i < part.size(); ++i) text[i] = part[i] == ',' ? '.' : part[i];
    auto v = engine::platform::NumberText::ParseFloat(std::string_view(text, part.size()));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<engine::scene::Color> ParseUncached(std::string_view text) {
    float parts[4];
    for (int i = 0; i < 4; ++i) {
        std::size_t cut = text.find('#');
        // Only the fourth part may end without a "#". If one follows it, the fourth part stops
        // there and the rest is ignored.
        if (cut == std::string_view::npos && i < 3) return std::nullopt;
        auto v = ParseFloat(text.substr(0, cut));
        if (!v) return std::nullopt;
        parts[i] = *v;
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    }
    return engine::scene::Color{parts[0], parts[1], parts[2], parts[3]};
}

// A match has a dozen colours, repeated in every snapshot: recent results are kept in small
// direct-mapped caches.
constexpr std::size_t CACHE_SLOTS = 64;

// FNV-1a over the bytes. The remainder by 64 keeps just the low six bits, so the shift first mixes
// higher bits into them.
std::size_t Hash(const void* data, std::size_t size) {
    std::uint64_t h = 14695981039346656037ULL;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
    return static_cast<std::size_t>(h ^ (h >> 29)) % CACHE_SLOTS;
}

struct ParseCache {
    std::array<std::string, CACHE_SLOTS> texts;
    std::array<std::optional<engine::scene::Color>, CACHE_SLOTS> colors;
    std::array<bool, CACHE_SLOTS> used{};
};

struct FormatCache {
    std::array<engine::scene::Color, CACHE_SLOTS> colors;
    std::array<std::string, CACHE_SLOTS> texts;
    std::array<bool, CACHE_SLOTS> used{};
};

bool SameBits(const engine::scene::Color& a, const engine::scene::Color& b) {
    // The cache keys on the bits (0 and -0 apart, a NaN equal to itself); Color is four floats, no padding.
    return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

}  // namespace

std::string ColorText::Format(engine::scene::Color color) {
    thread_local FormatCache cache;
    std::size_t slot = Hash(&color, sizeof color);
    // The used flag keeps a slot that was never filled from matching a colour with the same bits
    // as its initial content, which would return an empty text.
    if (cache.used[slot] && SameBits(cache.colors[slot], color)) return cache.texts[slot];
    std::string text;
    AppendFloat(text, color.r);
    text += '#';
    AppendFloat(text, color.g);
    text += '#';
    AppendFloat(text, color.b);
    text += '#';
    AppendFloat(text, color.a);
    cache.colors[slot] = color;
    cache.texts[slot] = text;
    cache.used[slot] = true;
    return text;
}

std::optional<engine::scene::Color> ColorText::Parse(std::string_view text) {
    // Long texts bypass the cache, so a slot does not hold on to an oversized string.
    if (text.size() > 64) return ParseUncached(text);
    thread_local ParseCache cache;
    std::size_t slot = Hash(text.data(), text.size());
    if (cache.used[slot] && cache.texts[slot] == text) return cache.colors[slot];
    auto color = ParseUncached(text);
    cache.texts[slot] = text;
    // A failed parse is stored too, as an empty optional, so a repeated malformed text is not
    // parsed again.
    cache.colors[slot] = color;
    cache.used[slot] = true;
    return color;
}

}  // namespace game
