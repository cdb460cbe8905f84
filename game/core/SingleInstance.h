#pragma once

namespace game {

// The managers' single instance. The first component of a type to wake claims `instance` and survives
// scene changes; a later copy destroys its own node. Returns whether `self` has just claimed it.
template <class T>
bool ClaimInstance(T*& instance, T& self) {
    if (!instance) {
        instance = &self;
        self.GetNode().KeepAcrossScenes();
        return true;
    }
    if (instance != &self) self.GetNode().Destroy();
    return false;
}

// Gives the instance up when `self` holds it.
template <class T>
void ReleaseInstance(T*& instance, const T& self) {
    if (instance == &self) instance = nullptr;
}

}  // namespace game
