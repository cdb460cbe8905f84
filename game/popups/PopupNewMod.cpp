/*
 * Pages through titles, messages and pictures, with a row of dots marking the current page. Start
 * builds the dots, corrects the starting page and records where the title, message and picture
 * rest. Turn then moves the mark, swaps the contents and slides them in to those recorded places.
 * The shared index selects both the dot and the contents, so it has to stay within the page count.
 */
#include "game/popups/PopupNewMod.h"

#include <algorithm>

#include "game/services/ManagerAudio.h"
#include "game/tween/TweenStatic.h"

namespace game {

using engine::scene::Node;

namespace {

// Gap between two page dots, in dot widths.
constexpr float DOT_SPACING = 1.75f;

// Adapts the ease-out of TweenStatic to the one-argument curve that the tween options take.
float EaseOut(float t) { return TweenStatic::ChangeFloat(TweenStatic::TweenType::EaseOut, t, 1.0f, 0.0f, 1.0f); }

}  // namespace

void PopupNewMod::Describe(engine::scene::ComponentType<PopupNewMod>& type) {
    type.Field("spawnBullets", &PopupNewMod::spawnBullets)
        .Field("templateBullet", &PopupNewMod::templateBullet)
        .Field("textMessage", &PopupNewMod::textMessage)
        .Field("textTitle", &PopupNewMod::textTitle)
        .Field("image", &PopupNewMod::image)
        .Field("messages", &PopupNewMod::messages)
        .Field("titles", &PopupNewMod::titles)
        .Field("images", &PopupNewMod::images)
        .Field("index", &PopupNewMod::index)
        .Field("spriteSelected", &PopupNewMod::spriteSelected)
        .Field("spriteNormal", &PopupNewMod::spriteNormal)
        .Handler("OnClickNext", &PopupNewMod::OnClickNext)
        .Handler("OnClickBack", &PopupNewMod::OnClickBack)
        .Handler("OnClickClose", &PopupNewMod::OnClickClose);
}

void PopupNewMod::Start() {
    const int count = PageCount();
    bullets.clear();
    Node* parent = spawnBullets.Get();
    for (int i = 0; i < count; ++i) {
        engine::ui::Image* dot = nullptr;
        if (parent && templateBullet) {
            Node& copy = parent->AddChild(templateBullet.prototype->Clone());
            // Centres the row on x = 0: three dots 20 wide stand at -35, 0 and 35, as each step is
            // 20 * 1.75 = 35. With an even count the middle falls between two dots.
            copy.position.x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * copy.size.x *
                              DOT_SPACING;
            dot = copy.GetComponentInChildren<engine::ui::Image>();
        }
        // Added even when no dot could be made, so that an entry's position always equals its page
        // number.
        bullets.emplace_back(dot);
        ShowDot(i, spriteNormal);
    }
    if (count == 0) return;
    // A starting page outside the pages would show nothing: the nearest page is shown instead.
    index = std::clamp(index, 0, count - 1);
    ShowDot(index, spriteSelected);
    ShowPage();

    // Recorded before any slide has moved or faded the nodes; Slide relies on these values as its
    // targets.
    slid.clear();
    Node* nodes[] = {textTitle ? textTitle->NodePtr() : nullptr, textMessage ? textMessage->NodePtr() : nullptr,
                     image ? image->NodePtr() : nullptr};
    for (Node* node : nodes)
        if (node) slid.push_back({engine::scene::Handle<Node>(node), node->position.x, node->tint.a});
}

void PopupNewMod::OnClickNext() {
    // The last page is the end: there is no wrapping round to the first.
    if (index + 1 >= PageCount()) return;
    Turn(1);
}

void PopupNewMod::OnClickBack() {
    if (index - 1 < 0) return;
    Turn(-1);
}

void PopupNewMod::OnClickClose() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click2);
    GetNode().Destroy();
}

// Expects index + step to be a valid page, which both callers check beforehand. The old dot is
// reset before index changes, as its number is lost afterwards.
void PopupNewMod::Turn(int step) {
    ShowDot(index, spriteNormal);
    index += step;
    ShowDot(index, spriteSelected);
    ShowPage();
    Slide(step);
}

void PopupNewMod::ShowDot(int page, const engine::layout::ArtName& sprite) {
    // An empty sprite name leaves the dot's picture as it is.
    if (page < 0 || page >= static_cast<int>(bullets.size()) || sprite.empty()) return;
    if (auto* dot = bullets[page].Get()) dot->SetSprite(sprite.name);
}

void PopupNewMod::ShowPage() {
    const auto page = static_cast<std::size_t>(index);
    // The lists may differ in length. A missing title or message blanks its text, while a missing
    // picture leaves the previous page's one showing.
    if (auto* text = textMessage.Get()) text->SetText(page < messages.size() ? messages[page] : std::string());
    if (auto* text = textTitle.Get()) text->SetText(page < titles.size() ? titles[page] : std::string());
    if (auto* picture = image.Get(); picture && page < images.size() && !images[page].empty())
        picture->SetSprite(images[page].name);
}

void PopupNewMod::Slide(int direction) {
    auto& tweens = engine::anim::TweenService::Main();
    engine::anim::TweenOptions options;
    options.curve = EaseOut;
    for (Rest& rest : slid) {
        Node* node = rest.node.Get();
        if (!node) continue;
        // Stops a slide still running from an earlier turn, which would otherwise compete for the
        // same position and alpha.
        tweens.CancelAll(*node);
        // Starts from the recorded rest and not from the current position, so quick turns cannot
        // make the contents drift. Going forward (1) they come in from the larger x, going back
        // (-1) from the smaller.
        node->position.x = rest.x + static_cast<float>(direction) * SLIDE_DISTANCE;
        node->tint.a = 0.0f;
        tweens.MoveX(*this, *node, rest.x, SLIDE_DURATION, options);
        // Fades back to the node's own recorded alpha, so one that was partly transparent does not
        // end up opaque.
        tweens.Alpha(*this, *node, rest.alpha, SLIDE_DURATION, options);
    }
}

}  // namespace game
