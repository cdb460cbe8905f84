#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/Handle.h"
#include "game/tween/TweenValue.h"

namespace game {

// Fades the Target (a picture or a text) on its node: its colour keeps red, green and blue and takes the
// eased alpha, held within 0..1 during a run; the final alpha is written as given. Each frame without a
// Target on the node raises "!!! ERRO !!! " + Self::MISSING_TARGET + the node's path.
template <class Self, class Target>
class TweenColorAlpha : public TweenValue<Self, float> {
    friend class TweenValue<Self, float>;

public:
    engine::scene::Handle<Target> target;
    float AlphaInitial = 0.0f;
    float AlphaFinal = 0.0f;
    float AlphaDelta = 0.0f;

    static constexpr float TweenColorAlpha::*INITIAL = &TweenColorAlpha::AlphaInitial;
    static constexpr float TweenColorAlpha::*FINAL = &TweenColorAlpha::AlphaFinal;
    static constexpr float TweenColorAlpha::*DELTA = &TweenColorAlpha::AlphaDelta;

    static void Describe(engine::scene::ComponentType<Self>& t) {
        TweenColorAlpha::DescribeValues(t, "AlphaInitial", "AlphaFinal");
    }

protected:
    void BindTarget() { target = this->GetNode().template GetComponent<Target>(); }
    void Write(float alpha) { Faded().color.a = std::clamp(alpha, 0.0f, 1.0f); }
    void WriteFinal(float alpha) { Faded().color.a = alpha; }

private:
    Target& Faded() {
        Target* faded = target.Get();
        if (!faded)
            throw std::runtime_error(std::string("!!! ERRO !!! ") + Self::MISSING_TARGET + this->GetNode().Path());
        return *faded;
    }
};

}  // namespace game
