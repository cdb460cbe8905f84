#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

// A showcase of the coin game for looking at it and scripting it outside a match: it opens the game screen
// under `holder` for a salary of `salary` and shows what Confirm delivers in `textDelivered`. A player's
// hand can be lent: while catching is on, every coin showing is caught each CATCH_SECONDS of game time.
class MiniGameGallery : public engine::scene::Component {
    MAQ_COMPONENT(MiniGameGallery)
public:
    static constexpr float CATCH_SECONDS = 0.5f;
    static inline const char* const TEXT_WAITING = "Jogue e confirme o resultado";
    static inline const char* const TEXT_CATCH_ON = "Pegando: sim";
    static inline const char* const TEXT_CATCH_OFF = "Pegando: não";

    engine::scene::TemplateRef gameTemplate;
    engine::scene::Handle<engine::scene::Node> holder;
    engine::scene::Handle<engine::ui::Text> textDelivered;
    engine::scene::Handle<engine::ui::Text> textCatching;
    std::int64_t salary = 1000;
    std::int32_t deliveries = 0;

    static void Describe(engine::scene::ComponentType<MiniGameGallery>& type);
    void Start() override;
    void Update() override;

    // A fresh game screen in place of the one showing.
    void OnClickRestart();
    // Lends the hand, or takes it back.
    void OnClickCatchCoins();

private:
    void Open();
    void CatchCoins();
    void ShowCatching();

    engine::scene::Handle<engine::scene::Node> screen;
    bool catching = false;
    float sinceCatch = 0.0f;
};

}  // namespace game
