/*
 * Turns the JSON text of a scene or template into detached node trees and stops at the first
 * mistake by throwing LayoutError. The asset functions check the name and the file, then hand the
 * text to a fresh loader, where ReadNode builds a node, its components and, by recursion, its
 * children. Component fields call back into this object to resolve templates or queue work with
 * Defer. Queued steps run after the last node is built, because a path may lead to a node that
 * comes later in the file. nodePath and field are shared by the readers and follow the reading
 * position, since Fail puts them into its messages.
 */
#include "engine/layout/LayoutLoader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/Assets.h"
#include "engine/scene/NodePath.h"

namespace engine::layout {

using nlohmann::json;
using scene::Node;

namespace {

// Each key listed here, apart from "name" and "components", needs a branch in ReadNodeKey, which
// ignores a key it does not know. The array size must match the list: spare entries would be empty
// strings and let an empty key through.
constexpr std::array<std::string_view, 14> NODE_KEYS = {"name",  "tag",      "active",     "position",    "size",
                                                        "scale", "rotation", "anchor",     "fillParent",  "fillScreen",
                                                        "tint",  "layer",    "components", "clipChildren"};

struct NamedAnchor {
    std::string_view name;
    scene::Vector2 point;
};
// Points are fractions with x growing to the right and y growing upward, so "topLeft" is {0, 1}.
// The error text in ReadNodeKey repeats these names and has to be kept in step.
constexpr std::array<NamedAnchor, 9> ANCHORS = {{{"center", {0.5f, 0.5f}},
                                                 {"top", {0.5f, 1.0f}},
                                                 {"bottom", {0.5f, 0.0f}},
                                                 {"left", {0.0f, 0.5f}},
                                                 {"right", {1.0f, 0.5f}},
                                                 {"topLeft", {0.0f, 1.0f}},
                                                 {"topRight", {1.0f, 1.0f}},
                                                 {"bottomLeft", {0.0f, 0.0f}},
                                                 {"bottomRight", {1.0f, 0.0f}}}};

bool IsNodeKey(std::string_view key) {
    return key == "children" || std::find(NODE_KEYS.begin(), NODE_KEYS.end(), key) != NODE_KEYS.end();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& text, scene::Color& out) {
    // The exact length guarantees whole pairs of digits, so text[i + 1] below stays inside the
    // string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha keeps this 1.0 when only six digits are given.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        // For "#FF8000" the pairs are 255, 128 and 0, which gives 1.0, about 0.502 and 0.0.
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Written only once all pairs are read, so a bad colour leaves the caller's value unchanged.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string WithoutExceptionId(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        // Cuts through the first "] "; a message without that prefix is returned as it came.
        auto end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

}  // namespace

LayoutLoader::LayoutLoader(std::string file) : file(std::move(file)) {}

std::string LayoutLoader::ScenePath(std::string_view sceneName) { return "scenes/" + std::string(sceneName) + ".json"; }

std::string LayoutLoader::TemplatePath(std::string_view templateName) {
    return "templates/" + std::string(templateName) + ".json";
}

std::string LayoutLoader::FileLabel(std::string_view assetPath) { return "layouts/" + std::string(assetPath); }

// Dots and slashes are refused, so a name cannot lead to another folder once ScenePath or
// TemplatePath has built a path from it. The ranges are spelled out to keep the result independent
// of the locale.
bool LayoutLoader::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::vector<std::unique_ptr<Node>> LayoutLoader::LoadSceneAsset(std::string_view sceneName) {
    std::string path = ScenePath(sceneName);
    std::string label = FileLabel(path);
    if (!IsValidName(sceneName)) throw LayoutError("invalid scene name \"" + std::string(sceneName) + "\"");
    if (!platform::Assets::Exists(path))
        throw LayoutError(label + ": unknown scene \"" + std::string(sceneName) + "\"");
    auto text = platform::Assets::Read(path);
    if (!text)
        throw LayoutError(label + ": cannot be read (unreadable or larger than " +
                          std::to_string(platform::Assets::MAX_ASSET_BYTES) + " bytes)");
    // A new loader per file keeps nodePath, field and the deferred steps of one file apart from
    // those of another.
    return LayoutLoader(label).LoadScene(*text);
}

std::unique_ptr<Node> LayoutLoader::LoadTemplateAsset(std::string_view templateName) {
    std::string path = TemplatePath(templateName);
    std::string label = FileLabel(path);
    if (!IsValidName(templateName)) throw LayoutError("invalid template name \"" + std::string(templateName) + "\"");
    if (!platform::Assets::Exists(path))
        throw LayoutError(label + ": unknown template \"" + std::string(templateName) + "\"");
    auto text = platform::Assets::Read(path);
    if (!text)
        throw LayoutError(label + ": cannot be read (unreadable or larger than " +
                          std::to_string(platform::Assets::MAX_ASSET_BYTES) + " bytes)");
    return LayoutLoader(label).LoadTemplate(*text);
}

json LayoutLoader::Parse(std::string_view text) {
    try {
        // The arguments after the text mean no callback, exceptions on, and comments skipped.
        return json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        Fail("invalid JSON: " + WithoutExceptionId(e.what()));
    }
}

std::vector<std::unique_ptr<Node>> LayoutLoader::LoadScene(std::string_view text) {
    json document = Parse(text);
    if (!document.is_object() || !document.contains("nodes")) Fail("a scene is {\"nodes\": [node, ...]}");
    // Stops at a misspelt or extra top-level key instead of dropping it silently.
    for (auto& [key, value] : document.items())
        if (key != "nodes") Fail("unknown key \"" + key + "\"");
    const json& list = document["nodes"];
    if (!list.is_array()) Fail("\"nodes\" must be a list of nodes");
    std::vector<std::unique_ptr<Node>> roots;
    // Lets ResolvePath step from a top-level node to its siblings. It points at the local vector,
    // so it has to be set before the deferred steps run and cleared before the vector is returned.
    sceneRoots = &roots;
    for (std::size_t i = 0; i < list.size(); ++i) roots.push_back(ReadNode(list[i], "", i, 1));
    RunDeferred();
    sceneRoots = nullptr;
    return roots;
}

std::unique_ptr<Node> LayoutLoader::LoadTemplate(std::string_view text) {
    json document = Parse(text);
    // sceneRoots stays null here, so a path that climbs above the template's root resolves to
    // nothing.
    auto root = ReadNode(document, "", 0, 1);
    RunDeferred();
    return root;
}

std::unique_ptr<Node> LayoutLoader::ReadNode(const json& value, const std::string& parentPath, std::size_t index,
                                             int depth) {
    // Until the name is known the node goes by its index: the third child of Canvas is reported as
    // "Canvas/[2]".
    nodePath = (parentPath.empty() ? "" : parentPath + "/") + "[" + std::to_string(index) + "]";
    field.clear();
    if (!value.is_object()) Fail("expected a node {\"name\": ...}");
    // Top-level nodes have depth 1, so 64 levels load and the 65th fails. The check comes before
    // the children are read and so bounds the recursion.
    if (depth > MAX_DEPTH) Fail("nodes nested deeper than " + std::to_string(MAX_DEPTH));
    auto nameIt = value.find("name");
    if (nameIt == value.end()) Fail("node without \"name\"");
    field = "name";
    std::string name;
    scene::LoadString(name, *nameIt, *this);
    // Names are the parts of node paths: ".." means a step up in ResolvePath and '/' separates
    // parts, so a node with such a name could not be addressed.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        Fail("invalid node name \"" + name + "\" (empty, \".\", \"..\" or with '/')");
    field.clear();
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + name;
    nodePath = path;
    for (auto& [key, item] : value.items())
        if (!IsNodeKey(key)) Fail("unknown key \"" + key + "\"");

    auto node = std::make_unique<Node>(name);
    // The JSON object hands out its keys sorted, not in file order, so no key may depend on
    // another having been applied first.
    for (auto& [key, item] : value.items())
        if (key != "name" && key != "components" && key != "children") ReadNodeKey(*node, key, item);
    field.clear();

    // Components are read while the node has neither children nor a parent, which is why lookups
    // by path must wait for RunDeferred.
    if (auto it = value.find("components"); it != value.end()) {
        if (!it->is_array()) Fail("\"components\" must be a list");
        for (std::size_t i = 0; i < it->size(); ++i) ReadComponent(*node, (*it)[i], i);
    }
    if (auto it = value.find("children"); it != value.end()) {
        if (!it->is_array()) Fail("\"children\" must be a list of nodes");
        for (std::size_t i = 0; i < it->size(); ++i) {
            node->AddChild(ReadNode((*it)[i], path, i, depth + 1));
            // Reading the child moved nodePath to, say, "Canvas/Pay"; later errors belong to
            // "Canvas" again.
            nodePath = path;
            field.clear();
        }
    }
    return node;
}

void LayoutLoader::ReadNodeKey(Node& node, const std::string& key, const json& value) {
    field = key;
    if (key == "tag") {
        scene::LoadString(node.tag, value, *this);
    } else if (key == "active") {
        bool active = true;
        scene::LoadBool(active, value, *this);
        node.SetActive(active);
    } else if (key == "position") {
        // Passes the address of x and a count, so x, y and z must lie next to each other in this
        // order; the same goes for the other vectors and the tint.
        scene::LoadFloats(&node.position.x, 3, value, *this);
    } else if (key == "size") {
        scene::LoadFloats(&node.size.x, 2, value, *this);
    } else if (key == "scale") {
        // A single number scales all three axes alike: 2 becomes {2, 2, 2}.
        if (value.is_number()) {
            float s = value.get<float>();
            node.scale = {s, s, s};
        } else {
            scene::LoadFloats(&node.scale.x, 3, value, *this);
        }
    } else if (key == "rotation") {
        // A single number is the turn about z: 90 becomes {0, 0, 90}.
        if (value.is_number())
            node.rotation = {0.0f, 0.0f, value.get<float>()};
        else
            scene::LoadFloats(&node.rotation.x, 3, value, *this);
    } else if (key == "anchor") {
        if (value.is_string()) {
            auto text = value.get<std::string>();
            auto it = std::find_if(ANCHORS.begin(), ANCHORS.end(), [&](auto& a) { return a.name == text; });
            if (it == ANCHORS.end())
                Fail("unknown anchor \"" + text +
                     "\" (center, top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight or [x, y])");
            node.anchor = it->point;
        } else {
            scene::LoadFloats(&node.anchor.x, 2, value, *this);
        }
    } else if (key == "fillParent") {
        scene::LoadBool(node.fillParent, value, *this);
    } else if (key == "fillScreen") {
        scene::LoadBool(node.fillScreen, value, *this);
    } else if (key == "clipChildren") {
        scene::LoadBool(node.clipChildren, value, *this);
    } else if (key == "tint") {
        if (value.is_string()) {
            if (!ParseHexColor(value.get<std::string>(), node.tint))
                Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + value.get<std::string>() + "\"");
        } else {
            // Only the minimum of three channels is checked here; the count of 4 below leaves room
            // for alpha.
            if (!value.is_array() || value.size() < 3) Fail("expected [r, g, b(, a)] or \"#RRGGBB(AA)\"");
            scene::LoadFloats(&node.tint.r, 4, value, *this);
        }
    } else if (key == "layer") {
        // Read into a wider type so that 2147483648 is reported instead of being changed by the
        // cast to int.
        long long layer = 0;
        scene::LoadInt(layer, value, *this);
        if (layer < INT_MIN || layer > INT_MAX) Fail("layer out of range");
        node.layer = static_cast<int>(layer);
    }
}

void LayoutLoader::ReadComponent(Node& node, const json& value, std::size_t index) {
    // The index names the component until its type is known; from then on messages use "Type.key".
    field = "components[" + std::to_string(index) + "]";
    if (!value.is_object()) Fail("expected a component {\"type\": \"Name\", ...}");
    auto typeIt = value.find("type");
    if (typeIt == value.end()) Fail("component without \"type\"");
    if (!typeIt->is_string()) Fail("\"type\" must be a component type name");
    field.clear();
    auto typeName = typeIt->get<std::string>();
    const scene::ComponentTypeBase* type = scene::TypeRegistry::Main().Find(typeName);
    if (!type) Fail("unknown component type \"" + typeName + "\"");
    auto created = type->Create();
    // Moving the owning pointer into the node leaves the object in place, so this reference stays
    // valid for loading the fields.
    scene::Component& component = *created;
    node.AttachComponent(std::move(created));  // detached node: no lifecycle yet
    for (auto& [key, item] : value.items()) {
        if (key == "type") continue;
        field = type->name + "." + key;
        // Common to all components and handled before the lookup, so a registered field of the
        // same name would not be reached.
        if (key == "enabled") {
            scene::LoadBool(component.enabled, item, *this);
            continue;
        }
        const scene::FieldInfo* info = type->FindField(key);
        if (!info) {
            // The message already holds the key and the type, so the prefix is dropped to avoid
            // saying them twice.
            field.clear();
            Fail("unknown field \"" + key + "\" of " + type->name);
        }
        info->Load(component, item, *this);
    }
    field.clear();
}

void LayoutLoader::RunDeferred() {
    // Index loop: a step may defer more.
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        // Moved out before it runs: a step that calls Defer may make the vector reallocate, which
        // would destroy a function still running inside it.
        auto step = std::move(deferred[i]);
        step();
    }
    deferred.clear();
    nodePath.clear();
    field.clear();
}

