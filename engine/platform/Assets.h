#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// The one loader for read-only assets (layouts, art, fonts): paths relative to the asset root
// ("scenes/Intro.json", "art/logo.svg"). The root is found at run time: a layouts/ folder beside the
// executable or in a folder above it (a build folder inside the source tree), else above the working
// folder; on the web "/layouts", preloaded by the page. SetRoot (--assets) gives another.
class Assets {
public:
    static constexpr std::size_t MAX_ASSET_BYTES = 16u * 1024u * 1024u;

    static void SetRoot(std::string root);
    static const std::string& Root();
    // The layouts/ folder (one with scenes/) in `folder` or the nearest folder above it; nothing if none.
    static std::optional<std::string> FindRootFrom(const std::string& folder);

    // The whole file, or nothing when it is missing, unreadable, larger than the cap or the path leaves the root.
    static std::optional<std::string> Read(std::string_view relativePath);
    static bool Exists(std::string_view relativePath);
    // Names of the files directly in a folder of the root, sorted (e.g. List("scenes")).
    static std::vector<std::string> List(std::string_view relativeFolder);
    // The full path of an asset (for libraries that open files themselves, such as fonts).
    static std::string FullPath(std::string_view relativePath);
};

}  // namespace engine::platform
