/*
 * Keeps a process-wide map from id to live object: the constructor registers, the destructor
 * unregisters, so looking up a destroyed object's id gives null rather than a dangling pointer.
 */
#include "engine/scene/Object.h"

#include <unordered_map>

namespace engine::scene {

namespace {
std::unordered_map<ObjectId, Object*>& Registry() {
    static std::unordered_map<ObjectId, Object*> registry;
    return registry;
}
ObjectId nextId = 1;
}  // namespace

Object::Object() : id(nextId++) { Registry().emplace(id, this); }

Object::~Object() { Registry().erase(id); }

Object* Object::Find(ObjectId id) {
    if (id == 0) return nullptr;
    auto& registry = Registry();
    auto it = registry.find(id);
    return it == registry.end() ? nullptr : it->second;
}

}  // namespace engine::scene
