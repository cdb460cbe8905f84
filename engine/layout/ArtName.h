#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/TypeInfo.h"

namespace engine::layout {

// A field naming an SVG drawing of layouts/art/ ("coin" is art/coin.svg). In a layout file it is a
// string, and the file fails to load when the drawing does not exist, so a misspelt name is caught early.
struct ArtName {
    std::string name;

    bool empty() const { return name.empty(); }
    // The asset path for platform::Assets ("art/coin.svg").
    std::string AssetPath() const { return "art/" + name + ".svg"; }
    friend bool operator==(const ArtName& a, const ArtName& b) = default;
};

}  // namespace engine::layout

namespace engine::scene {

template <>
struct FieldCodec<layout::ArtName> {
    static void Load(layout::ArtName& out, const nlohmann::json& value, Node& owner, LoadContext& context);
    static void Copy(const layout::ArtName& from, layout::ArtName& to, const CloneMap&) { to = from; }
};

}  // namespace engine::scene
