#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "game/tween/TweenValue.h"

namespace game {

// Eases one of its node's local vectors (MEMBER: the position, the rotation) between Self's two fields,
// which Self names with INITIAL, FINAL and DELTA. Every value is written as it comes.
template <class Self, engine::scene::Vector3 engine::scene::Node::*MEMBER>
class TweenTransform : public TweenValue<Self, engine::scene::Vector3> {
    friend class TweenValue<Self, engine::scene::Vector3>;

public:
    using Vector3 = engine::scene::Vector3;

protected:
    void BindTarget() {}
    void Write(Vector3 value) { this->myTransform->*MEMBER = value; }
    void WriteFinal(Vector3 value) { this->myTransform->*MEMBER = value; }
};

}  // namespace game
