#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "game/tween/TweenValue.h"

namespace game {

// Scales the node from ScaleInitial to ScaleFinal; no component goes below 0 during a run (overshooting
// curves), the final value is exact. With a Target other than Node, the node must carry one (a picture
// or a text, which have no drawing scale of their own): each frame without it raises
// "!!! ERRO !!! " + Self::MISSING_TARGET + the node's path.
template <class Self, class Target>
class TweenNodeScale : public TweenValue<Self, engine::scene::Vector3> {
    friend class TweenValue<Self, engine::scene::Vector3>;

public:
    using Vector3 = engine::scene::Vector3;

    engine::scene::Handle<Target> target;
    Vector3 ScaleInitial;
    Vector3 ScaleFinal;
    Vector3 ScaleDelta;

    static constexpr Vector3 TweenNodeScale::*INITIAL = &TweenNodeScale::ScaleInitial;
    static constexpr Vector3 TweenNodeScale::*FINAL = &TweenNodeScale::ScaleFinal;
    static constexpr Vector3 TweenNodeScale::*DELTA = &TweenNodeScale::ScaleDelta;

    static void Describe(engine::scene::ComponentType<Self>& t) {
        TweenNodeScale::DescribeValues(t, "ScaleInitial", "ScaleFinal");
    }

protected:
    void BindTarget() {
        if constexpr (!std::is_same_v<Target, engine::scene::Node>)
            target = this->GetNode().template GetComponent<Target>();
    }
    void Write(Vector3 value) {
        Scaled().scale = {std::max(value.x, 0.0f), std::max(value.y, 0.0f), std::max(value.z, 0.0f)};
    }
    void WriteFinal(Vector3 value) { Scaled().scale = value; }

private:
    engine::scene::Node& Scaled() {
        if constexpr (!std::is_same_v<Target, engine::scene::Node>)
            if (!target)
                throw std::runtime_error(std::string("!!! ERRO !!! ") + Self::MISSING_TARGET + this->GetNode().Path());
        return *this->myTransform;
    }
};

}  // namespace game
