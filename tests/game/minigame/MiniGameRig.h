#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/input/HitTest.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/minigame/ItemMiniGame.h"
#include "game/minigame/ManagerMiniGame.h"
#include "tests/support/AppTestFrame.h"

namespace minigame_test {

using engine::scene::Node;
using engine::scene::Vector2;
using game::ItemMiniGame;
using game::ManagerMiniGame;

// The coin game's screen from its template on a live app frame (720 x 1280 pixels unless told), after its
// first frame, started for `salary` (InitGame) unless told not to; what onFinish receives is kept.
// Items are caught with real fingers going down on them.
class MiniGameRig {
public:
    explicit MiniGameRig(std::int64_t salary = 1000, bool start = true, int pixelWidth = 720, int pixelHeight = 1280)
        : app(pixelWidth, pixelHeight) {
        game::RegisterGameTypes();
        engine::platform::Random::Main().Seed(20261224);
        engine::platform::Log::Clear();
        tree.SetSceneLoader([](engine::scene::SceneTree&, const std::string&) {});
        tree.LoadSceneNow("MiniGame");
        screen = &tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("ScreenMiniGame"));
        game = screen->GetComponent<ManagerMiniGame>();
        EXPECT_NE(game, nullptr);
        app.Frame();
        if (start) Start(salary);
    }

    void Start(std::int64_t salary) {
        game->InitGame([this](std::int64_t amount) { delivered.push_back(amount); }, salary);
    }

    void Frame() { app.Frame(); }
    void Frames(int count) { app.Frames(count); }
    void Seconds(double seconds) { app.Seconds(seconds); }

    Node& At(const std::string& path) {
        Node* node = screen->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? *node : *screen;
    }
    bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
    std::string TextAt(const std::string& path) {
        auto* text = At(path).GetComponent<engine::ui::Text>();
        return text ? text->GetText() : "<no text>";
    }
    static Vector2 Centre(const Node& node) { return engine::scene::WorldTransform(node).Apply({0.0f, 0.0f}); }

    // A finger down on the node's centre, lifted on the next frame.
    void Tap(const Node& node) { app.Tap(Centre(node)); }
    void Play() { Tap(At("PopupMiniGame/ButtonPlay")); }
    void Confirm() { Tap(At("PopupFinal/ButtonConfirm")); }

    // The items showing and not caught.
    std::vector<ItemMiniGame*> LiveItems() {
        std::vector<ItemMiniGame*> items, live;
        screen->GetComponentsInChildren(items);
        for (ItemMiniGame* item : items)
            if (!item->GetNode().IsDestroying() && !item->IsCaught()) live.push_back(item);
        return live;
    }
    // Taps an item of that kind (a coin when `wantCoin`) that nothing covers; false when none shows.
    bool TapItem(bool wantCoin) {
        for (ItemMiniGame* item : LiveItems()) {
            if ((item->coins > 0) != wantCoin) continue;
            if (engine::input::HitTest::Pick(tree, Centre(item->GetNode())) != &item->GetNode()) continue;
            Tap(item->GetNode());
            return true;
        }
        return false;
    }
    // Plays until `target` coins are caught, tapping coins as they show; false when time ran out first.
    bool CatchCoins(std::int32_t target) {
        for (int frame = 0; frame < 2000 && !game->finish; ++frame) {
            if (game->coins >= target) return true;
            if (!TapItem(true)) Frame();
        }
        return game->coins >= target;
    }
    // Frames until the time is up (bounded).
    void RunOut() {
        for (int frame = 0; frame < 3000 && !game->finish; ++frame) Frame();
        ASSERT_TRUE(game->finish);
        Frame();
    }

    // Every item made so far, seen while it lived, by kind; to be called each frame.
    void Watch() {
        std::vector<ItemMiniGame*> items;
        screen->GetComponentsInChildren(items);
        for (ItemMiniGame* item : items) (item->coins > 0 ? seenCoins : seenBad).insert(item->Id());
    }

    test_support::AppTestFrame app;
    engine::scene::SceneTree& tree = app.Tree();
    Node* screen = nullptr;
    ManagerMiniGame* game = nullptr;
    std::vector<std::int64_t> delivered;
    std::set<engine::scene::ObjectId> seenCoins, seenBad;
};

}  // namespace minigame_test
