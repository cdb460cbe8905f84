#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/story/MatchStory.h"

namespace game {

// The words of a match's story: dates, times, signed amounts and the summary's lines.
class StoryText {
public:
    static constexpr std::size_t SUMMARY_LINES = 12;

    // "$ 1.500" (the app's money format; "$ -1.500" below zero).
    static std::string Money(std::int64_t value);
    // "+ $ 1.500", "− $ 1.500", "$ 0".
    static std::string Signed(std::int64_t value);
    // "dd/MM/yyyy" and "HH:mm" of "yyyy-MM-ddTHH:mm:ss"; "" when the text is not such a time.
    static std::string Date(const std::string& time);
    static std::string Clock(const std::string& time);
    // "45 min", "2 h 05 min"; "" for a negative duration.
    static std::string Duration(std::int64_t minutes);
    // "02/01/2027 · 19:05 às 21:40 · 2 h 35 min" (the parts that are known).
    static std::string Heading(const MatchStory& story);
    // "1º lugar · $ 80.000".
    static std::string Place(const MatchStory& story, std::size_t index);
    // The summary of player `index`, SUMMARY_LINES lines.
    static std::vector<std::string> Summary(const MatchStory& story, std::size_t index);
    // "Ana, Bia e Caio".
    static std::string Names(const MatchStory& story);
    // Round values for two or three gridlines between low and high (low < high).
    static std::vector<std::int64_t> Gridlines(std::int64_t low, std::int64_t high);
};

}  // namespace game
