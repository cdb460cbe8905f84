/*
 * Holds the state of the running match, its roster, ledger, options and logo flag, and defines the
 * small helpers for money text, time text, pin colours and the logo animation. The state lives in
 * static members that start with the values of a new process, and Reset puts them back together
 * with the match journal. The text helpers work only on their arguments, while the player lookup
 * reads the roster and the logo helper reads and updates its flag. Nothing here locks, so calls
 * must stay on one thread.
 */
#include "game/core/MyUtil.h"

#include <charconv>
#include <stdexcept>

#include "engine/scene/SceneTree.h"
#include "engine/ui/Animator.h"
#include "game/core/MatchJournal.h"
#include "game/core/Player.h"
#include "game/core/Transaction.h"

namespace game {

namespace {

using PayType = CardUnexpected::PayType;

// Each amount is written twice, in the "Receba" or "Pague" text and as the number after it, and
// nothing derives one from the other, so change both together: "Receba $5000" goes with 5000.
// Cards with PayType::none carry 0. The last value is true for the first ten cards and false for
// the other ten.
std::vector<CardUnexpected> BuildDeck() {
    return {
        {"Sorte Canina", "RECEBER DO BANCO",
         "Ao andar pela vizinhança, você encontrou um cachorro perdido e o devlveu para seu dono. Em troca, ele lhe "
         "deu um presente.",
         "Receba $2000", 2000, PayType::recive, true},
        {"Hora extra", "RECEBER DO BANCO", "Você trabalhou de mais e merece uma recompensa!", "Receba $5000", 5000,
         PayType::recive, true},
        {"Promoção surpresa", "RECEBER DO BANCO",
         "Você foi o cliente número 1000 da sua loja favorita e ganhou um prêmio em dinheiro!", "Receba $2000", 2000,
         PayType::recive, true},
        {"Viagem de Férias", "OK", "Você ganhou um pacote de viagem para você e sua família!",
         "Não jogue uma rodada, mas quando voltar a jogar, ande até a casa do 1º colocado.", 0, PayType::none, true},
        {"De carro novo!", "OK", "Você ganhou um carro novo no sorteio especial do Shopping!", "Ande 4 casas.", 0,
         PayType::none, true},
        {"Herança do Tio-avô", "RECEBER DO BANCO", "Você recebeu a herança de um tio-avô muito distante!",
         "Receba $3000", 3000, PayType::recive, true},
        {"Presentes Atrasados", "RECEBER DO BANCO",
         "Alguns amigos esqueceram do seu anivesário, e resolveram te entregar presentes atrasados.", "Receba $1000",
         1000, PayType::recive, true},
        {"Ganhou a Aposta", "RECEBER DO BANCO", "Você ganhou uma aposta entre seus colegas de trabalho.",
         "Receba $1000", 1000, PayType::recive, true},
        {"Livros Antigos", "RECEBER DO BANCO",
         "Você estava olhando em alguns livros da época da faculdade, e encontrou dinheiro guardado lá dentro!",
         "Receba $1000", 1000, PayType::recive, true},
        {"Loteria!", "RECEBER DO BANCO", "Você ganhou na loteria!", "Receba $10000", 10000, PayType::recive, true},
        {"Temporáriamente Fora", "OK", "Uma reforma inesperada de afastou do trabalho por algum tempo.",
         "Fique uma rodada sem jogar.", 0, PayType::none, false},
        {"Na Oficina", "OK", "Ah não! Você bateu o carro e vai precisar deixa-lo na oficina!",
         "Ande uma casa a menos do que tirar no próximo dado.", 0, PayType::none, false},
        {"Chuva de Granizo", "PAGUE AO BANCO",
         "Uma chuva de granizo muito forte trincou as janelas da sua sala, e você precisa concerta-las.", "Pague $1000",
         1000, PayType::pay, false},
        {"Dor de Barriga", "OK",
         "Você comeu alguma coisa que não te fez bem, e vai precisar passar uma noite no hospital.",
         "Fique uma rodada sem jogar.", 0, PayType::none, false},
        {"Fatura Atrasada", "PAGUE AO BANCO",
         "Você se esqueceu de uma fatura do cartão de crédito, e agora precisa paga-la.", "Pague $1000", 1000,
         PayType::pay, false},
        {"Transito!", "OK", "Você ficou preso no transito inesperadamente!", "Fique uma rodada sem jogar.", 0,
         PayType::none, false},
        {"Amigo Secreto!", "PAGUE AO BANCO",
         "Você tirou uma pessoa muito importante e especial no amigo secreto, e precisa der um belo presente.",
         "Pague $1000", 1000, PayType::pay, false},
        {"Visita Supresa", "OK",
         "Seus parentes distantes te prestaram uma visita surpresa, e você precisa recepciona-los",
         "Fique uma rodada sem jogar.", 0, PayType::none, false},
        {"Emergência Canina", "PAGUE AO BANCO", "Seu cachorro comeu sua carteira!", "Pague $1000", 1000, PayType::pay,
         false},
        {"Tanque Vazio.", "OK", "A gasolina do seu carro está acabando e você não encontrou nenhum posto por perto!",
         "Ande uma casa a menos do que tirar no próximo dado.", 0, PayType::none, false},
    };
}

// Being noreturn, it lets the colour switches end in their default case without returning a value.
[[noreturn]] void NoSuchColor() { throw std::runtime_error("!!! ERRO !!! MyUtil - Tipo da cor inexistente"); }

}  // namespace

// Filled once at static initialization and const from then on, so a card keeps its position for
// the whole run.
const std::vector<CardUnexpected> MyUtil::CARDS = BuildDeck();
// The starting values from here down are repeated in Reset, so a changed default must be changed
// there too.
std::int32_t MyUtil::amountMaxPlayers = 6;
std::vector<std::shared_ptr<Player>> MyUtil::players;
bool MyUtil::isLogoIn = true;
bool MyUtil::playWithCards = false;
std::vector<std::vector<Transaction>> MyUtil::transactions;

// The journal is emptied along with the ledger because its entries describe records of these
// lists. Clearing the roster only drops its shared references: a Player held elsewhere lives on.
// The logo flag is set without playing a clip.
void MyUtil::Reset() {
    amountMaxPlayers = 6;
    players.clear();
    isLogoIn = true;
    playWithCards = false;
    transactions.clear();
    MatchJournal::Reset();
}

std::string MyUtil::FormatTextMoney(std::int64_t money) {
    if (money == 0) return "0";
    // The magnitude as unsigned, so that the lowest 64-bit value has one too.
    std::uint64_t magnitude = money < 0 ? 0 - static_cast<std::uint64_t>(money) : static_cast<std::uint64_t>(money);
    std::string digits = std::to_string(magnitude);
    std::string text = money < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes before a digit when the count of digits left, itself included, is a multiple
        // of three. 1234567 gets dots at i = 1 (6 left) and i = 4 (3 left): "1.234.567". The i > 0
        // test keeps 123456 from starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += '.';
        text += digits[i];
    }
    return text;
}

