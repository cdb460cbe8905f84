/*
 * Walks through a list of popup templates, one open at a time. Update waits until the handle in
 * shown is empty, then lets Open create the next popup and fill it with sample texts according to
 * the component found on it. Popups that only report their clicks receive a callback that destroys
 * them; the others destroy themselves and get none.
 */
#include "game/popups/PopupGallery.h"

#include <string>

#include "game/core/MyUtil.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupCardWarning.h"
#include "game/popups/PopupConfirmBonus.h"
#include "game/popups/PopupHelpPayPlayer.h"
#include "game/popups/PopupMessageTitle.h"
#include "game/popups/PopupMessageTitleOk.h"

namespace game {

using engine::scene::Handle;
using engine::scene::Node;

void PopupGallery::Describe(engine::scene::ComponentType<PopupGallery>& type) {
    type.Field("popups", &PopupGallery::popups);
}

void PopupGallery::Update() {
    // The handle reads as empty again once its node is gone, which is what lets the next popup
    // open.
    if (shown || next >= static_cast<int>(popups.size())) return;
    Open(popups[static_cast<std::size_t>(next)]);
    // Advances even when Open created nothing, so a template that fails is passed over instead of
    // being tried again every frame. It must follow Open, which counts the entries before next.
    ++next;
}

void PopupGallery::Open(const engine::scene::TemplateRef& popupTemplate) {
    Node* node = ManagerPopup::InstantiatePopupCanvas(popupTemplate);
    if (!node) return;
    shown = node;
    Handle<Node> handle(node);
    // Captures a handle and not the raw pointer, so a call after the node has gone does nothing.
    auto close = [handle] {
        if (Node* n = handle.Get()) n->Destroy();
    };
    // A popup template that comes back shows its other use.
    int uses = 0;
    // Counts earlier entries with the same template: for the list A, B, A the third call has next
    // = 2 and finds one use, so A appears in its second form.
    for (int i = 0; i < next; ++i)
        if (popups[static_cast<std::size_t>(i)] == popupTemplate) ++uses;

    if (auto* popup = node->GetComponent<PopupMessageTitle>()) {
        if (uses == 0)
            popup->ConfigurePopup(MyUtil::TEXT_FINISH_GAME_TITLE, MyUtil::TEXT_FINISH_GAME, close, close);
        else
            popup->ConfigurePopup("", "Deseja sair?", close, close);
    } else if (auto* popupOk = node->GetComponent<PopupMessageTitleOk>()) {
        popupOk->ConfigurePopup("SALDO INSUFICIENTE!",
                                "Maria Eduarda não possui saldo suficiente. Pegue notas promissórias antes de "
                                "fazer essa ação.",
                                close);
    } else if (auto* help = node->GetComponent<PopupHelpPayPlayer>()) {
        help->Configure(uses == 0 ? "PASSO NÚMERO 1" : "PASSO NÚMERO 2",
                        uses == 0
                            ? "Encoste na máquina o cartão do jogador que irá pagar $ " + MyUtil::FormatTextMoney(1500)
                            : "Agora escolha a cor do jogador que irá receber $ " + MyUtil::FormatTextMoney(1500),
                        nullptr);
    } else if (auto* bonus = node->GetComponent<PopupConfirmBonus>()) {
        bonus->ConfigurePopup(2000, nullptr, nullptr);
    } else if (auto* warning = node->GetComponent<PopupCardWarning>()) {
        warning->ConfigurePopup(close);
    }
}

}  // namespace game
