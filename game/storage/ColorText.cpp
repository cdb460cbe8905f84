#include "game/storage/ColorText.h"

#include <charconv>
#include <cmath>

namespace game {

namespace {

void AppendFloat(std::string& out, float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    for (char* p = buffer; p != end; ++p) out += *p == '.' ? ',' : *p;
}

std::optional<float> ParseFloat(std::string_view part) {
    std::string text(part);
    for (char& c : text)
        if (c == ',') c = '.';
    float v = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::string ColorText::Format(engine::scene::Color color) {
    std::string text;
    AppendFloat(text, color.r);
    text += '#';
    AppendFloat(text, color.g);
    text += '#';
    AppendFloat(text, color.b);
    text += '#';
    AppendFloat(text, color.a);
    return text;
}

std::optional<engine::scene::Color> ColorText::Parse(std::string_view text) {
    float parts[4];
    for (int i = 0; i < 4; ++i) {
        std::size_t cut = text.find('#');
        if (cut == std::string_view::npos && i < 3) return std::nullopt;
        auto v = ParseFloat(text.substr(0, cut));
        if (!v) return std::nullopt;
        parts[i] = *v;
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    }
    return engine::scene::Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace game
