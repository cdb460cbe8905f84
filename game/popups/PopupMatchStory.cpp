/*
 * Tells a finished or running match as a balance chart with a summary of one chosen player. Open
 * creates the popup and passes the story to Show, which copies it, fills the heading and the
 * player chips, lays out the chart through Layout and chooses the first player. From then on a tap
 * on a chip goes through its listener to Choose, which changes the marks and texts but not the
 * chart. The handle lists run in parallel: index i means the same player in the chips, the line
 * ends and the story.
 */
#include "game/popups/PopupMatchStory.h"

#include <algorithm>

#include "engine/platform/Share.h"
#include "engine/ui/Button.h"
#include "game/core/MoneyMath.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/story/StoryText.h"

namespace game {

using engine::scene::Handle;
using engine::scene::Node;

void PopupMatchStory::Describe(engine::scene::ComponentType<PopupMatchStory>& type) {
    type.Field("textTitle", &PopupMatchStory::textTitle)
        .Field("textDate", &PopupMatchStory::textDate)
        .Field("chart", &PopupMatchStory::chart)
        .Field("textStart", &PopupMatchStory::textStart)
        .Field("textEnd", &PopupMatchStory::textEnd)
        .Field("textMovements", &PopupMatchStory::textMovements)
        .Field("gridLabels", &PopupMatchStory::gridLabels)
        .Field("lineEnds", &PopupMatchStory::lineEnds)
        .Field("chips", &PopupMatchStory::chips)
        .Field("chipColors", &PopupMatchStory::chipColors)
        .Field("chipNames", &PopupMatchStory::chipNames)
        .Field("chipMarks", &PopupMatchStory::chipMarks)
        .Field("textPlayer", &PopupMatchStory::textPlayer)
        .Field("textSummary", &PopupMatchStory::textSummary)
        .Field("buttonShare", &PopupMatchStory::buttonShare)
        .Field("buttonClose", &PopupMatchStory::buttonClose)
        .Handler("OnClickClose", &PopupMatchStory::OnClickClose)
        .Handler("OnClickShare", &PopupMatchStory::OnClickShare);
}

void PopupMatchStory::Awake() {
    const bool share = engine::platform::Share::CanShareFiles();
    if (Node* button = buttonShare.Get()) button->SetActive(share);
    // Without sharing, the close button stands alone and moves to the middle.
    if (Node* button = buttonClose.Get(); button && !share) button->position.x = 0.0f;
    // Listeners add up, so a second Awake must not attach them again; one tap would then choose
    // twice.
    if (listening) return;
    listening = true;
    // The listeners hold a handle instead of `this`, so a tap that arrives after the popup is gone
    // finds null.
    Handle<PopupMatchStory> self(this);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        Node* chip = chips[i].Get();
        auto* button = chip ? chip->GetComponent<engine::ui::Button>() : nullptr;
        if (!button) continue;
        button->AddListener([self, i] {
            PopupMatchStory* popup = self.Get();
            // The index is checked at the time of the tap, since the listeners are attached before
            // any story is shown.
            if (!popup || popup->GetNode().IsDestroying() || i >= popup->story.players.size()) return;
            ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
            popup->Choose(i);
        });
    }
}

// Returns the popup, or null when there is no popup manager or no usable template.
PopupMatchStory* PopupMatchStory::Open(const MatchStory& story) {
    if (!ManagerPopup::Instance) return nullptr;
    Node* node = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupMatchStory);
    auto* popup = node ? node->GetComponent<PopupMatchStory>() : nullptr;
    if (!popup) {
        // A node without the component could not be filled or closed by this class, so it is
        // removed at once.
        if (node) node->Destroy();
        return nullptr;
    }
    popup->Show(story);
    return popup;
}

void PopupMatchStory::Show(const MatchStory& shown) {
    // Copied first: the texts, Layout and Choose below read the member, and the caller's story may
    // be a temporary.
    story = shown;
    if (auto* title = textTitle.Get()) title->SetText("A PARTIDA");
    if (auto* date = textDate.Get()) date->SetText(StoryText::Heading(story));
    if (auto* start = textStart.Get()) start->SetText(StoryText::Clock(story.startTime));
    if (auto* end = textEnd.Get()) end->SetText(StoryText::Clock(story.endTime));
    if (auto* count = textMovements.Get())
        count->SetText(story.movements == 1 ? "1 movimento" : std::to_string(story.movements) + " movimentos");
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const bool used = i < story.players.size();
        if (Node* chip = chips[i].Get()) chip->SetActive(used);
        // Chips beyond the story's players are hidden, and their colour and name are left as they
        // were.
        if (!used) continue;
        if (auto* color = i < chipColors.size() ? chipColors[i].Get() : nullptr)
            ColorSymbol::Paint(color, story.players[i].AsPlayer());
        if (auto* name = i < chipNames.size() ? chipNames[i].Get() : nullptr) name->SetText(story.players[i].name);
    }
    // A row that is not full is centred; a single row sits in the middle of the two rows' room.
    if (chips.size() >= 6 && chips[0].Get() && chips[1].Get()) {
        // The distance between neighbouring chips comes from the layout itself. Shifts are added
        // to the current positions, so they count on chips still standing at their places in the
        // template.
        const float spacing = chips[1].Get()->position.x - chips[0].Get()->position.x;
        for (std::size_t row = 0; row < 2; ++row) {
            const std::size_t first = row * 3;
            // With five players the second row holds 2 and moves right by half a spacing; with
            // four it holds 1 and moves by a whole spacing, under the middle chip. A full row gets
            // a shift of 0.
            const std::size_t count = story.players.size() > first
                                          ? std::min<std::size_t>(3, story.players.size() - first)
                                          : 0;
            for (std::size_t i = first; count > 0 && i < first + count; ++i)
                if (Node* chip = chips[i].Get()) chip->position.x += static_cast<float>(3 - count) * spacing / 2.0f;
        }
    }
    if (story.players.size() <= 3 && chips.size() > 3) {
        Node* first = chips[0].Get();
        Node* below = chips[3].Get();
        // Half the distance between the rows: with rows at 100 and -40 the shift is 70, and the
        // single row ends at 30.
        const float shift = first && below ? (first->position.y - below->position.y) / 2.0f : 0.0f;
        for (std::size_t i = 0; i < 3; ++i)
            if (Node* chip = chips[i].Get()) chip->position.y -= shift;
    }
    Layout();
    Choose(0);
}

