#pragma once

#include "engine/scene/Object.h"

namespace engine::scene {

// Weak reference: reads empty once the object is destroyed. Keep these, not raw pointers, across frames.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : id(object ? static_cast<const Object*>(object)->Id() : 0) {}  // NOLINT: implicit by design

    T* Get() const { return static_cast<T*>(Object::Find(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    ObjectId Id() const { return id; }
    void Reset() { id = 0; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id == b.id; }

private:
    ObjectId id = 0;
};

}  // namespace engine::scene
