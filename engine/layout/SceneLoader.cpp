#include "engine/layout/SceneLoader.h"

#include "engine/layout/LayoutLoader.h"

namespace engine::layout {

void PlaceInScene(scene::SceneTree& tree, std::vector<std::unique_ptr<scene::Node>> nodes) {
    for (auto& node : nodes) {
        scene::Node& placed = tree.AddToScene(std::move(node));
        // Sizes of nested nodes that fill their parent follow the sizes above them, top down.
        placed.Visit([](scene::Node& n) {
            n.FillFromParent();
            return true;
        });
    }
}

void InstallSceneLoader(scene::SceneTree& tree) {
    tree.SetSceneLoader([](scene::SceneTree& target, const std::string& sceneName) {
        PlaceInScene(target, LayoutLoader::LoadSceneAsset(sceneName));
    });
}

}  // namespace engine::layout
