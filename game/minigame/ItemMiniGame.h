#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// A coin or a bad item of the coin game. It lives a random time of game time between
// minTimeToDestroy and maxTimeToDestroy (its child's "Vanish" clip, when it has one, plays at the end of
// it), unless a finger going down on it catches it first: its `coins` go to the game's count (a negative
// value takes coins away) and it is gone. Caught at most once.
class ItemMiniGame : public engine::scene::Component, public engine::input::PointerHandler {
    MAQ_COMPONENT(ItemMiniGame)
public:
    static inline const char* const VANISH_CLIP = "Vanish";

    std::int32_t coins = 0;
    float maxTimeToDestroy = 3.0f;
    float minTimeToDestroy = 1.5f;

    static void Describe(engine::scene::ComponentType<ItemMiniGame>& type);

    // The first frame: the item's life starts.
    void Start() override;
    void OnPointerDown(const engine::input::PointerEvent& event) override;

    // What a finger going down on it does; false when it was already caught or gone.
    bool Catch();
    bool IsCaught() const { return caught; }

private:
    // Waits out the life, the vanishing clip last, then destroys the item.
    std::optional<float> DestroyAfter();

    bool caught = false;
    int lifeStep = 0;
    float vanishSeconds = 0.0f;
};

}  // namespace game
