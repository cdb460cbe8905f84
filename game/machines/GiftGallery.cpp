/*
 * Keeps a gift machine on show by replacing it whenever a button is pressed or the machine reports
 * that it has finished. The handlers only store the new mode or gift and call Open, which destroys
 * the old machine, clones the template and configures the copy from the stored values. The card
 * mode is kept both in the component and in MyUtil, and the two are written together.
 */
#include "game/machines/GiftGallery.h"

#include <string>

#include "game/core/MyUtil.h"
#include "game/core/Player.h"

namespace game {

namespace {

void Seat(const std::string& name, std::int64_t money, MyUtil::ColorPinType colour) {
    MyUtil::players.push_back(std::make_shared<Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name,
                                                       money, MyUtil::GetColorByEnum(colour),
                                                       MyUtil::GetDisabledColorByEnum(colour), colour));
}

}  // namespace

void GiftGallery::Describe(engine::scene::ComponentType<GiftGallery>& t) {
    t.Field("machineTemplate", &GiftGallery::machineTemplate)
        .Field("holder", &GiftGallery::holder)
        .Field("withCards", &GiftGallery::withCards)
        .Field("gift", &GiftGallery::gift)
        .Handler("OnClickCardMode", &GiftGallery::OnClickCardMode)
        .Handler("OnClickColourMode", &GiftGallery::OnClickColourMode)
        .Handler("OnClickGift1000", &GiftGallery::OnClickGift1000)
        .Handler("OnClickGift2000", &GiftGallery::OnClickGift2000);
}

void GiftGallery::Start() {
    // The names and balances here are used only without a roster; otherwise the number of givers
    // follows the players already seated.
    if (MyUtil::players.empty()) {
        // The longest names a player can have, and the six colours.
        Seat("Ana", 10000, MyUtil::ColorPinType::Red);
        Seat("Maria Helena", 8500, MyUtil::ColorPinType::Blue);
        Seat("Carolina", 25000, MyUtil::ColorPinType::Yellow);
        Seat("Davi", 7300, MyUtil::ColorPinType::Purple);
        Seat("Bartolomeu", 12000, MyUtil::ColorPinType::Green);
        Seat("Luiz Eduardo", 4000, MyUtil::ColorPinType::Grey);
    }
    MyUtil::playWithCards = withCards;
    Open();
}

void GiftGallery::OnClickCardMode() {
    withCards = true;
    MyUtil::playWithCards = true;
    Open();
}

void GiftGallery::OnClickColourMode() {
    withCards = false;
    MyUtil::playWithCards = false;
    Open();
}

void GiftGallery::OnClickGift1000() {
    gift = 1000;
    Open();
}

void GiftGallery::OnClickGift2000() {
    gift = 2000;
    Open();
}

void GiftGallery::Open() {
    // The old machine may be the one whose callback led here; Destroy takes effect at the end of
    // the frame, so it lasts until the callback returns.
    if (ScreenMachineGift* old = machine.Get()) old->GetNode().Destroy();
    machine.Reset();
    engine::scene::Node* parent = holder.Get();
    if (!parent || !machineTemplate) return;
    engine::scene::Node& copy = parent->AddChild(machineTemplate.prototype->Clone());
    ScreenMachineGift* screen = copy.GetComponent<ScreenMachineGift>();
    if (!screen) return;
    machine = screen;
    // Everyone but the receiver gives: six players make five givers, so a gift of 1000 asks for a
    // deposit of 5000 and one of 2000 for 10000.
    const auto givers = static_cast<std::int64_t>(MyUtil::players.size()) - 1;
    engine::scene::Handle<GiftGallery> self(this);
    screen->Configure(
        MyUtil::ActionType::Deposit, nullptr, gift * givers,
        [self](ScreenMachineGift::PlayerRef) {
            if (GiftGallery* gallery = self.Get()) gallery->Open();
        },
        [self] {
            if (GiftGallery* gallery = self.Get()) gallery->Open();
        });
}

}  // namespace game
