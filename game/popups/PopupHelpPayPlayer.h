#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

// One step of the help for a payment between players ("PASSO NÚMERO 1"): a title, a message, a close
// button whose callback lets the waiting machine start reading, and "Não mostrar de novo", a check box
// stored at once as the setting HidePayPlayerHelp (both steps' popups follow it).
class PopupHelpPayPlayer : public engine::scene::Component {
    MAQ_COMPONENT(PopupHelpPayPlayer)
public:
    engine::scene::Handle<engine::ui::Text> textTitle;
    engine::scene::Handle<engine::ui::Text> textMessage;
    // The picture of the step: a card on the reader, or the colour buttons when playing without cards.
    engine::scene::Handle<engine::ui::Image> picture;
    static inline const std::string PICTURE_CARD = "card_dots_hint";
    static inline const std::string PICTURE_COLOUR = "help_with_colour";
    std::function<void()> functionClickClose;
    // "Não mostrar de novo".
    engine::scene::Handle<engine::ui::Toggle> toggleHide;

    static void Describe(engine::scene::ComponentType<PopupHelpPayPlayer>& type);

    // Sets the title, and the message unless it is empty (then the template's message stays).
    void Configure(const std::string& title, const std::string& message, std::function<void()> callback);

    // The check box shows the stored setting.
    void Start() override;

    // Sound Click2, the callback if there is one, then the popup closes.
    void OnClickClose();
    // The check box changed: the setting follows it at once.
    void OnChangeHide();
};

}  // namespace game
