#pragma once

#include "engine/layout/ArtName.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace engine::ui {
class Toggle;
}

namespace game {

// The choice of the optional game modes: the bonus coin game and the unexpected-event cards.
class ConfigChooseGameMode : public engine::scene::Component {
    MAQ_COMPONENT(ConfigChooseGameMode)
public:
    static ConfigChooseGameMode* Instance;

    static constexpr float TEXT_GREY_ON = 0.2f;
    static constexpr float TEXT_GREY_OFF = 0.25f;
    static constexpr float KNOB_TRAVEL = 40.0f;

    engine::layout::ArtName OnBackgroundToogle;
    engine::layout::ArtName OffBackgroundToogle;
    engine::layout::ArtName OnBackgroundButton;
    engine::layout::ArtName OffBackgroundButton;
    bool isBonus = false;
    bool isUnexpected = false;

    static void Describe(engine::scene::ComponentType<ConfigChooseGameMode>& type);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Bound to the toggles' change lists: the sender is the toggle whose value changed.
    void OnChangeValueToogleBonus();
    void OnChangeValueToogleUnexpected();
    void OnChangeValueToogleBonus(engine::ui::Toggle& toggle);
    void OnChangeValueToogleUnexpected(engine::ui::Toggle& toggle);
    void OnClickButtonHelp();
    void OnClickConfirm();
    void OnClickSettings();
    void OnClickBackToMenu();

    // Shows the on or off look of a mode toggle.
    void ChangeToogle(engine::ui::Toggle& toggle);

private:
    void StoreModes();
};

}  // namespace game
