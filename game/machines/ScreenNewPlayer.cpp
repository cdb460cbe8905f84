/*
 * Takes one new player from a typed name to a printed receipt, then passes him to
 * ConfigRegisterPlayers and either asks for the next player or starts the match. The field stage
 * leads the way: Name until a name is accepted, Machine while a card or colour is awaited, Printed
 * while the receipt is out, Finished once a receipt button has registered him. Each entry point
 * checks it, so late taps and cards do nothing. GoToStep moves the pane between name and machine,
 * OnReadCard prints, and OnClickRedo goes back from Printed to Machine. The player joins the
 * roster only through AddPlayer, so until then RegisteredCount does not include him.
 */
#include "game/machines/ScreenNewPlayer.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/anim/TweenService.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphemes.h"
#include "game/core/NodeHandles.h"
#include "game/core/Player.h"
#include "game/machines/MachineReceipt.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerTime.h"
#include "game/setup/ConfigRegisterPlayers.h"
#include "game/setup/ManagerScene.h"
#include "game/tween/TweenStatic.h"

namespace game {

namespace {

using Sound = ManagerAudio::SoundEffectTypes;
using engine::anim::TweenService;

const char* const ERROR_STEP = "!!! ERRO !!! PopupNewPlayer - Step inválido";
const char* const ERROR_COLOR = "!!! ERRO !!! PopupNewPlayer - Cor do jogador inexistente: ";
const std::string EMPTY_ROW = "- - - - - - - ";
// Ends in a space because a number is put behind it.
const std::string NO_NAME = "Jogador ";
const std::string WELCOME = "Bem-vindo, ";
const std::string TEXT_EMPTY_NAME = "Digite seu nome";
const std::string LABEL_CARD = "REGISTRAR CARTÃO";
const std::string LABEL_COLOUR = "ESCOLHER COR";
const std::string MESSAGE_CARD = "Encoste o seu cartão no espaço abaixo";

// The instruction above the name input for 0 to 5 players registered.
const char* const TEXT_MSG[] = {
    "Vamos registrar os jogadores que \n vão participar dessa partida. \n \nEscreva o nome do <b>primeiro jogador</b>.",
    "Escreva o nome do <b>segundo jogador</b>.",
    "Escreva o nome do <b>terceiro jogador</b>.",
    "Escreva o nome do <b>quarto jogador</b>.",
    "Escreva o nome do <b>quinto jogador</b>.",
    "Escreva o nome do <b>sexto jogador</b>.",
};

// The art and the label of a paper button at full strength or dimmed, and whether it reacts.
void SetButtonEnabled(const engine::scene::Handle<engine::scene::Node>& button,
                      const engine::scene::Handle<engine::ui::Image>& sprite,
                      const engine::scene::Handle<engine::ui::Text>& label, bool enabled) {
    // Each part is optional: a missing image, label or button is skipped and the others still
    // change.
    const float alpha = enabled ? 1.0f : ScreenNewPlayer::DIMMED_ALPHA;
    if (auto* image = sprite.Get()) image->color.a = alpha;
    if (auto* text = label.Get()) text->color.a = alpha;
    if (auto* node = button.Get())
        if (auto* b = node->GetComponent<engine::ui::Button>()) b->SetInteractable(enabled);
}

// Used for the text of an exception. Opaque red, for example, becomes "RGBA(1.000, 0.000, 0.000,
// 1.000)", 32 characters in a buffer of 64; snprintf would cut a longer text instead of
// overrunning it.
std::string ColorText(engine::scene::Color c) {
    char text[64];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
    return text;
}

// Adapts the game's own easing to the one-argument curve the tweens take: only the time varies,
// the other arguments are fixed.
engine::anim::Curve CurveOf(TweenStatic::TweenType type) {
    return [type](float t) { return TweenStatic::ChangeFloat(type, t, 1.0f, 0.0f, 1.0f); };
}

// The pane's slides decelerate along a quadratic ease-out.
float QuadraticEaseOut(float t) { return t * (2.0f - t); }

// Signed on purpose: the count is compared with int limits and row numbers.
int RegisteredCount() { return static_cast<int>(MyUtil::players.size()); }

}  // namespace

// Binds the parts and click handlers by name. Working state such as the stage and the chosen
// colour is not listed, since the code sets it while running.
void ScreenNewPlayer::Describe(engine::scene::ComponentType<ScreenNewPlayer>& t) {
    using T = ScreenNewPlayer;
    t.Field("stepMachine1", &T::stepMachine1)
        .Field("stepMachine2", &T::stepMachine2)
        .Field("popup", &T::popup)
        .Field("cardPosition", &T::cardPosition)
        .Field("inputName", &T::inputName)
        .Field("textStatus", &T::textStatus)
        .Field("textButtonLabel", &T::textButtonLabel)
        .Field("textTitleStep1", &T::textTitleStep1)
        .Field("textMessageStep1", &T::textMessageStep1)
        .Field("textTitleStep2", &T::textTitleStep2)
        .Field("textMessageStep2a", &T::textMessageStep2a)
        .Field("textMessageStep2b", &T::textMessageStep2b)
        .Field("rectTransMachine", &T::rectTransMachine)
        .Field("rectTransPaper", &T::rectTransPaper)
        .Field("rectTransButtons", &T::rectTransButtons)
        .Field("textPlayerName", &T::textPlayerName)
        .Field("iconPlayerColor", &T::iconPlayerColor)
        .Field("textRegisteredPlayers", &T::textRegisteredPlayers)
        .Field("iconRegisteredPlayers", &T::iconRegisteredPlayers)
        .Field("buttonRegister", &T::buttonRegister)
        .Field("buttonRedo", &T::buttonRedo)
        .Field("buttonStartMatch", &T::buttonStartMatch)
        .Field("buttonRegisterSprite", &T::buttonRegisterSprite)
        .Field("textRegisterPlayer1", &T::textRegisterPlayer1)
        .Field("buttonStartGame", &T::buttonStartGame)
        .Field("textStartGame", &T::textStartGame)
        .Field("buttonHelp", &T::buttonHelp)
        .Field("playerColorsWithoutCards", &T::playerColorsWithoutCards)
        .Field("buttonCircleRed", &T::buttonCircleRed)
        .Field("buttonCircleBlue", &T::buttonCircleBlue)
        .Field("buttonCircleGreen", &T::buttonCircleGreen)
        .Field("buttonCirclePurple", &T::buttonCirclePurple)
        .Field("buttonCircleYellow", &T::buttonCircleYellow)
        .Field("buttonCircleGrey", &T::buttonCircleGrey)
        .Field("textMsg", &T::textMsg)
        .Handler("OnClickNext", &T::OnClickNext)
        .Handler("OnNameChanged", &T::OnNameChanged)
        .Handler("OnClickMachineHelp", &T::OnClickMachineHelp)
        .Handler("OnClickRegisterAnother", &T::OnClickRegisterAnother)
        .Handler("OnClickRedo", &T::OnClickRedo)
        .Handler("OnClickStartMatch", &T::OnClickStartMatch)
        .Handler("OnClickPointRed", &T::OnClickPointRed)
        .Handler("OnClickPointGreen", &T::OnClickPointGreen)
        .Handler("OnClickPointBlue", &T::OnClickPointBlue)
        .Handler("OnClickPointPurple", &T::OnClickPointPurple)
        .Handler("OnClickPointYellow", &T::OnClickPointYellow)
        .Handler("OnClickPointGrey", &T::OnClickPointGrey);
}

void ScreenNewPlayer::Start() {
    // OnNameChanged compares with the same constant, so the limit message appears just when the
    // input accepts no more.
    if (auto* input = inputName.Get()) input->characterLimit = NAME_CHARACTER_LIMIT;
    // Step 1 also stops the reader and hides the back button. It does not touch the two machine
    // steps, which is why they are set right after it.
    GoToStep(1);
    Show(stepMachine1, true);
    Show(stepMachine2, false);

    if (CardPosition* reader = cardPosition.Get()) {
        // The reader keeps a handle, so a card arriving after this screen is gone is dropped.
        Handle<ScreenNewPlayer> self(this);
        reader->callback = [self](ColorPinType color) {
            if (ScreenNewPlayer* screen = self.Get()) screen->OnReadCard(color);
        };
    }

    // The player being registered is not in the roster yet, hence the minus one. With a maximum of
    // 6 and 5 registered, this one is the sixth and no other may follow, so the button is dimmed.
    if (RegisteredCount() >= MyUtil::amountMaxPlayers - 1)
        SetButtonEnabled(buttonRegister, buttonRegisterSprite, textRegisterPlayer1, false);

    ShowPadControls(true);
    if (MyUtil::playWithCards) {
        SetText(textButtonLabel, LABEL_CARD);
        SetText(textMessageStep1, MESSAGE_CARD);
    } else {
        SetText(textButtonLabel, LABEL_COLOUR);
        SetText(textMessageStep1, MyUtil::TEXT_MACHINE_HELP_MESSAGE_3);
    }

    // Runs once per screen: the roster it reads does not grow until this screen's own player is
    // added at the end.
    HideTakenColours();
    UpdateTextMsg();

    if (Node* machine = rectTransMachine.Get()) {
        const float m = MachineScale();
        machine->scale = {m, m, m};
        // The height follows from the scale, so both are set together. The resulting place is
        // remembered because a redo brings the body back to it after printing has moved it down.
        machine->position.y = m * MACHINE_POS_FACTOR + MACHINE_POS_OFFSET;
        POS_CARD_MACHINE_UP = {machine->position.x, machine->position.y, 0.0f};
    }
}

// Fits the body and the paper to the new size. A body that is rising after a redo is the special
// case: its running move still aims at the old place.
void ScreenNewPlayer::OnScreenChanged() {
    Node* machine = rectTransMachine.Get();
    if (!HasStarted() || !machine || stage == Stage::Finished) return;  // Start places it; finished: leaving
    auto& tweens = TweenService::Main();
    // The running move and the current height are read before Refit, which may set the body
    // elsewhere.
    const bool rising = tweens.IsRunning(machineUp);
    const float y = machine->position.y;
    MachineReceipt::Refit(machine, rectTransPaper.Get(), stage == Stage::Printed);
    const float m = machine->scale.y;
    // Calculated from the new scale, not read from the body, because a printed receipt has the
    // body in its lower place.
    POS_CARD_MACHINE_UP.y = m * MACHINE_POS_FACTOR + MACHINE_POS_OFFSET;
    if (rising) {
        // On its way back up: it goes on from where it stands to the new place.
        machine->position.y = y;
        // The old move is dropped before the new one starts, otherwise two moves would pull the
        // body to different heights. The new one has no delay and takes its full second from here.
        tweens.CancelAll(*machine);
        machineUp = tweens.Move(*this, *machine, POS_CARD_MACHINE_UP, 1.0f);
    }
}

// At most one of the two is shown: the help button in card mode, the colour circles in colour
// mode. With false both go.
void ScreenNewPlayer::ShowPadControls(bool visible) {
    Show(buttonHelp, visible && MyUtil::playWithCards);
    Show(playerColorsWithoutCards, visible && !MyUtil::playWithCards);
}

// Only hides, never shows a circle again. OnReadCard still checks the colour itself, since a card
// does not pass through the circles.
void ScreenNewPlayer::HideTakenColours() {
    for (const auto& player : MyUtil::players) {
        if (!player) continue;
        switch (player->pinColorEnum) {
            case ColorPinType::Red: Show(buttonCircleRed, false); break;
            case ColorPinType::Green: Show(buttonCircleGreen, false); break;
            case ColorPinType::Blue: Show(buttonCircleBlue, false); break;
            case ColorPinType::Purple: Show(buttonCirclePurple, false); break;
            case ColorPinType::Yellow: Show(buttonCircleYellow, false); break;
            case ColorPinType::Grey: Show(buttonCircleGrey, false); break;
            // A registered player with a colour outside the six breaks the rule that each player
            // has a circle of his own, so the screen stops with an error naming the colour.
            default: throw std::runtime_error(ERROR_COLOR + ColorText(player->pinColor));
        }
    }
}

float ScreenNewPlayer::MachineScale() const {
    if (ManagerScene::Instance) return ManagerScene::Instance->machineScale;
    // Without the scene manager (a screen on its own), measure the screen the same way.
    auto& screen = engine::platform::ScreenMetrics::Main();
    return ManagerScene::Measure(static_cast<float>(screen.PixelWidth()), static_cast<float>(screen.PixelHeight()),
                                 screen.Dpi())
        .machineScale;
}

// The count is the index: with 2 registered, entry 2 asks for the third player. Beyond the table
// the text stays as it is.
void ScreenNewPlayer::UpdateTextMsg() {
    const int count = RegisteredCount();
    if (count < 0 || count >= static_cast<int>(std::size(TEXT_MSG))) return;
    SetText(textMsg, TEXT_MSG[count]);
}

// Only the two marks are dropped, not what stands between them: "<b>Ana</b>" becomes "bAna/b". A
// text of marks alone becomes empty and is refused like an empty input, while a single space
// counts as a name.
std::string ScreenNewPlayer::TypedName() const {
    const auto* input = inputName.Get();
    std::string name = input ? input->GetText() : std::string();
    // Labels read "<b>" marks: a name never carries them into every screen that shows it.
    std::erase_if(name, [](char c) { return c == '<' || c == '>'; });
    return name;
}

// The fallback number is the place the player is about to take: with 2 registered it gives
// "Jogador 3". It must be asked before the roster grows, or the number would differ from the one
// on the receipt.
std::string ScreenNewPlayer::PlayerName() const {
    std::string name = TypedName();
    return name.empty() ? NO_NAME + std::to_string(RegisteredCount() + 1) : name;
}

// The text goes in unfiltered; marks are removed when TypedName reads it.
void ScreenNewPlayer::SetName(const std::string& name) {
    if (auto* input = inputName.Get()) input->SetText(name);
}

// The click sounds even when the stage refuses the tap. An empty name keeps the stage and only
// writes the hint.
void ScreenNewPlayer::OnClickNext() {
    ManagerAudio::Play(Sound::Click1);
    if (stage != Stage::Name) return;
    if (!TypedName().empty())
        GoToStep(2);
    else
        SetText(textStatus, TEXT_EMPTY_NAME);
}

void ScreenNewPlayer::OnNameChanged() {
    const auto* input = inputName.Get();
    // Counts what a reader sees as characters, not bytes: "João" is 4 although it takes 5 bytes in
    // UTF-8. The raw text is measured, marks included, because the input's limit applies to that.
    const std::size_t length = input ? engine::ui::Graphemes::Count(input->GetText()) : 0;
    const bool atLimit = length >= static_cast<std::size_t>(NAME_CHARACTER_LIMIT);
    const auto* status = textStatus.Get();
    // Below the limit only this screen's own two messages are removed, and the hint about an empty
    // name goes only once something is typed. Any other status text is left standing.
    if (atLimit)
        SetText(textStatus, TEXT_NAME_LIMIT);
    else if (status && (status->GetText() == TEXT_NAME_LIMIT || (length > 0 && status->GetText() == TEXT_EMPTY_NAME)))
        SetText(textStatus, "");
}

// Step 1 is the name, step 2 the machine; another number throws. Each branch sets the stage first,
// since reader and tween callbacks decide by it.
void ScreenNewPlayer::GoToStep(int step) {
    auto& tweens = TweenService::Main();
    if (step == 1) {
        stage = Stage::Name;
        // Outdates an arming left by a refused card. The stage test alone would let it through if
        // the player went back to the name and on to the machine before it fired.
        ++armGeneration;
        if (Node* pane = popup.Get()) {
            // A quick change of step finds the last slide still running; without this, two moves
            // would pull the pane in opposite directions.
            tweens.CancelAll(*pane);
            tweens.Move(*this, *pane, POS_Y_POPUP_STEP_NAME, 1.0f);
        }
        SetText(textStatus, "");
        SetBackButton(false);
        if (CardPosition* reader = cardPosition.Get()) reader->StopRead();
        return;
    }
    if (step == 2) {
        stage = Stage::Machine;
        // A fresh request: a refusal shown before the way back to the name is not this attempt's.
        Show(stepMachine1, true);
        Show(stepMachine2, false);
        SetText(textStatus, "");
        // The typed name is not empty here when coming from OnClickNext, so no fallback is needed.
        SetText(textTitleStep1, WELCOME + TypedName());
        if (Node* pane = popup.Get()) {
            tweens.CancelAll(*pane);
            Handle<ScreenNewPlayer> self(this);
            // The curve covers most of the way early: at half the time the pane has done 0.5 × 1.5
            // = 0.75 of it. The back button appears only at the end, so the way back cannot be
            // taken from it during the slide.
            tweens.Move(*this, *pane, POS_Y_POPUP_STEP_MACHINE, 1.0f,
                        {.curve = QuadraticEaseOut, .onComplete = [self] {
                             ScreenNewPlayer* screen = self.Get();
                             // A card read during the slide already took the back button over.
                             if (!screen || screen->stage != Stage::Machine) return;
                             screen->SetBackAction([self] {
                                 if (ScreenNewPlayer* s = self.Get()) s->GoToStep(1);
                             });
                             screen->SetBackButton(true);
                         }});
        }
        // The reader is armed at once, not after the slide. A card can therefore be read while the
        // pane still moves, which is the case the slide's completion tests for.
        if (CardPosition* reader = cardPosition.Get()) reader->StartRead();
        return;
    }
    throw std::runtime_error(ERROR_STEP);
}

// A free colour moves the stage from Machine to Printed; a taken one leaves it at Machine, so that
// another attempt is accepted.
void ScreenNewPlayer::OnReadCard(ColorPinType pinColor) {
    // Only a machine that waits for a colour takes one; a circle tapped while the receipt is out does nothing.
    if (stage != Stage::Machine) return;

    // A colour already taken leaves the back action alone: there is no receipt to redo yet.
    if (MyUtil::GetPlayerByColorEnum(pinColor)) {
        Show(stepMachine1, false);
        Show(stepMachine2, true);
        if (MyUtil::playWithCards) {
            // Only cards need a new arming. In colour mode the circles stay active and the two
            // lines of the problem are written instead.
            RearmReader(REARM_SECONDS);
        } else {
            SetText(textMessageStep2a, MyUtil::TEXT_ERROR_MACHINE_2c);
            SetText(textMessageStep2b, MyUtil::TEXT_ERROR_MACHINE_2b);
        }
        return;
    }

    Handle<ScreenNewPlayer> self(this);
    // From here on, back means redo the receipt and no longer return to the name.
    SetBackAction([self] {
        if (ScreenNewPlayer* s = self.Get()) s->OnClickRedo();
    });
    // These three values are what AddPlayer hands over later. A redo followed by another colour
    // overwrites them.
    playerColorEnum = pinColor;
    playerColor = MyUtil::GetColorByEnum(pinColor);
    playerDisabledColor = MyUtil::GetDisabledColorByEnum(pinColor);
    if (auto* icon = iconPlayerColor.Get()) icon->color = playerColor;
    FillPaper();
    // One registered player is enough, because the one on this receipt makes two.
    SetButtonEnabled(buttonStartMatch, buttonStartGame, textStartGame, RegisteredCount() >= 1);
    ManagerAudio::Play(Sound::Print);
    stage = Stage::Printed;
    // The machine stays in sight below the receipt: its request comes back, and its pad controls go
    // until a redo asks for a colour again.
    Show(stepMachine1, true);
    Show(stepMachine2, false);
    ShowPadControls(false);
    PrintPaper();
    // An arming still waiting from a refused card would otherwise open the reader again if a redo
    // had brought the stage back to Machine.
    ++armGeneration;
    if (CardPosition* reader = cardPosition.Get()) reader->StopRead();
    SetBackButton(false);
}

// The new player stands in his own field above the list, as he is not in the roster yet. With 2
// registered, rows 0 and 1 show them and the rest show dashes with their icons hidden.
void ScreenNewPlayer::FillPaper() {
    SetText(textPlayerName, PlayerName());
    const int count = RegisteredCount();
    for (int i = 0; i < PAPER_ROWS; ++i) {
        const auto row = static_cast<std::size_t>(i);
        const bool filled = i < count;
        // The template may have fewer icons or names than PAPER_ROWS, so each list is checked by
        // its own length.
        Image* icon = row < iconRegisteredPlayers.size() ? iconRegisteredPlayers[row].Get() : nullptr;
        Text* name = row < textRegisteredPlayers.size() ? textRegisteredPlayers[row].Get() : nullptr;
        if (icon) {
            icon->GetNode().SetActive(filled);
            if (filled && MyUtil::players[row]) ColorSymbol::Paint(icon, *MyUtil::players[row]);
        }
        if (name) name->SetText(filled && MyUtil::players[row] ? MyUtil::players[row]->name : EMPTY_ROW);
    }
}

// Solves s × (y + PAPER_ANCHOR) + POS_CARD_MACHINE_DOWN.y = PAPER_END for y, so the paper ends at
// the same height for any body scale. With s = 0.5 both divided terms double. The scale must not
// be 0.
float ScreenNewPlayer::PaperTargetY(float s) { return -PAPER_ANCHOR - POS_CARD_MACHINE_DOWN.y / s + PAPER_END / s; }

// Four moves share one clock: the body sinks from 0 to 1 s, the paper travels from 0 to 1.5 s and
// changes size from 0.8 to 1.8 s, and the buttons grow from 1.5 to 2.5 s, when the paper has
// arrived.
void ScreenNewPlayer::PrintPaper() {
    auto& tweens = TweenService::Main();
    Node* machine = rectTransMachine.Get();
    Node* paper = rectTransPaper.Get();
    Node* buttons = rectTransButtons.Get();
    // Taken from the body as it stands, since the paper's end place must fit the scale actually
    // applied.
    const float s = machine ? machine->scale.y : MachineScale();
    // A print during a redo's withdrawal takes over from where things stand.
    for (Node* node : {machine, paper, buttons})
        if (node) tweens.CancelAll(*node);
    if (machine) {
        Vector3 down{POS_CARD_MACHINE_DOWN.x, POS_CARD_MACHINE_DOWN.y, machine->position.z};
        tweens.Move(*this, *machine, down, 1.0f);
    }
    if (paper) {
        tweens.MoveY(*this, *paper, PaperTargetY(s), 1.5f);
        // Divided by the machine scale, so that the product of the two is PAPER_END_SCALE on each
        // screen size.
        tweens.Scale(*this, *paper, PAPER_END_SCALE / MachineScale(), 1.0f, {.delay = 0.8f});
    }
    if (buttons)
        tweens.Scale(*this, *buttons, 1.0f, 1.0f, {.delay = 1.5f, .curve = CurveOf(TweenStatic::TweenType::BackOut)});
}

// Shrinks the buttons and sends the paper up out of the way; what comes next waits in `then` for
// the end of the paper's move.
void ScreenNewPlayer::WithdrawPaper(std::function<void()> then) {
    auto& tweens = TweenService::Main();
    if (Node* buttons = rectTransButtons.Get()) {
        tweens.CancelAll(*buttons);
        tweens.Scale(*this, *buttons, 0.0f, 1.0f);
    }
    Node* paper = rectTransPaper.Get();
    // Without a paper there is no move to wait for, so the next step runs at once; otherwise the
    // registration would stop here.
    if (!paper) {
        if (then) then();
        return;
    }
    tweens.CancelAll(*paper);
    // Relative to where the paper is now, so a withdrawal in the middle of printing starts without
    // a jump.
    Vector3 up{paper->position.x, paper->position.y + PAPER_LEAVE / MachineScale(), paper->position.z};
    tweens.Move(*this, *paper, up, 1.0f, {.onComplete = std::move(then)});
}

// Name and colour are passed on as single values. Without ConfigRegisterPlayers nothing is
// registered. The callers set `registered` first, so this runs at most once per screen.
void ScreenNewPlayer::AddPlayer() {
    if (!ConfigRegisterPlayers::Instance) return;
    ConfigRegisterPlayers::Instance->AddPlayer(PlayerName(), playerColor.r, playerColor.g, playerColor.b, playerColor.a,
                                               playerDisabledColor.r, playerDisabledColor.g, playerDisabledColor.b,
                                               playerDisabledColor.a, static_cast<std::int32_t>(playerColorEnum));
}

// The player is added at once, but the next one is asked for only when the paper has left. The
// completion captures nothing of this screen, so it does not depend on it.
void ScreenNewPlayer::OnClickRegisterAnother() {
    if (registered || stage != Stage::Printed) return;
    registered = true;
    stage = Stage::Finished;
    ManagerAudio::Play(Sound::Click1);
    AddPlayer();
    WithdrawPaper([] {
        if (ConfigRegisterPlayers::Instance) ConfigRegisterPlayers::Instance->NextPlayer();
    });
}

// Reopens the request without registering anybody. Stage and reader change at once while the paper
// is still leaving, so a new card may print during the withdrawal; PrintPaper then cancels these
// moves.
void ScreenNewPlayer::OnClickRedo() {
    // Once the player is handed over, the receipt is his.
    if (registered || stage != Stage::Printed) return;
    ManagerAudio::Play(Sound::Click1);
    stage = Stage::Machine;
    ShowPadControls(true);
    if (CardPosition* reader = cardPosition.Get()) reader->StartRead();
    Handle<ScreenNewPlayer> self(this);
    WithdrawPaper([self] {
        ScreenNewPlayer* screen = self.Get();
        Node* paper = screen ? screen->rectTransPaper.Get() : nullptr;
        if (!paper) return;
        // Back to full size and to the lower start place, from which the next print sets out. The
        // depth is left alone.
        paper->scale = {1.0f, 1.0f, 1.0f};
        paper->position.x = POS_PAPER_DOWN.x;
        paper->position.y = POS_PAPER_DOWN.y;
    });
    if (Node* machine = rectTransMachine.Get()) {
        TweenService::Main().CancelAll(*machine);
        // The delay of 1 s equals the time of the paper's withdrawal, so the body rises when the
        // paper has gone. The handle is kept for OnScreenChanged, which redirects this move.
        machineUp = TweenService::Main().Move(*this, *machine, POS_CARD_MACHINE_UP, 1.0f, {.delay = 1.0f});
    }
}

// Registers the player like the other button, but the whole pane slides away and the paper is not
// withdrawn by itself.
void ScreenNewPlayer::OnClickStartMatch() {
    if (registered || stage != Stage::Printed) return;
    registered = true;
    stage = Stage::Finished;
    ManagerAudio::Play(Sound::Click1);
    AddPlayer();
    Node* pane = popup.Get();
    // StartGame comes before the screen is destroyed. If the screen is already gone when the slide
    // ends, neither happens.
    auto finish = [self = Handle<ScreenNewPlayer>(this)] {
        ScreenNewPlayer* screen = self.Get();
        if (!screen) return;
        if (ConfigRegisterPlayers::Instance) ConfigRegisterPlayers::Instance->StartGame();
        screen->GetNode().Destroy();
    };
    // Without a pane to slide, the match starts directly.
    if (!pane) {
        finish();
        return;
    }
    TweenService::Main().CancelAll(*pane);
    TweenService::Main().Move(*this, *pane, POS_Y_POPUP_STEP_END, 1.0f,
                              {.curve = QuadraticEaseOut, .onComplete = std::move(finish)});
}

// Open in any stage, as it changes nothing in the registration. Without a ManagerPopup only the
// sound is heard.
void ScreenNewPlayer::OnClickMachineHelp() {
    ManagerAudio::Play(Sound::Popup);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupHelpCard);
}

