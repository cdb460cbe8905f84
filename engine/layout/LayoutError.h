#pragma once

#include <stdexcept>
#include <string>

namespace engine::layout {

// A layout file that cannot be loaded. The message names the file and the node path, for example
// `layouts/scenes/Game.json: Canvas/Step1/ButtonPay: unknown field "onClik" of Button`.
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::layout
