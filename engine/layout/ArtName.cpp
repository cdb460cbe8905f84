#include "engine/layout/ArtName.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Assets.h"

namespace engine::scene {

void FieldCodec<layout::ArtName>::Load(layout::ArtName& out, const nlohmann::json& value, Node&,
                                       LoadContext& context) {
    std::string name;
    LoadString(name, value, context);
    if (!layout::LayoutLoader::IsValidName(name)) context.Fail("invalid art name \"" + name + "\"");
    layout::ArtName art{name};
    if (!platform::Assets::Exists(art.AssetPath()))
        context.Fail("unknown art \"" + name + "\" (no layouts/" + art.AssetPath() + ")");
    out = std::move(art);
}

}  // namespace engine::scene
