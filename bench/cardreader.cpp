// The card reader's frame step with ten fingers on the glass.
#include <benchmark/benchmark.h>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/MyUtil.h"

namespace {

using engine::input::Input;
using engine::input::InputEvent;

// Ten touches whose extremes make the given line; the eight in between lie scattered on the screen.
void LayTenTouches(engine::scene::Vector2 lower, engine::scene::Vector2 upper) {
    auto& input = Input::Main();
    input.Reset();
    input.SetScreenPixels(1080, 1920);
    input.Push({InputEvent::Type::FingerDown, 0, upper});
    for (int i = 1; i < 9; ++i) {
        float t = static_cast<float>(i) / 9.0f;
        input.Push({InputEvent::Type::FingerDown,
                    i,
                    {static_cast<float>((i * 397) % 1080), lower.y + (upper.y - lower.y) * t}});
    }
    input.Push({InputEvent::Type::FingerDown, 9, lower});
    input.BeginFrame();
}

// An armed reader under a shape that is no card: every frame classifies and the read goes on.
void BM_FrameStepTenTouchesNoCard(benchmark::State& state) {
    game::MyUtil::playWithCards = true;
    LayTenTouches({700, 200}, {900, 400});  // rising to the right on the right half
    engine::scene::Node node("Reader");
    auto& reader = node.AddComponent<game::CardPosition>();
    reader.StartRead();
    for (auto _ : state) {
        reader.Update();
        benchmark::DoNotOptimize(reader.cardCounterYellow);
    }
    if (!reader.isEnableCardReader) state.SkipWithError("the reader delivered a colour");
}

// A card read again and again: the callback re-arms, so every second frame delivers.
void BM_FrameStepTenTouchesCardRearmed(benchmark::State& state) {
    game::MyUtil::playWithCards = true;
    LayTenTouches({100, 500}, {300, 500});  // level on the left half: Blue
    engine::scene::Node node("Reader");
    auto& reader = node.AddComponent<game::CardPosition>();
    long deliveries = 0;
    reader.callback = [&](game::MyUtil::ColorPinType) {
        ++deliveries;
        reader.StartRead();
    };
    reader.StartRead();
    for (auto _ : state) reader.Update();
    state.counters["deliveries"] = static_cast<double>(deliveries);
}

BENCHMARK(BM_FrameStepTenTouchesNoCard)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameStepTenTouchesCardRearmed)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
