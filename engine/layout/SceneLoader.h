#pragma once

#include <memory>
#include <vector>

#include "engine/scene/SceneTree.h"

namespace engine::layout {

// Makes the tree build its scenes from layouts/scenes/<Name>.json: RequestScene("Game") (or LoadSceneNow)
// places the file's top-level nodes under the scene root in file order. A missing or broken scene file
// throws LayoutError out of the switch.
void InstallSceneLoader(scene::SceneTree& tree);

// Places already loaded top-level nodes in the tree's current scene, in order, and sizes the nodes that
// fill their parent.
void PlaceInScene(scene::SceneTree& tree, std::vector<std::unique_ptr<scene::Node>> nodes);

}  // namespace engine::layout
