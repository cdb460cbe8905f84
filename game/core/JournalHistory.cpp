/*
 * Builds the rows of the match history and prints a row as text. Rows walks the entries in stored
 * order and takes sentences and clock times from JournalText with the given roster. The rows hold
 * copies, so later journal changes do not reach them, and Line needs nothing but a finished row.
 */
#include "game/core/JournalHistory.h"

#include <algorithm>

namespace game {

namespace {

// The ids among `ids` in roster order (players unknown to the roster after them).
std::vector<std::int32_t> InRosterOrder(std::vector<std::int32_t> ids, const JournalText::Roster& roster) {
    // The first pass follows the roster, so an id repeated in ids comes out once; the second adds
    // ids the roster lacks and skips 0, which means no player. With roster 1, 2, 3 the ids {3, 0,
    // 1, 3} become {1, 3}.
    std::vector<std::int32_t> out;
    for (const auto& player : roster)
        if (player && std::find(ids.begin(), ids.end(), player->id) != ids.end()) out.push_back(player->id);
    for (std::int32_t id : ids)
        if (id != 0 && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    return out;
}

}  // namespace

std::vector<JournalHistory::Row> JournalHistory::Rows(const MatchJournal::Contents& journal,
                                                      const JournalText::Roster& roster) {
    std::vector<Row> rows;
    rows.reserve(journal.entries.size());
    for (const MatchJournal::Entry& e : journal.entries) {
        // Rows of one Ledger entry share its number and time; an entry without records gives no
        // row.
        if (e.kind == MatchJournal::Kind::Ledger) {
            for (const MatchJournal::LedgerRecord& r : e.records) {
                Row row;
                row.number = e.number;
                row.time = JournalText::Clock(e.time);
                row.kind = e.kind;
                row.sentence = JournalText::RecordSentence(r, roster);
                row.withoutDetails = true;
                row.players = InRosterOrder({r.player, r.playerDestiny}, roster);
                rows.push_back(std::move(row));
            }
            continue;
        }
        Row row;
        row.number = e.number;
        row.time = JournalText::Clock(e.time);
        row.kind = e.kind;
        row.sentence = JournalText::Sentence(e, roster);
        row.undone = e.undone;
        // Repeats may go in, since InRosterOrder drops them.
        std::vector<std::int32_t> ids{e.player, e.otherPlayer};
        for (const auto& b : e.balances) ids.push_back(b.player);
        for (const auto& r : e.records) ids.push_back(r.list);
        row.players = InRosterOrder(std::move(ids), roster);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string JournalHistory::Line(const Row& row) {
    std::string line;
    line.reserve(32 + row.time.size() + row.sentence.size());
    line += std::to_string(row.number);
    line += ' ';
    line += row.time;
    line += ' ';
    line += row.sentence;
    if (row.undone) line += " (desfeito)";
    if (row.withoutDetails) line += " (sem detalhes)";
    return line;
}

}  // namespace game
