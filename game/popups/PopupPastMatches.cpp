/*
 * Loads the stored matches, keeps them oldest first, and pages through them from the end so that
 * the newest comes up first. Awake wires the row buttons and loads the list; a new list goes
 * through ShowList, which returns to the first page, while the arrow handlers move `page` and
 * redraw through ShowPage. ShowPage and OpenRow turn page and row into the same index into
 * `stories`, so the two formulas must change together or a tap opens a different match from the
 * one the row shows.
 */
#include "game/popups/PopupPastMatches.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "game/popups/PopupMatchStory.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/story/MatchHistory.h"
#include "game/story/StoryText.h"

namespace game {

using engine::scene::Handle;
using engine::scene::Node;

void PopupPastMatches::Describe(engine::scene::ComponentType<PopupPastMatches>& type) {
    type.Field("rows", &PopupPastMatches::rows)
        .Field("rowDates", &PopupPastMatches::rowDates)
        .Field("rowWinners", &PopupPastMatches::rowWinners)
        .Field("rowPlayers", &PopupPastMatches::rowPlayers)
        .Field("rowDots", &PopupPastMatches::rowDots)
        .Field("textPage", &PopupPastMatches::textPage)
        .Field("textEmpty", &PopupPastMatches::textEmpty)
        .Field("buttonPrevious", &PopupPastMatches::buttonPrevious)
        .Field("buttonNext", &PopupPastMatches::buttonNext)
        .Handler("OnClickClose", &PopupPastMatches::OnClickClose)
        .Handler("OnClickPrevious", &PopupPastMatches::OnClickPrevious)
        .Handler("OnClickNext", &PopupPastMatches::OnClickNext);
}

void PopupPastMatches::Awake() {
    // Listeners add up on a button, so `listening` keeps a second Awake from making one tap open
    // the story twice; it would only reload the list.
    if (!listening) {
        listening = true;
        Handle<PopupPastMatches> self(this);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Node* row = rows[i].Get();
            auto* button = row ? row->GetComponent<engine::ui::Button>() : nullptr;
            if (!button) continue;
            // Captures a handle instead of `this` and resolves it at the tap, so a tap that comes
            // when the popup is gone or closing does nothing. `i` is the place on screen; OpenRow
            // works out the match from the page shown by then.
            button->AddListener([self, i] {
                if (PopupPastMatches* popup = self.Get(); popup && !popup->GetNode().IsDestroying()) popup->OpenRow(i);
            });
        }
    }
    Reload();
}

void PopupPastMatches::Reload() {
    std::string note;
    auto loaded = MatchHistory::Load(&note);
    // A failed load gives its own message, a load that succeeded but left a note gives
    // TEXT_DAMAGED, and a plain load leaves the notice empty, for which ShowPage puts TEXT_EMPTY.
    notice = !loaded ? loaded.Message() : note.empty() ? std::string() : TEXT_DAMAGED;
    ShowList(loaded ? std::move(loaded.Value()) : std::vector<MatchStory>{});
}

void PopupPastMatches::ShowList(std::vector<MatchStory> list) {
    stories = std::move(list);
    // The old page could lie past the end of a shorter list.
    page = 0;
    ShowPage();
}

std::size_t PopupPastMatches::Pages() const {
    const std::size_t perPage = std::max<std::size_t>(rows.size(), 1);
    // Rounds up: 11 matches on 5 rows give (11 + 4) / 5 = 3 pages. An empty list still counts as
    // one page, and a popup without rows divides by 1 instead of 0.
    return std::max<std::size_t>(1, (stories.size() + perPage - 1) / perPage);
}

void PopupPastMatches::ShowPage() {
    const std::size_t perPage = rows.size();
    for (std::size_t r = 0; r < perPage; ++r) {
        // Newest first.
        const std::size_t shown = page * perPage + r;
        // On a last page that is not full, the leftover rows are hidden. Passing this test also
        // keeps the unsigned subtraction below from wrapping.
        const bool used = shown < stories.size();
        if (Node* row = rows[r].Get()) row->SetActive(used);
        if (!used) continue;
        // `shown` counts back from the newest: with 12 stories and 5 rows, row 2 of page 1 has
        // shown = 7 and takes stories[4].
        const MatchStory& story = stories[stories.size() - 1 - shown];
        // The date prefers the end of the match and the clock its start, each falling back on the
        // other when empty. The separator goes in only after existing text, so a missing part
        // leaves no stray dot.
        std::string date = StoryText::Date(story.endTime.empty() ? story.startTime : story.endTime);
        const std::string clock = StoryText::Clock(story.startTime.empty() ? story.endTime : story.startTime);
        if (!clock.empty()) date += (date.empty() ? "" : " \u00B7 ") + clock;
        if (std::string duration = StoryText::Duration(story.DurationMinutes()); !duration.empty())
            date += (date.empty() ? "" : " \u00B7 ") + duration;
        if (auto* text = r < rowDates.size() ? rowDates[r].Get() : nullptr) text->SetText(date);
        // Takes the first player as the winner, so it relies on the story's players being ranked
        // best first.
        if (auto* text = r < rowWinners.size() ? rowWinners[r].Get() : nullptr)
            text->SetText(story.players.empty() ? ""
                                                : story.players.front().name + " venceu com " +
                                                      StoryText::Money(story.players.front().finalBalance));
        if (auto* text = r < rowPlayers.size() ? rowPlayers[r].Get() : nullptr) text->SetText(StoryText::Names(story));
        for (std::size_t k = 0; k < DOTS_PER_ROW; ++k) {
            // The dots of all rows lie in one flat list: row 2's third dot is 2 * 6 + 2 = 14. Dots
            // beyond the row's players are hidden, and a seventh player would get none.
            const std::size_t index = r * DOTS_PER_ROW + k;
            engine::ui::Image* dot = index < rowDots.size() ? rowDots[index].Get() : nullptr;
            if (!dot) continue;
            dot->GetNode().SetActive(k < story.players.size());
            if (k < story.players.size()) ColorSymbol::Paint(dot, story.players[k].AsPlayer());
        }
    }
    if (auto* text = textEmpty.Get()) {
        text->GetNode().SetActive(stories.empty());
        text->SetText(notice.empty() ? TEXT_EMPTY : notice);
    }
    if (auto* text = textPage.Get()) {
        text->GetNode().SetActive(Pages() > 1);
        text->SetText(std::to_string(page + 1) + " / " + std::to_string(Pages()));
    }
    if (Node* previous = buttonPrevious.Get()) previous->SetActive(page > 0);
    if (Node* next = buttonNext.Get()) next->SetActive(page + 1 < Pages());
}

void PopupPastMatches::OnClickClose() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
}

void PopupPastMatches::OnClickPrevious() {
    // The page test also keeps the unsigned `page` from wrapping below zero.
    if (GetNode().IsDestroying() || page == 0) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    --page;
    ShowPage();
}

void PopupPastMatches::OnClickNext() {
    if (GetNode().IsDestroying() || page + 1 >= Pages()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    ++page;
    ShowPage();
}

void PopupPastMatches::OpenRow(std::size_t row) {
    const std::size_t shown = page * rows.size() + row;
    if (shown >= stories.size()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    PopupMatchStory::Open(stories[stories.size() - 1 - shown]);
}

}  // namespace game
