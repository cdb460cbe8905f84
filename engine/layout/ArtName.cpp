/*
 * Reads art names from layout JSON and refuses a malformed name or one without a drawing, both for
 * plain string fields and for ArtName fields.
 */
#include "engine/layout/ArtName.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Assets.h"

namespace engine::layout {

void LoadArtName(std::string& out, const nlohmann::json& value, scene::LoadContext& context) {
    std::string name;
    scene::LoadString(name, value, context);
    // Checked before the name becomes part of a path, so no '/' or '.' from the file reaches
    // Assets.
    if (!LayoutLoader::IsValidName(name)) context.Fail("invalid art name \"" + name + "\"");
    ArtName art{name};
    if (!platform::Assets::Exists(art.AssetPath()))
        context.Fail("unknown art \"" + name + "\" (no layouts/" + art.AssetPath() + ")");
    out = std::move(name);
}

}  // namespace engine::layout

namespace engine::scene {

void FieldCodec<layout::ArtName>::Load(layout::ArtName& out, const nlohmann::json& value, Node&, LoadContext& context) {
    layout::LoadArtName(out.name, value, context);
}

}  // namespace engine::scene
