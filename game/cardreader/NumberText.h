#pragma once

#include <cstdint>
#include <string>

namespace game {

// Numbers as the diagnostic texts show them: integers in decimal, floats in the shortest text that
// reads back as the same float ("1.968504", "0.6666667", "96").
class NumberText {
public:
    static std::string Float(float value);
    static std::string Int(std::int64_t value);
};

}  // namespace game