// Walks from `from` part by part and returns null when the path leads nowhere. For "../B" from a
// top-level scene node, ".." finds no parent and sets sceneLevel, then "B" is looked up among the
// scene's roots. A second ".." there fails.
Node* LayoutLoader::ResolvePath(Node& from, std::string_view path) {
    if (path.empty() || path.front() == '/') return nullptr;
    Node* current = &from;
    bool sceneLevel = false;  // above the top-level nodes of a scene
    bool found = scene::WalkPath(path, [&](std::string_view part) {
        if (part == "..") {
            if (sceneLevel) return false;
            if (current->Parent()) {
                current = current->Parent();
                return true;
            }
            sceneLevel = sceneRoots != nullptr;
            current = nullptr;
            return sceneLevel;
        }
        const auto& siblings = sceneLevel ? *sceneRoots : current->Children();
        sceneLevel = false;
        Node* next = nullptr;
        // The first sibling with the name wins when several share it.
        for (auto& node : siblings)
            if (node->name == part) {
                next = node.get();
                break;
            }
        current = next;
        return next != nullptr;
    });
    // A path that ends above the top-level nodes, such as ".." from one of them, has no node to
    // return.
    return found && !sceneLevel ? current : nullptr;
}

scene::TemplateRef LayoutLoader::ResolveTemplate(std::string_view name) {
    auto& library = TemplateLibrary::Main();
    if (!IsValidName(name)) Fail("invalid template name \"" + std::string(name) + "\"");
    // Must come before Ref, which would otherwise start to read a template that is still being
    // read.
    if (library.IsLoading(name)) Fail("template cycle: " + library.CycleText(name));
    if (!library.Exists(name)) Fail("unknown template \"" + std::string(name) + "\"");
    return library.Ref(name);  // a broken template throws with its own file and node path
}

bool LayoutLoader::HandlerExists(std::string_view fullName) {
    return scene::TypeRegistry::Main().HandlerExists(fullName);
}

void LayoutLoader::Defer(std::function<void()> step) {
    // The position is copied because nodePath and field have moved on by the time the step runs;
    // restoring it makes a late error name the place that asked for the step. The step also holds
    // `this`, so it must run while the loader exists.
    deferred.push_back([this, step = std::move(step), path = nodePath, key = field] {
        nodePath = path;
        field = key;
        step();
    });
}

void LayoutLoader::Fail(const std::string& message) {
    // Empty parts are left out, so an error in the JSON syntax shows just the file and the reason.
    std::string text = file + ": ";
    if (!nodePath.empty()) text += nodePath + ": ";
    if (!field.empty()) text += field + ": ";
    throw LayoutError(text + message);
}

}  // namespace engine::layout
