/*
 * Plain data for one card: its texts, the amount and the way the money moves, all filled by the
 * constructor.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace game {

// An unexpected-event card of the deck.
class CardUnexpected {
public:
    enum class PayType : std::int32_t {
        pay = 0,
        payValue = 1,
        recive = 2,
        reciveAll = 3,
        none = 4,
    };

    // The button text comes before the message here, while the fields are declared the other way
    // round. All four are strings, so swapped arguments still compile.
    CardUnexpected(std::string title, std::string textButton, std::string message, std::string action,
                   std::int32_t value, PayType payType, bool good)
        : title(std::move(title)),
          message(std::move(message)),
          textButton(std::move(textButton)),
          action(std::move(action)),
          value(value),
          payType(payType),
          good(good) {}

    std::string title;
    std::string message;
    std::string textButton;
    std::string action;
    // 0 on the deck's cards of type none.
    std::int32_t value;
    PayType payType;
    bool good;
};

}  // namespace game
