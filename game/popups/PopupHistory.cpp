/*
 * Turns the match journal into a scrolling list that draws many movements with a small set of row
 * nodes. Configure reads the rows once, newest first, sets up the colour buttons and the pool, and
 * calls Filter. Filter collects the indices of the matching rows in `shown`, puts the list back to
 * its top and binds the pool; after that Update rebinds it whenever the scroll reaches another
 * first row. Movements added to the journal later appear only after another Configure. Start also
 * hides what lies under the sheet, and OnDestroy brings it back.
 */
#include "game/popups/PopupHistory.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Shape.h"
#include "game/core/MyUtil.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/services/Scroll.h"

namespace game {

namespace {

using Kind = MatchJournal::Kind;

// The sprite name for a kind of movement; a kind without a case of its own gets the statement
// icon.
const char* IconOf(Kind kind) {
    switch (kind) {
        case Kind::InitialMoney: return "icon_banknote";
        case Kind::PayBank: return "icon_pay";
        case Kind::ReceiveBank: return "icon_receive";
        case Kind::Transfer: return "icon_transfer";
        case Kind::Salary: return "icon_salary";
        case Kind::Gifts: return "icon_gift";
        case Kind::ResetLife: return "icon_reset_life";
        case Kind::EventCard: return "icon_card";
        default: return "icon_statement";
    }
}

// Dots looked up in each row, Dot0 to Dot5; a movement with more players shows its first six.
constexpr std::size_t MAX_DOTS = 6;
constexpr engine::scene::Color ROW_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::scene::Color ROW_UNDONE_COLOR{0.85f, 0.85f, 0.85f, 1.0f};
constexpr engine::scene::Color TEXT_COLOR{0.169f, 0.165f, 0.2f, 1.0f};
constexpr engine::scene::Color TEXT_UNDONE_COLOR{0.45f, 0.45f, 0.47f, 1.0f};

// The component T of the node at `path` inside a row, or null when the node or the component is
// absent, so a row template may leave parts out.
template <class T>
T* In(engine::scene::Node& row, const char* path) {
    engine::scene::Node* node = row.Find(path);
    return node ? node->GetComponent<T>() : nullptr;
}

}  // namespace

void PopupHistory::Describe(engine::scene::ComponentType<PopupHistory>& t) {
    t.Field("viewport", &PopupHistory::viewport)
        .Field("content", &PopupHistory::content)
        .Field("rowTemplate", &PopupHistory::rowTemplate)
        .Field("textFilter", &PopupHistory::textFilter)
        .Field("textEmpty", &PopupHistory::textEmpty)
        .Field("filterButtons", &PopupHistory::filterButtons)
        .Field("textRow", &PopupHistory::textRow)
        .Field("textRowInfo", &PopupHistory::textRowInfo)
        .Field("textRowMark", &PopupHistory::textRowMark)
        .Handler("OnClickClose", &PopupHistory::OnClickClose)
        .Handler("OnClickAll", &PopupHistory::OnClickAll)
        .Handler("OnClickPlayer0", &PopupHistory::OnClickPlayer0)
        .Handler("OnClickPlayer1", &PopupHistory::OnClickPlayer1)
        .Handler("OnClickPlayer2", &PopupHistory::OnClickPlayer2)
        .Handler("OnClickPlayer3", &PopupHistory::OnClickPlayer3)
        .Handler("OnClickPlayer4", &PopupHistory::OnClickPlayer4)
        .Handler("OnClickPlayer5", &PopupHistory::OnClickPlayer5);
}

void PopupHistory::Configure(std::int32_t playerId) {
    // The rows are a snapshot, and `shown` holds indices into it, so whoever replaces or reorders
    // `rows` has to call Filter again, as happens at the end here.
    rows = JournalHistory::Rows(MatchJournal::journal, MyUtil::players);
    std::reverse(rows.begin(), rows.end());
    configured = true;
    for (std::size_t i = 0; i < filterButtons.size(); ++i) {
        Node* button = filterButtons[i].Get();
        if (!button) continue;
        // Button i belongs to roster place i: with four players, buttons 4 and 5 are switched off.
        const bool used = i < MyUtil::players.size() && MyUtil::players[i];
        button->SetActive(used);
        if (!used) continue;
        if (auto* swatch = button->GetComponent<engine::ui::Shape>()) swatch->color = MyUtil::players[i]->pinColor;
        ColorSymbol::Show(*button, MyUtil::players[i]->pinColorEnum);
    }
    // The pool must exist before Filter, which binds it at once.
    BuildPool();
    Filter(playerId);
}

void PopupHistory::Start() {
    // An opener that has already called Configure keeps its filter; otherwise the list opens for
    // everyone.
    if (!configured) Configure(0);
    HideCovered();
}

void PopupHistory::HideCovered() {
    // Every node drawn before this one: the earlier siblings of it and of each of its ancestors.
    for (Node* node = &GetNode(); node && node->Parent(); node = node->Parent()) {
        // Children are walked in order up to the node itself; later siblings are left alone.
        // Repeating this for each parent covers the whole branch up to the root.
        for (auto& sibling : node->Parent()->Children()) {
            if (sibling.get() == node) break;
            // An already transparent node needs no hiding and is not recorded.
            if (sibling->tint.a <= 0.0f) continue;
            covered.emplace_back(sibling.get(), sibling->tint.a);
            sibling->tint.a = 0.0f;
        }
    }
}

// Gives each hidden node its own alpha back, not a fixed 1. A node that went away in the meantime
// yields null from its handle and is passed over.
void PopupHistory::OnDestroy() {
    for (auto& [node, alpha] : covered)
        if (Node* n = node.Get()) n->tint.a = alpha;
    covered.clear();
}

void PopupHistory::BuildPool() {
    Node* list = content.Get();
    // The pool is built once; a later Configure reuses the same nodes.
    if (!list || !rowTemplate || !pool.empty()) return;
    for (std::size_t i = 0; i < POOL_SIZE; ++i) {
        auto copy = rowTemplate.prototype->Clone();
        Node& row = list->AddChild(std::move(copy));
        // Rows start hidden; Bind switches on those that have a movement to show.
        row.SetActive(false);
        pool.emplace_back(&row);
    }
}

// Narrows by player id, not roster place, with 0 for everyone. If the rows involve players {1, 2},
// {3} and {2}, Filter(2) leaves `shown` as 0 and 2, which keeps the newest-first order.
void PopupHistory::Filter(std::int32_t playerId) {
    filterPlayer = playerId;
    shown.clear();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (playerId == 0 ||
            std::find(rows[i].players.begin(), rows[i].players.end(), playerId) != rows[i].players.end())
            shown.push_back(i);
    if (Text* filter = textFilter.Get())
        filter->SetText(playerId == 0 ? TEXT_EVERYONE : JournalText::Name(playerId, MyUtil::players));
    for (std::size_t i = 0; i < filterButtons.size(); ++i)
        if (Node* button = filterButtons[i].Get()) {
            // With the filter at 0 no colour button is marked.
            const bool on = playerId != 0 && i < MyUtil::players.size() && MyUtil::players[i] &&
                            MyUtil::players[i]->id == playerId;
            if (Node* mark = button->Find("Selected")) mark->SetActive(on);
        }
    if (Text* empty = textEmpty.Get()) {
        empty->SetText(TEXT_EMPTY);
        empty->GetNode().SetActive(shown.empty());
    }
    // The new list may be shorter than the old scroll position, so it goes back to the top before
    // binding.
    ResetScroll();
    // Forced, because the first index can still be 0 while the rows behind it have changed.
    Bind(true);
}

void PopupHistory::ResetScroll() {
    Node* list = content.Get();
    Node* view = viewport.Get();
    if (!list || !view) return;
    // The viewport takes the height between the filters and the bottom edge.
    if (const float height = GetNode().size.y; height > 0.0f) {
        view->size.y = std::max(ROW_HEIGHT, height - VIEW_TOP - VIEW_BOTTOM);
        view->position.y = -(VIEW_TOP + view->size.y * 0.5f);
    }
    const float viewHeight = view->size.y;
    // A short list is made as tall as the viewport, which leaves it no room to scroll.
    const float listHeight = std::max(viewHeight, ROW_HEIGHT * static_cast<float>(shown.size()));
    list->size = {view->size.x, listHeight};
    // The list's top edge at the viewport's top edge.
    contentRestY = viewHeight * 0.5f - listHeight * 0.5f;
    // For a viewport of 1000 and 20 rows the list is 2480 high and rests at 500 - 1240 = -740. It
    // may rise by 1480, to 740, where its bottom edge meets the viewport's.
    list->position = {0.0f, contentRestY, 0.0f};
    if (auto* scroll = list->GetComponent<Scroll>()) {
        // The scroll bounds are the positions divided by 100, here -7.4 and 7.4. Leftover movement
        // is cleared too, or it would carry the fresh list away from its top.
        scroll->posYMin = contentRestY / 100.0f;
        scroll->posYMax = (contentRestY + std::max(0.0f, listHeight - viewHeight)) / 100.0f;
        scroll->deltaY = 0.0f;
        scroll->isCorrecting = false;
    }
}

// How far the list has been moved up from its resting place; 0 at the top.
float PopupHistory::Offset() const {
    const Node* list = content.Get();
    return list ? list->position.y - contentRestY : 0.0f;
}

void PopupHistory::Update() { Bind(false); }

void PopupHistory::Bind(bool force) {
    Node* list = content.Get();
    if (!list) return;
    // A list pulled below its top gives a negative offset, which must not become a huge unsigned
    // index.
    const float offset = std::max(0.0f, Offset());
    const auto first = static_cast<std::size_t>(std::floor(offset / ROW_HEIGHT));
    // Rows are children of the list and move with it, so nothing needs binding until another row
    // becomes the first. At offset 300, 300 / 124 gives first = 2, and slot 0 shows index 2.
    if (!force && first == boundFirst) return;
    boundFirst = first;
    // The public handle lists are rebuilt with the binding, so they hold just the rows on show, in
    // order from the top.
    textRow.clear();
    textRowInfo.clear();
    textRowMark.clear();
    const float top = list->size.y * 0.5f;
    // The 16 rows span 1984 units, of which less than one row is scrolled off above, so they fill
    // a viewport up to 1860 high. A taller one needs a larger POOL_SIZE.
    for (std::size_t slot = 0; slot < pool.size(); ++slot) {
        Node* row = pool[slot].Get();
        if (!row) continue;
        const std::size_t index = first + slot;
        if (index >= shown.size()) {
            row->SetActive(false);
            continue;
        }
        const JournalHistory::Row& data = rows[shown[index]];
        row->SetActive(true);
        // Positions count from the list's centre: with a height of 2480, index 2 is centred at
        // 1240 - 124 * 2.5 = 930.
        row->position = {0.0f, top - ROW_HEIGHT * (static_cast<float>(index) + 0.5f), 0.0f};
        const bool grey = data.undone;
        if (auto* back = In<engine::ui::Shape>(*row, "Back")) back->color = grey ? ROW_UNDONE_COLOR : ROW_COLOR;
        // A pooled row still carries the look of its last movement, so colours, icon, mark and
        // dots are set in both cases, grey or not.
        if (auto* icon = In<engine::ui::Image>(*row, "Icon")) {
            icon->SetSprite(IconOf(data.kind));
            icon->color = grey ? engine::scene::Color{1.0f, 1.0f, 1.0f, 0.4f} : engine::scene::Color{};
        }
        if (auto* info = In<Text>(*row, "Info")) {
            info->SetText("Nº " + std::to_string(data.number) + " · " + data.time);
            textRowInfo.emplace_back(info);
        }
        if (auto* sentence = In<Text>(*row, "Sentence")) {
            sentence->SetText(data.sentence);
            sentence->color = grey ? TEXT_UNDONE_COLOR : TEXT_COLOR;
            textRow.emplace_back(sentence);
        }
        if (auto* mark = In<Text>(*row, "Mark")) {
            // Undone wins over missing details when both apply.
            mark->SetText(data.undone ? TEXT_UNDONE : data.withoutDetails ? TEXT_NO_DETAILS : "");
            textRowMark.emplace_back(mark);
        }
        for (std::size_t d = 0; d < MAX_DOTS; ++d) {
            Node* dot = row->Find("Dots/Dot" + std::to_string(d));
            if (!dot) continue;
            std::shared_ptr<Player> player = d < data.players.size()
                                                 ? JournalText::Find(data.players[d], MyUtil::players)
                                                 : nullptr;
            // Places beyond the movement's players are hidden, as are ids no longer found in the
            // roster.
            dot->SetActive(player != nullptr);
            if (!player) continue;
            if (auto* shape = dot->GetComponent<engine::ui::Shape>()) shape->color = player->pinColor;
            ColorSymbol::Show(*dot, player->pinColorEnum);
        }
    }
}

void PopupHistory::OnClickClose() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
}

void PopupHistory::OnClickAll() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    Filter(0);
}

void PopupHistory::FilterPlace(std::size_t place) {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    if (place >= MyUtil::players.size() || !MyUtil::players[place]) return;
    const std::int32_t id = MyUtil::players[place]->id;
    // Tapping the colour already chosen widens the list to everyone again.
    Filter(filterPlayer == id ? 0 : id);
}

void PopupHistory::OnClickPlayer0() { FilterPlace(0); }
void PopupHistory::OnClickPlayer1() { FilterPlace(1); }
void PopupHistory::OnClickPlayer2() { FilterPlace(2); }
void PopupHistory::OnClickPlayer3() { FilterPlace(3); }
void PopupHistory::OnClickPlayer4() { FilterPlace(4); }
void PopupHistory::OnClickPlayer5() { FilterPlace(5); }

}  // namespace game
