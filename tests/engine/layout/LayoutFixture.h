/*
 * Shared setup for the layout tests: a component type whose fields layout files can fill in, and a
 * function that brings global state to a known start. The type registry, the asset root and the
 * template library are shared by the whole process, so UseFixtures has to run before each test
 * that loads a layout.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/layout/ArtName.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/Assets.h"
#include "engine/scene/TypeInfo.h"

namespace layouttest {

enum class Shade { Light, Dark };

}  // namespace layouttest

template <>
struct engine::scene::EnumNames<layouttest::Shade> {
    // The position of a name is the value of its enumerator, so "Dark" at index 1 is Shade::Dark.
    // A new enumerator needs its name at the same place and a higher count.
    static constexpr const char* const values[] = {"Light", "Dark"};
    static constexpr const char* const* names = values;
    static constexpr int count = 2;
};

namespace layouttest {

using namespace engine::scene;

// A component with a field of every kind a layout can set.
class Probe : public Component {
    MAQ_COMPONENT(Probe)
public:
    std::string label;
    int count = 0;
    float ratio = 0.0f;
    bool flag = false;
    Shade kind = Shade::Light;
    Vector3 offset;
    Color color;
    engine::layout::ArtName art;
    std::string picture;
    Handle<Node> target;
    Handle<Probe> buddy;
    std::vector<Handle<Node>> items;
    Handle<Node> outside;
    TemplateRef popup;
    HandlerRef onPress;

    // These two are left out of Describe, so a layout cannot set them and they show what happened
    // at run time.
    int presses = 0;
    bool targetSetAtAwake = false;

    void OnPress() { ++presses; }
    // Keeps whether the path in "target" was already resolved when Awake ran.
    void Awake() override { targetSetAtAwake = static_cast<bool>(target); }

    static void Describe(ComponentType<Probe>& t) {
        t.Field("label", &Probe::label)
            .Field("count", &Probe::count)
            .Field("ratio", &Probe::ratio)
            .Field("flag", &Probe::flag)
            .Field("kind", &Probe::kind)
            .Field("offset", &Probe::offset)
            .Field("color", &Probe::color)
            .Field("art", &Probe::art)
            .Field("target", &Probe::target)
            .Field("buddy", &Probe::buddy)
            .Field("items", &Probe::items)
            .Field("outside", &Probe::outside)
            .Field("popup", &Probe::popup)
            .Field("onPress", &Probe::onPress)
            .Handler("OnPress", &Probe::OnPress);
        // The member is a plain string, but registered this way its text is checked as an art name
        // when a layout loads.
        engine::layout::ArtField(t, "picture", &Probe::picture);
    }
};

inline const std::string FIXTURES = std::string(MAQ_TEST_DIR) + "/engine/layout/fixtures";

// Registers Probe once and points the asset loader at the fixtures with no template loaded.
inline void UseFixtures() {
    // An inline function has one such flag for the whole program, so the type is registered once
    // even though several test files call this before each test.
    static bool registered = false;
    if (!registered) {
        TypeRegistry::Main().Register<Probe>("Probe");
        registered = true;
    }
    engine::platform::Assets::SetRoot(FIXTURES);
    // Drops templates cached by earlier tests, so each test sees them load from the fixtures.
    engine::layout::TemplateLibrary::Main().Clear();
}

}  // namespace layouttest
