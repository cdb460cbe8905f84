/*
 * Turns journal entries and ledger records into Portuguese text. Sentence words an entry through
 * Movement, while RecordSentence borrows the labels and signs of Ledger, so a record reads much as
 * on the player's statement. Both get names through Name, which falls back to a general word for
 * an unknown id.
 */
#include "game/core/JournalText.h"

#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"

namespace game {

namespace {

using Kind = MatchJournal::Kind;

std::string Money(std::int64_t amount) { return "$ " + MyUtil::FormatTextMoney(amount); }

// Returns empty text for the kinds without a movement sentence: EventCard, Ledger and TOTAL.
std::string Movement(Kind kind, const MatchJournal::Entry& e, const JournalText::Roster& roster) {
    const std::string who = JournalText::Name(e.player, roster);
    switch (kind) {
        case Kind::PayBank: return who + " pagou " + Money(e.amount) + " ao banco";
        case Kind::ReceiveBank: return who + " recebeu " + Money(e.amount) + " do banco";
        case Kind::Transfer:
            return who + " pagou " + Money(e.amount) + " para " + JournalText::Name(e.otherPlayer, roster);
        case Kind::Salary:
            return who + " recebeu o salário de " + e.profession + (e.bonusPlayed ? " com bônus" : "") + ": " +
                   Money(e.amount);
        case Kind::Gifts: return who + " recebeu presentes: " + Money(e.amount) + " de cada jogador";
        case Kind::ResetLife: return who + " voltou ao início";
        case Kind::InitialMoney: return "Início da partida: " + Money(e.amount) + " para cada jogador";
        default: return {};
    }
}

}  // namespace

std::shared_ptr<Player> JournalText::Find(std::int32_t id, const Roster& roster) {
    for (const auto& player : roster)
        if (player && player->id == id) return player;
    return nullptr;
}

std::string JournalText::Name(std::int32_t id, const Roster& roster) {
    auto player = Find(id, roster);
    return player ? player->name : "Jogador";
}

std::string JournalText::Sentence(const MatchJournal::Entry& entry, const Roster& roster) {
    if (entry.kind == Kind::EventCard) {
        // EventCard as the movement means there is none to tell; Movement would give empty text
        // after the colon.
        if (entry.cardMovement == Kind::EventCard) return "Carta " + entry.cardTitle;
        return "Carta " + entry.cardTitle + ": " + Movement(entry.cardMovement, entry, roster);
    }
    return Movement(entry.kind, entry, roster);
}

std::string JournalText::RecordSentence(const MatchJournal::LedgerRecord& record, const Roster& roster) {
    // A temporary record carries what Ledger::Label reads, the type and the other player; its own
    // player stays unset, as Label does not use it.
    Transaction t;
    t.transactionType = record.type;
    t.valuePrice = record.value;
    t.playerDestiny = Find(record.playerDestiny, roster);
    if (record.playerDestiny != 0 && !t.playerDestiny)
        t.playerDestiny = std::make_shared<Player>(record.playerDestiny, "Jogador", 0, engine::scene::Color{},
                                                   engine::scene::Color{}, MyUtil::ColorPinType::Red);
    // Ledger::Label and Ledger::Sign throw on a type they do not know, so such a record is worded
    // without them.
    if (record.type < Transaction::TransactionType::InitialMoney || record.type >= Transaction::TransactionType::TOTAL)
        return Name(record.player, roster) + ": " + Money(record.value);
    return Name(record.player, roster) + ": " + Ledger::Label(t) + " " + Ledger::Sign(record.type) +
           Money(record.value);
}

// Nineteen characters with a T at index 10 are taken as the full form, whose hours and minutes are
// the five characters from index 11.
std::string JournalText::Clock(const std::string& time) {
    // "yyyy-MM-ddTHH:mm:ss"
    if (time.size() == 19 && time[10] == 'T') return time.substr(11, 5);
    return time;
}

}  // namespace game
