#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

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

// Reads a string naming art, failing through the context when it is not a valid name or the drawing is missing.
void LoadArtName(std::string& out, const nlohmann::json& value, scene::LoadContext& context);

// Declares a plain string member as an art field (the same check as ArtName), for types that keep the name
// as a std::string: `ArtField(t, "sprite", &Image::sprite);` in Describe.
template <class T, class Owner>
scene::ComponentType<T>& ArtField(scene::ComponentType<T>& type, std::string fieldName, std::string Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    class Info : public scene::FieldInfo {
    public:
        Info(std::string n, std::string Owner::*m) : FieldInfo(std::move(n)), member(m) {}
        void Load(scene::Component& c, const nlohmann::json& v, scene::LoadContext& ctx) const override {
            LoadArtName(static_cast<T&>(c).*member, v, ctx);
        }
        void Copy(const scene::Component& from, scene::Component& to, const scene::CloneMap&) const override {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        }

    private:
        std::string Owner::*member;
    };
    type.fields.push_back(std::make_unique<Info>(std::move(fieldName), member));
    return type;
}

}  // namespace engine::layout

namespace engine::scene {

template <>
struct FieldCodec<layout::ArtName> {
    static void Load(layout::ArtName& out, const nlohmann::json& value, Node& owner, LoadContext& context);
    static void Copy(const layout::ArtName& from, layout::ArtName& to, const CloneMap&) { to = from; }
};

}  // namespace engine::scene
