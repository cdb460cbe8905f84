#include "engine/platform/Assets.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/FileSystem.h"

namespace engine::platform {

namespace {
constexpr const char* ROOT_NAME = "layouts";

// Beside (or above) the executable, else above the working folder. On the web the executable's
// folder is "/", where the page preloads "/layouts".
std::string DefaultRoot() {
    std::string base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
    std::error_code ec;
    std::string working = std::filesystem::current_path(ec).string();
    // The executable's folder wins over the working folder when both searches succeed.
    for (const std::string& folder : {base, working})
        if (!folder.empty())
            if (auto root = Assets::FindRootFrom(folder)) return *root;
    // With no layouts folder found the root still gets a definite path, which need not exist;
    // reads from it then come back empty.
    return (base.empty() ? working : base) + "/" + ROOT_NAME;
}

std::string& RootStorage() {
    static std::string root = DefaultRoot();
    return root;
}

// Relative, without "..", so an asset name cannot reach outside the root.
bool IsSafe(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::filesystem::path p{std::string(path)};
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    return std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}
}  // namespace

void Assets::SetRoot(std::string root) { RootStorage() = std::move(root); }
const std::string& Assets::Root() { return RootStorage(); }

std::optional<std::string> Assets::FindRootFrom(const std::string& folder) {
    std::error_code ec;
    auto dir = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) return std::nullopt;
    while (!dir.empty()) {
        auto candidate = dir / ROOT_NAME;
        // The scenes subfolder is required so that an unrelated folder with the same name does not
        // end the climb.
        if (std::filesystem::is_directory(candidate / "scenes", ec)) return candidate.string();
        // The top folder is its own parent, so without this test the loop would never end.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

std::string Assets::FullPath(std::string_view relativePath) { return Root() + "/" + std::string(relativePath); }

std::optional<std::string> Assets::Read(std::string_view relativePath) {
    if (!IsSafe(relativePath)) return std::nullopt;
    // In one read: a stream copied through its buffer goes a character at a time, which in the web build
    // (every call through the exception-handling glue) made the fonts alone cost most of a second.
    auto bytes = FileSystem::ReadFile(FullPath(relativePath), MAX_ASSET_BYTES);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Assets::Exists(std::string_view relativePath) {
    std::error_code ec;
    return IsSafe(relativePath) && std::filesystem::is_regular_file(FullPath(relativePath), ec);
}

std::vector<std::string> Assets::List(std::string_view relativeFolder) {
    std::vector<std::string> names;
    if (!IsSafe(relativeFolder)) return names;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(FullPath(relativeFolder), ec))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting gives callers the same list on each
    // platform.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine::platform
