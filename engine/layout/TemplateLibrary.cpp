/*
 * Reads screen templates on demand and keeps one prototype tree per name for the other calls to
 * share. Ref and Instantiate both go through Prototype, so either can trigger the first read or
 * throw its LayoutError. While a template is being read its name sits on the loading stack, where
 * a request for the same name is caught as a cycle.
 */
#include "engine/layout/TemplateLibrary.h"

#include <algorithm>

#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Assets.h"

namespace engine::layout {

TemplateLibrary& TemplateLibrary::Main() {
    static TemplateLibrary library;
    return library;
}

const scene::Node& TemplateLibrary::Prototype(std::string_view name) {
    if (auto it = prototypes.find(name); it != prototypes.end()) return *it->second;
    if (IsLoading(name))
        throw LayoutError(LayoutLoader::FileLabel(LayoutLoader::TemplatePath(name)) +
                          ": template cycle: " + CycleText(name));
    loading.emplace_back(name);
    std::unique_ptr<scene::Node> prototype;
    try {
        prototype = LayoutLoader::LoadTemplateAsset(name);
    } catch (...) {
        // Without this a failed template would stay marked as loading, and the next request would
        // report a cycle instead of trying the read again.
        loading.pop_back();
        throw;
    }
    loading.pop_back();
    auto& stored = prototypes[std::string(name)];
    stored = std::move(prototype);
    return *stored;
}

scene::TemplateRef TemplateLibrary::Ref(std::string_view name) {
    // The pointer is borrowed from the library and dangles after Clear.
    return scene::TemplateRef{std::string(name), &Prototype(name)};
}

std::unique_ptr<scene::Node> TemplateLibrary::Instantiate(std::string_view name) { return Prototype(name).Clone(); }

bool TemplateLibrary::Exists(std::string_view name) const {
    return LayoutLoader::IsValidName(name) && platform::Assets::Exists(LayoutLoader::TemplatePath(name));
}

bool TemplateLibrary::IsLoaded(std::string_view name) const { return prototypes.find(name) != prototypes.end(); }

bool TemplateLibrary::IsLoading(std::string_view name) const {
    return std::find(loading.begin(), loading.end(), name) != loading.end();
}

std::string TemplateLibrary::CycleText(std::string_view name) const {
    std::string text;
    // Names before the first match are left out: with A, B, C loading, a request for B gives "B ->
    // C -> B".
    auto from = std::find(loading.begin(), loading.end(), name);
    for (auto it = from; it != loading.end(); ++it) text += *it + " -> ";
    return text + std::string(name);
}

void TemplateLibrary::Clear() { prototypes.clear(); }

}  // namespace engine::layout
