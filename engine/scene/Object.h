#pragma once

#include <cstdint>

namespace engine::scene {

using ObjectId = std::uint64_t;

// Base of everything a Handle can refer to. Ids are never reused, so a stale id finds nothing.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }

    // The live object with this id, or null once it is destroyed.
    static Object* Find(ObjectId id);

private:
    ObjectId id;
};

}  // namespace engine::scene
