/*
 * Opens a copy of the keypad template under the holder and writes each amount it delivers into a
 * text. Start does the wiring, and from then on the callback given to the keypad does the counting
 * and the display.
 */
#include "game/services/KeypadGallery.h"

#include <string>

#include "game/core/MyUtil.h"
#include "game/services/ScreenInputValue.h"

namespace game {

void KeypadGallery::Describe(engine::scene::ComponentType<KeypadGallery>& type) {
    type.Field("keypadTemplate", &KeypadGallery::keypadTemplate)
        .Field("holder", &KeypadGallery::holder)
        .Field("textDelivered", &KeypadGallery::textDelivered);
}

void KeypadGallery::Start() {
    if (auto* text = textDelivered.Get()) text->SetText(TEXT_WAITING);
    engine::scene::Node* parent = holder.Get();
    if (!parent || !keypadTemplate) return;
    engine::scene::Node& screen = parent->AddChild(keypadTemplate.prototype->Clone());
    auto* keypad = screen.GetComponent<ScreenInputValue>();
    if (!keypad) return;
    // The callback holds a handle and looks the gallery up at each delivery, so an amount that
    // arrives after this component is gone is ignored.
    engine::scene::Handle<KeypadGallery> self(this);
    keypad->Configure([self](std::int64_t amount) {
        KeypadGallery* gallery = self.Get();
        if (!gallery) return;
        // Counted even when there is no text to show it; the third delivery's text ends in (3º).
        ++gallery->deliveries;
        if (auto* text = gallery->textDelivered.Get())
            text->SetText("Recebido: $ " + MyUtil::FormatTextMoney(amount) + " (" +
                          std::to_string(gallery->deliveries) + "º)");
    });
}

}  // namespace game
