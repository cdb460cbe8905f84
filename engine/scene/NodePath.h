#pragma once

#include <string_view>

namespace engine::scene {

// Walks a relative path of names separated by '/' (empty and "." parts skipped): calls step(part) for
// each other part, ".." included, until a step returns false. Returns whether every step went on.
template <class Step>
bool WalkPath(std::string_view path, Step&& step) {
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (!step(part)) return false;
    }
    return true;
}

}  // namespace engine::scene
