/*
 * Puts a failed save between a flow and its next step without ever blocking that step: each path
 * either runs `next` or leaves it to the popup's button.
 */
#include "game/popups/SaveFailureNotice.h"

#include "engine/platform/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupMessageTitleOk.h"

namespace game {

void SaveFailureNotice::After(const engine::platform::Status& saved, std::function<void()> next) {
    if (saved) {
        if (next) next();
        return;
    }
    engine::platform::Log::Write(saved.Error());
    engine::scene::Node* node = ManagerPopup::Instance ? ManagerPopup::InstantiatePopupCanvas(
                                                             ManagerPopup::Instance->TemplatePopupMessageOk)
                                                       : nullptr;
    auto* popup = node ? node->GetComponent<PopupMessageTitleOk>() : nullptr;
    // A node without the expected component has no button wired to `next`, so it is removed and
    // the flow goes on.
    if (!popup) {
        if (node) node->Destroy();
        if (next) next();
        return;
    }
    engine::scene::Handle<engine::scene::Node> shown(node);
    // The notice goes first, then `next`, which may change the scene.
    popup->ConfigurePopup(TEXT_TITLE, saved.Message() + TEXT_KEEP_PLAYING, [shown, next] {
        if (auto* n = shown.Get()) n->Destroy();
        if (next) next();
    });
}

}  // namespace game
