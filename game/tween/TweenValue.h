#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "game/tween/TweenBase.h"

namespace game {

// A tween of one value (a float or a Vector3) from a start to an end field of Self. Self (or a template
// between) names its three fields with INITIAL, FINAL and DELTA, pointers to its members, and gives
// BindTarget() (the first frame's look-up of what is driven), Write(value) for a frame of a run and
// WriteFinal(value) for its end.
template <class Self, class Value>
class TweenValue : public TweenBase {
public:
    engine::scene::Node* myTransform = nullptr;

    // Stores the curve, values, duration, destroy-on-end and callback (may be empty) and the delta.
    // A run in progress goes on from its start time with the new values.
    void Configure(TweenStatic::TweenType type, Value initial, Value final, float duration, bool destroy,
                   std::function<void()> callback = nullptr) {
        SetRun(type, duration, destroy, std::move(callback));
        Self& self = AsSelf();
        self.*Self::INITIAL = initial;
        self.*Self::FINAL = final;
        self.*Self::DELTA = self.*Self::FINAL - self.*Self::INITIAL;
    }

protected:
    // The layout fields: the run's, then the start and end values under the given names.
    static void DescribeValues(engine::scene::ComponentType<Self>& t, const char* initialName, const char* finalName) {
        DescribeRun(t);
        t.Field(initialName, Self::INITIAL).Field(finalName, Self::FINAL);
    }

    void Bind() override {
        myTransform = &GetNode();
        Self& self = AsSelf();
        self.*Self::DELTA = self.*Self::FINAL - self.*Self::INITIAL;
        self.BindTarget();
    }

    void Apply(float elapsed) override {
        Self& self = AsSelf();
        if constexpr (std::is_same_v<Value, float>)
            self.Write(TweenStatic::ChangeFloat(TweenType, elapsed, Duration, self.*Self::INITIAL, self.*Self::DELTA));
        else
            self.Write(TweenStatic::ChangeVector(TweenType, elapsed, Duration, self.*Self::INITIAL, self.*Self::DELTA));
    }

    void ApplyFinal() override {
        Self& self = AsSelf();
        self.WriteFinal(self.*Self::FINAL);
    }

private:
    Self& AsSelf() { return static_cast<Self&>(*this); }
};

}  // namespace game