// The current generation is stored with the wait. If it was 3 at the refusal and a print or a
// return to the name has made it 4, the arming does nothing.
void ScreenNewPlayer::RearmReader(float seconds) {
    const std::uint64_t generation = armGeneration;
    auto arm = [this, generation] {
        // The routine belongs to this component, so `this` is alive when it fires.
        if (stage != Stage::Machine || generation != armGeneration) return;
        if (CardPosition* reader = cardPosition.Get()) reader->StartRead();
    };
    ManagerTime::After(*this, seconds, std::move(arm));
}

// The button belongs to ConfigRegisterPlayers; without it, as for a screen standing alone, the
// call has no effect.
void ScreenNewPlayer::SetBackButton(bool visible) {
    if (!ConfigRegisterPlayers::Instance) return;
    if (Node* back = ConfigRegisterPlayers::Instance->buttonBack.Get()) back->SetActive(visible);
}

// There is one place for the action, so each call replaces the one before.
void ScreenNewPlayer::SetBackAction(std::function<void()> action) {
    if (ConfigRegisterPlayers::Instance) ConfigRegisterPlayers::Instance->actionOnBack = std::move(action);
}

// The circles take the same way as a card, so the stage and taken-colour checks hold for both.
void ScreenNewPlayer::OnClickPointRed() { OnReadCard(ColorPinType::Red); }
void ScreenNewPlayer::OnClickPointGreen() { OnReadCard(ColorPinType::Green); }
void ScreenNewPlayer::OnClickPointBlue() { OnReadCard(ColorPinType::Blue); }
void ScreenNewPlayer::OnClickPointPurple() { OnReadCard(ColorPinType::Purple); }
void ScreenNewPlayer::OnClickPointYellow() { OnReadCard(ColorPinType::Yellow); }
void ScreenNewPlayer::OnClickPointGrey() { OnReadCard(ColorPinType::Grey); }

}  // namespace game
