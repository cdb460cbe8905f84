#pragma once

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// Knows every popup and card-machine screen template and creates screens from them in their layer:
// ordinary popups under the scene's "CanvasPopup", machine screens under a machine layer created on
// first need in each scene. Single instance, survives scene changes; its layers belong to the scene.
class ManagerPopup : public engine::scene::Component {
    MAQ_COMPONENT(ManagerPopup)
public:
    using Node = engine::scene::Node;
    using TemplateRef = engine::scene::TemplateRef;

    static ManagerPopup* Instance;

    TemplateRef templatePopupMessageTitle;
    TemplateRef templatePopupSettings;
    TemplateRef templatePopupCredits;
    TemplateRef templateChangeInitialValue;
    TemplateRef templatePopupHelp;
    TemplateRef templatePopupHelpBigger;
    TemplateRef templatePopupHelpBiggerFixed;
    TemplateRef templatePopupHelpCard;
    TemplateRef TemplateNewPlayer;
    TemplateRef TemplateScreenMachine;
    TemplateRef TemplateInput;
    TemplateRef TemplateBalanceMachine;
    TemplateRef TemplateBalance;
    TemplateRef TemplateReceiveGifts;
    TemplateRef TemplateScreenMachineGift;
    TemplateRef TemplatePopupMessageOk;
    TemplateRef TemplatePopupCardWarning;
    TemplateRef TemplateScreenGameOver;
    TemplateRef TemplatePopupGameOver;
    TemplateRef TemplateSavedGame;
    TemplateRef TemplatePopupHelpPayPlayer;
    TemplateRef TemplatePopupPlayerBalances;
    TemplateRef TemplateReceiveSalary;
    TemplateRef TemplateResetLifeMachine;
    TemplateRef TemplateResetLife;
    TemplateRef TemplateMiniGame;
    TemplateRef TemplatePopupConfirmBonus;
    TemplateRef TemplatePopupUndo;
    TemplateRef TemplatePopupHistory;
    TemplateRef TemplatePopupNewMod;
    TemplateRef TemplatePopupCard;
    TemplateRef templatePopupMatchStory;
    TemplateRef templatePopupPastMatches;
    TemplateRef CanvasMachine;
    TemplateRef MainCanvasMachine;
    engine::scene::Handle<Node> instanceCanvasMachine;
    engine::scene::Handle<Node> instanceMainCanvasMachine;
    std::vector<engine::scene::Handle<Node>> popupList;

    static void Describe(engine::scene::ComponentType<ManagerPopup>& type);
    void Awake() override;
    void OnDestroy() override;

    // Creates a copy of the template in its layer (last child, drawn above the others), keeping the
    // template's local placement. Null when the template is empty or there is no instance.
    static Node* InstantiatePopupCanvas(const TemplateRef& popupTemplate);
    // The same, then moved to `index` among its layer's children.
    static Node* InstantiatePopupCanvas(const TemplateRef& popupTemplate, int index);

    // The main card machine of this scene, created on first use under the machine layer.
    Node* GetMainCanvasMachine();

    void AddPopup(Node* popup, int index);
    void RemovePopup(int index);

private:
    bool IsMachine(const TemplateRef& popupTemplate) const;
    Node& MachineLayer();
    void ShowFirstPopup();
};

}  // namespace game
