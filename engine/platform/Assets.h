#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// The one loader for read-only assets (layouts, art, fonts): paths relative to the asset root
// ("scenes/Intro.json", "art/logo.svg"). The root defaults to the source tree's layouts/ folder;
// a packed file can back it later without callers changing.
class Assets {
public:
    static constexpr std::size_t MAX_ASSET_BYTES = 16u * 1024u * 1024u;

    static void SetRoot(std::string root);
    static const std::string& Root();

    // The whole file, or nothing when it is missing, unreadable, larger than the cap or the path leaves the root.
    static std::optional<std::string> Read(std::string_view relativePath);
    static bool Exists(std::string_view relativePath);
    // Names of the files directly in a folder of the root, sorted (e.g. List("scenes")).
    static std::vector<std::string> List(std::string_view relativeFolder);
    // The full path of an asset (for libraries that open files themselves, such as fonts).
    static std::string FullPath(std::string_view relativePath);
};

}  // namespace engine::platform
