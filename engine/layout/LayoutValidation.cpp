/*
 * Loads the layouts and gathers failures as messages instead of stopping at the first. Each .json
 * file listed under scenes, then under templates, is built and placed in a scratch SceneTree, so
 * exceptions thrown during placement are collected along with reading errors. The scratch tree is
 * the current one for the whole run and is emptied after each file.
 */
#include "engine/layout/LayoutValidation.h"

#include <algorithm>
#include <exception>

#include "engine/layout/LayoutError.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/Assets.h"
#include "engine/scene/SceneTree.h"

namespace engine::layout {

namespace {

constexpr std::string_view JSON_SUFFIX = ".json";

// Runs one check, turning any exception into a message about `label`.
template <class F>
void Check(std::vector<std::string>& errors, const std::string& label, F&& check) {
    std::string message;
    try {
        check();
        return;
    } catch (const LayoutError& e) {
        // This text already names its file, which may be a template used by the checked one; other
        // exceptions get the label in front.
        message = e.what();
    } catch (const std::exception& e) {
        message = label + ": " + e.what();
    }
    // A broken template can fail with the same text in several scenes, so equal messages are kept
    // once.
    if (std::find(errors.begin(), errors.end(), message) == errors.end()) errors.push_back(message);
}

// The current tree is the scratch one while the layouts' components awake.
class CurrentTreeScope {
public:
    explicit CurrentTreeScope(scene::SceneTree& tree) : previous(scene::SceneTree::Current()) {
        scene::SceneTree::SetCurrent(&tree);
    }
    ~CurrentTreeScope() { scene::SceneTree::SetCurrent(previous); }
    CurrentTreeScope(const CurrentTreeScope&) = delete;
    CurrentTreeScope& operator=(const CurrentTreeScope&) = delete;

private:
    scene::SceneTree* previous;
};

}  // namespace

std::vector<std::string> ValidateAllLayouts() {
    std::vector<std::string> errors;
    scene::SceneTree scratch;
    // Declared after scratch and so destroyed before it: the previous tree is current again by the
    // time scratch goes away.
    CurrentTreeScope scope(scratch);

    for (auto& file : platform::Assets::List("scenes")) {
        if (!file.ends_with(JSON_SUFFIX)) continue;
        std::string name = file.substr(0, file.size() - JSON_SUFFIX.size());
        std::string label = LayoutLoader::FileLabel("scenes/" + file);
        Check(errors, label, [&] {
            if (!LayoutLoader::IsValidName(name)) throw LayoutError(label + ": invalid scene file name");
            PlaceInScene(scratch, LayoutLoader::LoadSceneAsset(name));
        });
        // Outside Check, so it also runs after a failure and the next file does not meet leftover
        // nodes.
        scratch.LoadSceneNow("");  // no loader: empties the scene
    }

    auto& library = TemplateLibrary::Main();
    for (auto& file : platform::Assets::List("templates")) {
        if (!file.ends_with(JSON_SUFFIX)) continue;
        std::string name = file.substr(0, file.size() - JSON_SUFFIX.size());
        std::string label = LayoutLoader::FileLabel("templates/" + file);
        Check(errors, label, [&] {
            if (!LayoutLoader::IsValidName(name)) throw LayoutError(label + ": invalid template file name");
            // Goes through the library rather than LoadTemplateAsset, so the instancing step is
            // tried as well.
            scratch.AddToScene(library.Instantiate(name));
        });
        scratch.LoadSceneNow("");
    }
    return errors;
}

}  // namespace engine::layout
