#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/MatchJournal.h"
#include "game/core/Player.h"

namespace game {

// The Portuguese words of the journal's entries, as the undo question, the history and the command line
// show them. Names come from `roster` (a player missing from it is "Jogador").
class JournalText {
public:
    using Roster = std::vector<std::shared_ptr<Player>>;

    static inline const char* const TEXT_UNDONE = "desfeito";
    static inline const char* const TEXT_NO_DETAILS = "sem detalhes";

    // "Ana pagou $ 500 ao banco", "Bia pagou $ 700 para Caio", "Carta Chuva de Granizo: Ana pagou ...".
    // A Ledger entry has no sentence of its own: see RecordSentence.
    static std::string Sentence(const MatchJournal::Entry& entry, const Roster& roster);
    // A ledger record without details: "Ana: Pagamento para Banco: -$ 500".
    static std::string RecordSentence(const MatchJournal::LedgerRecord& record, const Roster& roster);
    // "03:54" of the entry's "yyyy-MM-ddTHH:mm:ss" (the text itself when it has another form).
    static std::string Clock(const std::string& time);
    static std::string Name(std::int32_t id, const Roster& roster);
    // The player of that id, or null.
    static std::shared_ptr<Player> Find(std::int32_t id, const Roster& roster);
};

}  // namespace game
