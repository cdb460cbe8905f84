/*
 * Creates popup screens from templates under the right layer and keeps an ordered list of popups
 * of which the front one is shown. InstantiatePopupCanvas asks IsMachine where a template belongs,
 * then clones it under the machine layer or under the scene's "CanvasPopup". The machine layer and
 * the main machine canvas are made on demand and remembered by handle, so they are made again once
 * the old ones are gone. The list is separate from creation: a new popup enters it through
 * AddPopup, not by being instantiated.
 */
#include "game/popups/ManagerPopup.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/SceneTree.h"
#include "game/core/SingleInstance.h"

namespace game {

using engine::scene::Handle;
using engine::scene::Node;

ManagerPopup* ManagerPopup::Instance = nullptr;

// The two instance handles and popupList are left out, since they are filled at run time.
void ManagerPopup::Describe(engine::scene::ComponentType<ManagerPopup>& t) {
    t.Field("templatePopupMessageTitle", &ManagerPopup::templatePopupMessageTitle)
        .Field("templatePopupSettings", &ManagerPopup::templatePopupSettings)
        .Field("templatePopupCredits", &ManagerPopup::templatePopupCredits)
        .Field("templateChangeInitialValue", &ManagerPopup::templateChangeInitialValue)
        .Field("templatePopupHelp", &ManagerPopup::templatePopupHelp)
        .Field("templatePopupHelpBigger", &ManagerPopup::templatePopupHelpBigger)
        .Field("templatePopupHelpBiggerFixed", &ManagerPopup::templatePopupHelpBiggerFixed)
        .Field("templatePopupHelpCard", &ManagerPopup::templatePopupHelpCard)
        .Field("TemplateNewPlayer", &ManagerPopup::TemplateNewPlayer)
        .Field("TemplateScreenMachine", &ManagerPopup::TemplateScreenMachine)
        .Field("TemplateInput", &ManagerPopup::TemplateInput)
        .Field("TemplateBalanceMachine", &ManagerPopup::TemplateBalanceMachine)
        .Field("TemplateBalance", &ManagerPopup::TemplateBalance)
        .Field("TemplateReceiveGifts", &ManagerPopup::TemplateReceiveGifts)
        .Field("TemplateScreenMachineGift", &ManagerPopup::TemplateScreenMachineGift)
        .Field("TemplatePopupMessageOk", &ManagerPopup::TemplatePopupMessageOk)
        .Field("TemplatePopupCardWarning", &ManagerPopup::TemplatePopupCardWarning)
        .Field("TemplateScreenGameOver", &ManagerPopup::TemplateScreenGameOver)
        .Field("TemplatePopupGameOver", &ManagerPopup::TemplatePopupGameOver)
        .Field("TemplateSavedGame", &ManagerPopup::TemplateSavedGame)
        .Field("TemplatePopupHelpPayPlayer", &ManagerPopup::TemplatePopupHelpPayPlayer)
        .Field("TemplatePopupPlayerBalances", &ManagerPopup::TemplatePopupPlayerBalances)
        .Field("TemplateReceiveSalary", &ManagerPopup::TemplateReceiveSalary)
        .Field("TemplateResetLifeMachine", &ManagerPopup::TemplateResetLifeMachine)
        .Field("TemplateResetLife", &ManagerPopup::TemplateResetLife)
        .Field("TemplateMiniGame", &ManagerPopup::TemplateMiniGame)
        .Field("TemplatePopupConfirmBonus", &ManagerPopup::TemplatePopupConfirmBonus)
        .Field("TemplatePopupUndo", &ManagerPopup::TemplatePopupUndo)
        .Field("TemplatePopupHistory", &ManagerPopup::TemplatePopupHistory)
        .Field("TemplatePopupNewMod", &ManagerPopup::TemplatePopupNewMod)
        .Field("TemplatePopupCard", &ManagerPopup::TemplatePopupCard)
        .Field("templatePopupMatchStory", &ManagerPopup::templatePopupMatchStory)
        .Field("templatePopupPastMatches", &ManagerPopup::templatePopupPastMatches)
        .Field("CanvasMachine", &ManagerPopup::CanvasMachine)
        .Field("MainCanvasMachine", &ManagerPopup::MainCanvasMachine);
}

void ManagerPopup::Awake() {
    popupList.clear();
    ClaimInstance(Instance, *this);
}

void ManagerPopup::OnDestroy() { ReleaseInstance(Instance, *this); }

// Decides the layer for InstantiatePopupCanvas. A new machine screen has to be added to this
// comparison, or it opens under "CanvasPopup" like an ordinary popup.
bool ManagerPopup::IsMachine(const TemplateRef& t) const {
    // An empty reference is turned away first, as it could otherwise match a template field that
    // was left unset.
    if (!t) return false;
    return t == TemplateScreenMachine || t == TemplateBalanceMachine || t == TemplateNewPlayer ||
           t == TemplateResetLifeMachine || t == TemplateScreenMachineGift;
}

Node& ManagerPopup::MachineLayer() {
    // A layer already marked for destruction is refused too: a screen added to it would go away
    // with it.
    if (Node* layer = instanceCanvasMachine.Get(); layer && !layer->IsDestroying()) return *layer;
    if (!CanvasMachine) throw std::runtime_error("!!! ERRO !!! ManagerPopup - CanvasMachine inexistente");
    Node& layer = Tree()->AddToScene(CanvasMachine.prototype->Clone());
    // Remembered so that later machine screens share this layer instead of getting one each.
    instanceCanvasMachine = &layer;
    return layer;
}

// Static, so callers need no instance at hand, but the work goes through `Instance`. A missing
// instance or empty template gives null quietly, while a missing layer throws.
Node* ManagerPopup::InstantiatePopupCanvas(const TemplateRef& popupTemplate) {
    if (!Instance || !popupTemplate) return nullptr;
    ManagerPopup& self = *Instance;
    Node* layer = nullptr;
    if (self.IsMachine(popupTemplate)) {
        layer = &self.MachineLayer();
    } else {
        // Looked up by name on each call and not cached, so a scene change leaves no stale layer
        // behind.
        layer = self.Tree()->SceneRoot().FindDeep("CanvasPopup");
        // A scene without a popup layer cannot open popups: a scene set-up fault.
        if (!layer) throw std::runtime_error("!!! ERRO !!! ManagerPopup - CanvasPopup inexistente na cena");
    }
    return &layer->AddChild(popupTemplate.prototype->Clone());
}

Node* ManagerPopup::InstantiatePopupCanvas(const TemplateRef& popupTemplate, int index) {
    Node* copy = InstantiatePopupCanvas(popupTemplate);
    // The copy was added as the last child, so this is what can put it beneath its siblings. The
    // index is passed on unchecked.
    if (copy) copy->SetSiblingIndex(index);
    return copy;
}

// May create two nodes on first use, the machine layer and the canvas inside it. The template is
// checked before the layer is requested, so a missing one throws without leaving an empty layer in
// the scene.
Node* ManagerPopup::GetMainCanvasMachine() {
    if (Node* main = instanceMainCanvasMachine.Get(); main && !main->IsDestroying()) return main;
    if (!MainCanvasMachine) throw std::runtime_error("!!! ERRO !!! ManagerPopup - MainCanvasMachine inexistente");
    Node& main = MachineLayer().AddChild(MainCanvasMachine.prototype->Clone());
    instanceMainCanvasMachine = &main;
    return &main;
}

// Index 0 puts the popup in front and so shows it in place of the current one.
void ManagerPopup::AddPopup(Node* popup, int index) {
    // With three popups listed, 9 becomes 3 and appends, and -1 becomes 0. Without the clamp the
    // insert position could lie outside the list.
    index = std::clamp(index, 0, static_cast<int>(popupList.size()));
    popupList.insert(popupList.begin() + index, Handle<Node>(popup));
    ShowFirstPopup();
}

// Takes the entry off the list without destroying or hiding its popup: it has left the list before
// ShowFirstPopup runs, so its active state stays as it was. Removing 0 from A, B shows B. An index
// outside the list is ignored.
void ManagerPopup::RemovePopup(int index) {
    if (index < 0 || index >= static_cast<int>(popupList.size())) return;
    popupList.erase(popupList.begin() + index);
    ShowFirstPopup();
}

void ManagerPopup::ShowFirstPopup() {
    // A destroyed popup counts as none: it keeps its place in the list and is skipped.
    for (auto& popup : popupList)
        if (popup) popup->SetActive(false);
    // Runs after the loop has hidden the whole list, the front popup included. If the front one is
    // destroyed, the others stay hidden until its entry is removed.
    if (!popupList.empty() && popupList.front()) popupList.front()->SetActive(true);
}

}  // namespace game