void PopupMatchStory::Layout() {
    engine::ui::LineChart* plot = chart.Get();
    if (!plot) return;
    // The first value sets both bounds, so a story that stays far above zero is not stretched down
    // to 0.
    std::int64_t low = 0, high = 0;
    bool any = false;
    for (const auto& line : story.balances)
        for (std::int64_t value : line) {
            low = any ? std::min(low, value) : value;
            high = any ? std::max(high, value) : value;
            any = true;
        }
    // Some room above and below the lines; a flat story gets a band around its value.
    std::int64_t pad = (high - low) / 12;
    // Balances from 1000 to 25000 get a pad of 2000 and a chart from -1000 to 27000. A flat 15000
    // has no range, so it gets a tenth of its value, 1500; the floor of 1000 serves small amounts
    // and zero.
    if (pad == 0) pad = std::max<std::int64_t>(1000, (high < 0 ? -high : high) / 10);
    low = MoneyMath::Sub(low, pad);
    high = MoneyMath::Add(high, pad);
    // Computed from the padded range, so that lines and labels fit what the plot is given.
    const std::vector<std::int64_t> lines = StoryText::Gridlines(low, high);
    std::vector<engine::ui::ChartSeries> series;
    // Stops at the shorter of the two lists, so a player without a balance line gets no series.
    for (std::size_t i = 0; i < story.players.size() && i < story.balances.size(); ++i) {
        engine::ui::ChartSeries one;
        one.color = MyUtil::GetColorByEnum(story.players[i].color);
        one.values.assign(story.balances[i].begin(), story.balances[i].end());
        series.push_back(std::move(one));
    }
    // The leader drawn last, on top.
    std::reverse(series.begin(), series.end());
    std::vector<double> grid(lines.begin(), lines.end());
    plot->SetData(std::move(series), static_cast<double>(low), static_cast<double>(high), grid);
    // LocalPoint gives places relative to the chart, so its position is added to get those of the
    // labels and marks, which must share the chart's parent. They are placed after SetData has set
    // the new range.
    const engine::scene::Vector3 origin = plot->GetNode().position;
    for (std::size_t i = 0; i < gridLabels.size(); ++i) {
        engine::ui::Text* label = gridLabels[i].Get();
        if (!label) continue;
        // Labels left over when there are fewer grid lines are hidden; grid lines beyond the
        // labels go without one.
        label->GetNode().SetActive(i < lines.size());
        if (i >= lines.size()) continue;
        label->SetText(StoryText::Money(lines[i]));
        label->GetNode().position.y = origin.y + plot->LocalPoint(0.0, static_cast<double>(lines[i])).y;
    }
    // Steps count from 0 on the horizontal axis, so five steps end at 4.
    const double last = story.Steps() > 0 ? static_cast<double>(story.Steps() - 1) : 0.0;
    for (std::size_t i = 0; i < lineEnds.size(); ++i) {
        engine::ui::Image* mark = lineEnds[i].Get();
        if (!mark) continue;
        // An empty line has no last balance to mark, and calling back() on it would be undefined.
        const bool used = i < story.players.size() && i < story.balances.size() && !story.balances[i].empty();
        mark->GetNode().SetActive(used);
        if (!used) continue;
        ColorSymbol::Paint(mark, story.players[i].AsPlayer());
        const engine::scene::Vector2 at = plot->LocalPoint(last, static_cast<double>(story.balances[i].back()));
        mark->GetNode().position.x = origin.x + at.x;
        mark->GetNode().position.y = origin.y + at.y;
    }
}

void PopupMatchStory::Choose(std::size_t index) {
    // An index outside the story changes nothing; this also covers Choose(0) for a story without
    // players.
    if (index >= story.players.size()) return;
    chosen = index;
    for (std::size_t i = 0; i < chipMarks.size(); ++i)
        if (Node* mark = chipMarks[i].Get()) mark->SetActive(i == index);
    if (auto* player = textPlayer.Get())
        player->SetText(story.players[index].name + " \u00B7 " + StoryText::Place(story, index));
    const std::vector<std::string> lines = StoryText::Summary(story, index);
    // Summaries can differ in length, so unused lines are emptied or they would still show the
    // previous player's.
    for (std::size_t i = 0; i < textSummary.size(); ++i)
        if (auto* text = textSummary[i].Get()) text->SetText(i < lines.size() ? lines[i] : "");
}

void PopupMatchStory::OnClickClose() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
}

void PopupMatchStory::OnClickShare() {
    // Checked again here, so the handler does nothing on a device that cannot share files, even if
    // called without the button.
    if (GetNode().IsDestroying() || !engine::platform::Share::CanShareFiles()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // The popup stays open, as the name of the call puts the sharing in the next frame. The text
    // joins the heading and the players' names.
    engine::platform::Share::ShareNextFrame("partida.png", "Maquininha: a partida",
                                            StoryText::Heading(story) + " \u00B7 " + StoryText::Names(story));
}

}  // namespace game
