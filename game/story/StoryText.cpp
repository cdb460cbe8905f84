/*
 * Puts a match's story into Portuguese display text and picks round values for a chart's
 * gridlines. Stored times pass through one parser, and a time it refuses becomes an empty string,
 * which the heading and the summary then leave out. The larger texts are assembled from the small
 * formatters for money, dates, clock times and durations. Nothing is kept between calls.
 */
#include "game/story/StoryText.h"

#include <cstdio>

#include "game/core/MyUtil.h"

namespace game {

namespace {

// Parts of "yyyy-MM-ddTHH:mm:ss"; false when it is not such a text.
bool Parts(const std::string& time, int& year, int& month, int& day, int& hour, int& minute) {
    int second = 0;
    // All six numbers must be read, so a text without seconds fails. The seconds themselves are
    // not range-checked, and text after them is ignored.
    if (time.size() < 19 ||
        std::sscanf(time.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6)
        return false;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

std::string Times(std::int32_t count) { return count == 1 ? "1 vez" : std::to_string(count) + " vezes"; }

}  // namespace

std::string StoryText::Money(std::int64_t value) { return "$ " + MyUtil::FormatTextMoney(value); }

std::string StoryText::Signed(std::int64_t value) {
    if (value == 0) return "$ 0";
    if (value > 0) return "+ $ " + MyUtil::FormatTextMoney(value);
    // The magnitude of a negative amount, without overflowing at the lowest value.
    std::string text = MyUtil::FormatTextMoney(value);
    // The formatter's leading hyphen is cut off because the minus sign now stands before the
    // currency: "-1.500" becomes "− $ 1.500".
    return "\u2212 $ " + (text.empty() || text[0] != '-' ? text : text.substr(1));
}

std::string StoryText::Date(const std::string& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (!Parts(time, year, month, day, hour, minute)) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
    return text;
}

std::string StoryText::Clock(const std::string& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (!Parts(time, year, month, day, hour, minute)) return "";
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

std::string StoryText::Duration(std::int64_t minutes) {
    if (minutes < 0) return "";
    if (minutes < 60) return std::to_string(minutes) + " min";
    char text[32];
    // Minutes are padded to two digits: 125 gives "2 h 05 min", 60 gives "1 h 00 min".
    std::snprintf(text, sizeof text, "%lld h %02lld min", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return text;
}

std::string StoryText::Heading(const MatchStory& story) {
    std::vector<std::string> parts;
    // The start's date wins, so a match that runs past midnight carries the day it began. The
    // end's date stands in when the start is unknown.
    std::string date = Date(story.startTime).empty() ? Date(story.endTime) : Date(story.startTime);
    if (!date.empty()) parts.push_back(date);
    const std::string start = Clock(story.startTime), end = Clock(story.endTime);
    // A start without an end adds no clock part, while an end alone reads "até 21:40".
    if (!start.empty() && !end.empty())
        parts.push_back(start + " às " + end);
    else if (!end.empty())
        parts.push_back("até " + end);
    if (std::string duration = Duration(story.DurationMinutes()); !duration.empty()) parts.push_back(duration);
    std::string heading;
    for (const std::string& part : parts) heading += (heading.empty() ? "" : " \u00B7 ") + part;
    return heading;
}

std::string StoryText::Place(const MatchStory& story, std::size_t index) {
    if (index >= story.players.size()) return "";
    // Equal balances share a place.
    std::size_t place = index;
    while (place > 0 && story.players[place - 1].finalBalance == story.players[index].finalBalance) --place;
    return std::to_string(place + 1) + "\u00BA lugar \u00B7 " + Money(story.players[index].finalBalance);
}

std::vector<std::string> StoryText::Summary(const MatchStory& story, std::size_t index) {
    std::vector<std::string> lines;
    // An unknown index still gives the full number of lines, all empty, so a caller can count on
    // SUMMARY_LINES entries.
    if (index >= story.summaries.size()) return std::vector<std::string>(SUMMARY_LINES);
    const PlayerSummary& s = story.summaries[index];
    lines.push_back("Salários: " + std::to_string(s.salaryCount) + " \u00B7 " + Money(s.salarySum));
    lines.push_back(s.bonusCount == 0
                        ? "Jogo bônus: não jogado"
                        : "Jogo bônus: " + Signed(s.bonusNet) + " sobre o salário (" + Times(s.bonusCount) + ")");
    lines.push_back("Presentes dados: " + std::to_string(s.giftsGivenCount) + " \u00B7 " + Money(s.giftsGiven));
    lines.push_back("Presentes recebidos: " + std::to_string(s.giftsReceivedCount) + " \u00B7 " +
                    Money(s.giftsReceived));
    lines.push_back("Pago ao banco: " + Money(s.paidToBank));
    lines.push_back("Recebido do banco: " + Money(s.receivedFromBank));
    lines.push_back("Transferências pagas: " + Money(s.transfersPaid));
    lines.push_back("Transferências recebidas: " + Money(s.transfersReceived));
    lines.push_back("Cartas de imprevisto: " + std::to_string(s.eventCards) + " \u00B7 " + Signed(s.eventNet));
    lines.push_back("Voltas ao início: " + std::to_string(s.resets));
    lines.push_back("Correções finais: " + Signed(s.corrections));
    std::string when = Clock(s.highestTime);
    std::string highest = "Maior saldo: " + Money(s.highest);
    // Step 0 is the start and the step after the last movement stands for the corrections: with 8
    // movements in a corrected story, 9 means the corrections and 8 the last movement.
    if (s.highestStep == 0)
        highest += " (no início)";
    else if (story.corrected && s.highestStep == story.movements + 1)
        highest += " (com as correções finais)";
    else
        highest += " (movimento " + std::to_string(s.highestStep) + (when.empty() ? "" : ", " + when) + ")";
    lines.push_back(highest);
    return lines;
}

std::string StoryText::Names(const MatchStory& story) {
    std::string names;
    for (std::size_t i = 0; i < story.players.size(); ++i) {
        // The last name is joined with " e ", the ones between with a comma.
        if (i > 0) names += i + 1 == story.players.size() ? " e " : ", ";
        names += story.players[i].name;
    }
    return names;
}

std::vector<std::int64_t> StoryText::Gridlines(std::int64_t low, std::int64_t high) {
    std::vector<std::int64_t> lines;
    if (high <= low) return lines;
    // The finest round step (1, 2 or 5 times a power of ten) that gives at most three lines inside; when
    // that gives one, every other line of the finer step.
    const std::int64_t factors[] = {1, 2, 5};
    std::vector<std::int64_t> finer;
    for (std::int64_t power = 1; power <= 100'000'000'000'000'000LL; power *= 10) {
        for (std::int64_t factor : factors) {
            const std::int64_t step = factor * power;
            // Division truncates toward zero: low 250 with step 100 starts at 200 and is moved to
            // 300, low -250 starts at -200 at once. A line equal to low is passed over too.
            std::int64_t first = (low / step) * step;
            while (first <= low) first += step;
            std::vector<std::int64_t> found;
            // Stops at the fourth value, which already proves the step too fine. Otherwise step 1
            // would walk through a range of millions.
            for (std::int64_t v = first; v < high && found.size() <= 3; v += step) found.push_back(v);
            if (found.size() > 3) {
                finer = std::move(found);
                continue;
            }
            // For 0 to 100, step 20 finds 20, 40, 60, 80 and step 50 finds only 50, so the lines
            // become 20 and 60.
            if (found.size() == 1 && !finer.empty()) {
                std::vector<std::int64_t> thinned;
                for (std::size_t i = 0; i < finer.size() && thinned.size() < 3; i += 2) thinned.push_back(finer[i]);
                if (thinned.size() >= 2) return thinned;
            }
            return found;
        }
    }
    return lines;
}

}  // namespace game
