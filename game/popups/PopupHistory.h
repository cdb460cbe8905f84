#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/core/JournalHistory.h"

namespace game {

// Every movement of the match, newest first: a row each with its number and time, an icon of its kind,
// its sentence and the colours of the players involved; undone ones greyed and marked "desfeito". The rows
// scroll with the finger (the `content` node carries a Scroll) inside `viewport`, which clips them; only
// the rows on show exist (a pool re-bound as the list moves). A colour button narrows the list to that
// player, "TODOS" widens it again.
class PopupHistory : public engine::scene::Component {
    MAQ_COMPONENT(PopupHistory)
public:
    template <class T>
    using Handle = engine::scene::Handle<T>;
    using Node = engine::scene::Node;
    using Text = engine::ui::Text;

    static constexpr float ROW_HEIGHT = 124.0f;
    static constexpr std::size_t POOL_SIZE = 16;
    // The viewport's distance to the popup's top edge (title and filters above it) and bottom edge.
    static constexpr float VIEW_TOP = 440.0f;
    static constexpr float VIEW_BOTTOM = 24.0f;
    static inline const char* const TEXT_UNDONE = "desfeito";
    static inline const char* const TEXT_NO_DETAILS = "sem detalhes";
    static inline const char* const TEXT_EMPTY = "Nenhuma movimentação.";
    static inline const char* const TEXT_EVERYONE = "Todos os jogadores";

    // Set in the layout
    Handle<Node> viewport;
    Handle<Node> content;
    engine::scene::TemplateRef rowTemplate;
    Handle<Text> textFilter;
    Handle<Text> textEmpty;
    // One per roster place (the i-th is the i-th player's colour), hidden beyond the roster.
    std::vector<Handle<Node>> filterButtons;

    // The rows on show, top (the newest shown) first: the sentence, "Nº 3 · 10:05", the mark.
    std::vector<Handle<Text>> textRow;
    std::vector<Handle<Text>> textRowInfo;
    std::vector<Handle<Text>> textRowMark;
    // The player the list is narrowed to (0: everyone).
    std::int32_t filterPlayer = 0;

    static void Describe(engine::scene::ComponentType<PopupHistory>& type);

    // Reads the running match's journal; `playerId` narrows it at once (0: everyone).
    void Configure(std::int32_t playerId);
    // The sheet covers the whole screen: what lies below it is not drawn (nor tapped) while it is open.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Filter(std::int32_t playerId);
    // The rows the list holds now (after narrowing).
    std::size_t RowCount() const { return shown.size(); }

    void OnClickClose();
    void OnClickAll();
    void OnClickPlayer0();
    void OnClickPlayer1();
    void OnClickPlayer2();
    void OnClickPlayer3();
    void OnClickPlayer4();
    void OnClickPlayer5();

private:
    void FilterPlace(std::size_t place);
    void BuildPool();
    // Places the content at the top of the list and sets the scroll bounds.
    void ResetScroll();
    // Binds the pool to the rows under the viewport (only when they changed, or `force`).
    void Bind(bool force);
    float Offset() const;

    void HideCovered();
    // The nodes below the sheet, hidden by a transparent tint, and the alpha each had.
    std::vector<std::pair<Handle<Node>, float>> covered;

    std::vector<JournalHistory::Row> rows;  // newest first
    std::vector<std::size_t> shown;         // indices into rows after narrowing
    std::vector<Handle<Node>> pool;
    std::size_t boundFirst = static_cast<std::size_t>(-1);
    float contentRestY = 0.0f;
    bool configured = false;
};

}  // namespace game