std::string MyUtil::FormatTextMoney(const std::string& digits) {
    // Must come before the parsing, since the last line turns a parsed zero into the empty text.
    if (digits == "0") return "0";
    std::int32_t value = 0;
    const char* begin = digits.data();
    const char* end = begin + digits.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // An error code covers text without a number and values out of range, such as "2147483648";
    // ptr short of the end means trailing characters, as in "12a".
    if (ec != std::errc() || ptr != end || begin == end)
        throw std::invalid_argument("FormatTextMoney: not a 32-bit decimal integer: \"" + digits + "\"");
    // Zero written with more than one digit gives the empty text.
    return value == 0 ? "" : FormatTextMoney(static_cast<std::int64_t>(value));
}

// 65 seconds give 1 and 5, joined as "1:05" and padded to "01:05". From 600 seconds on the minutes
// have two digits and need no padding.
std::string MyUtil::ChangeTimeString(std::int32_t timeSeconds) {
    std::int32_t minutes = timeSeconds / 60;
    std::int32_t seconds = timeSeconds % 60;
    std::string separator = seconds >= 10 ? ":" : ":0";
    std::string text = std::to_string(minutes) + separator + std::to_string(seconds);
    return timeSeconds >= 600 ? text : "0" + text;
}

// TOTAL and values outside the enum throw through the default case. A new colour needs a case here
// and in GetDisabledColorByEnum.
engine::scene::Color MyUtil::GetColorByEnum(ColorPinType type) {
    switch (type) {
        case ColorPinType::Red: return COLOR_PIN_RED;
        case ColorPinType::Green: return COLOR_PIN_GREEN;
        case ColorPinType::Blue: return COLOR_PIN_BLUE;
        case ColorPinType::Purple: return COLOR_PIN_PURPLE;
        case ColorPinType::Yellow: return COLOR_PIN_YELLOW;
        case ColorPinType::Grey: return COLOR_PIN_GREY;
        default: NoSuchColor();
    }
}

engine::scene::Color MyUtil::GetDisabledColorByEnum(ColorPinType type) {
    switch (type) {
        case ColorPinType::Red: return COLOR_PIN_RED_OFF;
        case ColorPinType::Green: return COLOR_PIN_GREEN_OFF;
        case ColorPinType::Blue: return COLOR_PIN_BLUE_OFF;
        case ColorPinType::Purple: return COLOR_PIN_PURPLE_OFF;
        case ColorPinType::Yellow: return COLOR_PIN_YELLOW_OFF;
        case ColorPinType::Grey: return COLOR_PIN_GREY_OFF;
        default: NoSuchColor();
    }
}

// Searches in roster order and skips empty slots. The result shares ownership of the player, and
// callers must check it for null.
std::shared_ptr<Player> MyUtil::GetPlayerByColorEnum(ColorPinType type) {
    for (const auto& player : players)
        if (player && player->pinColorEnum == type) return player;
    return nullptr;
}

void MyUtil::AnimateLogo(bool isEntering) {
    engine::scene::SceneTree* tree = engine::scene::SceneTree::Current();
    engine::scene::Node* logo = tree ? tree->FindWithTag("LogoGame") : nullptr;
    // Leaving before the flag is touched means a later call, made when the node exists, can still
    // play the clip.
    if (!logo) return;
    if (isEntering == isLogoIn) return;
    if (auto* animator = logo->GetComponent<engine::ui::Animator>())
        animator->Play(isEntering ? "LogoGameEntering" : "LogoGameLeaving");
    // Updated even if the node has no Animator, so repeating the same request does nothing.
    isLogoIn = isEntering;
}

}  // namespace game
