#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/LayoutError.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"

namespace engine::layout {

// Reads one layout file (JSON with comments) into detached node trees. Strict: an unknown key, component
// type or field, a value of the wrong kind, a path that leads nowhere, an unknown template or handler
// throws LayoutError naming the file and the node path. Node paths are resolved once the whole file has
// been read, relative to the component's node; in a scene, ".." from a top-level node reaches its
// top-level siblings. Components of the trees it returns have run no lifecycle yet.
class LayoutLoader final : public scene::LoadContext {
public:
    static constexpr int MAX_DEPTH = 64;         // nesting of nodes in one file
    static constexpr std::size_t MAX_NAME = 64;  // characters of a scene, template or art name

    // `file` names the source in messages ("layouts/scenes/Game.json").
    explicit LayoutLoader(std::string file);

    // A scene document {"nodes": [node, ...]}: its top-level nodes in file order.
    std::vector<std::unique_ptr<scene::Node>> LoadScene(std::string_view text);
    // A template document: one node.
    std::unique_ptr<scene::Node> LoadTemplate(std::string_view text);

    // The same through the asset loader: scenes/<name>.json and templates/<name>.json.
    static std::vector<std::unique_ptr<scene::Node>> LoadSceneAsset(std::string_view sceneName);
    static std::unique_ptr<scene::Node> LoadTemplateAsset(std::string_view templateName);
    static std::string ScenePath(std::string_view sceneName);        // "scenes/<name>.json"
    static std::string TemplatePath(std::string_view templateName);  // "templates/<name>.json"
    static std::string FileLabel(std::string_view assetPath);        // "layouts/<assetPath>"
    // Scene, template and art names: 1 to MAX_NAME letters, digits, '_' or '-'.
    static bool IsValidName(std::string_view name);

    // LoadContext
    scene::Node* ResolvePath(scene::Node& from, std::string_view path) override;
    scene::TemplateRef ResolveTemplate(std::string_view name) override;
    bool HandlerExists(std::string_view fullName) override;
    void Defer(std::function<void()> step) override;
    [[noreturn]] void Fail(const std::string& message) override;

private:
    nlohmann::json Parse(std::string_view text);
    std::unique_ptr<scene::Node> ReadNode(const nlohmann::json& value, const std::string& parentPath, std::size_t index,
                                          int depth);
    void ReadNodeKey(scene::Node& node, const std::string& key, const nlohmann::json& value);
    void ReadComponent(scene::Node& node, const nlohmann::json& value, std::size_t index);
    void RunDeferred();

    std::string file;
    std::string nodePath;  // the node being read, for messages
    std::string field;     // the key or "Type.field" being read, for messages
    const std::vector<std::unique_ptr<scene::Node>>* sceneRoots = nullptr;
    std::vector<std::function<void()>> deferred;
};

}  // namespace engine::layout
