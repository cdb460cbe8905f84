#pragma once

#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

namespace game {

// Small steps on nodes and components held by Handles; each does nothing once its target is gone.

// Shows or hides the node.
inline void Show(const engine::scene::Handle<engine::scene::Node>& node, bool visible) {
    if (engine::scene::Node* n = node.Get()) n->SetActive(visible);
}

// Shows or hides the node a component sits on.
template <class T>
void ShowOwner(const engine::scene::Handle<T>& component, bool visible) {
    if (T* c = component.Get()) c->GetNode().SetActive(visible);
}

// Writes a text (a Text, a TextInput: anything with SetText).
template <class T>
void SetText(const engine::scene::Handle<T>& text, const std::string& value) {
    if (T* t = text.Get()) t->SetText(value);
}

// Destroys the node (at the end of the frame, as Node::Destroy does).
inline void DestroyNode(const engine::scene::Handle<engine::scene::Node>& node) {
    if (engine::scene::Node* n = node.Get()) n->Destroy();
}

}  // namespace game
