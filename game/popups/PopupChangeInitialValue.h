#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/TextInput.h"

namespace game {

// The entry of the initial amount of money. The field shows the stored amount as its hint until
// something is typed; typed digits are shown grouped ("1.500"). An amount of more than MAX_DIGITS
// significant digits cannot be typed. In the change-value scene finishing gives the amount (typed,
// or else the stored one) to every player and opens the game table.
class PopupChangeInitialValue : public engine::scene::Component {
    MAQ_COMPONENT(PopupChangeInitialValue)
public:
    // The keypad's largest amount too: "99.999.999".
    static constexpr std::size_t MAX_DIGITS = 8;
    static constexpr std::int64_t DEFAULT_VALUE = 10000;

    engine::scene::Handle<engine::ui::TextInput> inputInitialValue;
    engine::scene::Handle<engine::scene::Node> textMessage;
    bool sceneChangeValue = false;

    static void Describe(engine::scene::ComponentType<PopupChangeInitialValue>& type);

    // Called by the opener right after opening; shows textMessage only outside the change-value scene.
    void Config(bool newSceneChangeValue);
    // Shows the stored amount as the field's hint (the field's own text stays empty) and focuses it.
    void Start() override;

    // Logs the text, keeps its digits and shows them grouped; a change that would make the amount too
    // long is undone.
    void OnTextChange();
    void OnClickDefault();
    void OnClickClose();
    void OnClickFinish();

    // The amount the field holds: its digits, or none when nothing is typed.
    std::optional<std::int64_t> TypedValue() const;

    // The start of the match with this initial amount: stored, given to every player, written into
    // the opening ledger records and saved; then the game table (after telling the players when the
    // save failed). The change-value scene's continue button uses it too.
    static void StartMatch(std::int64_t amount);

private:
    void ShowStoredAmount();

    std::string shownText;  // the field's text after the last accepted change
};

}  // namespace game
