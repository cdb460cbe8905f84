#pragma once

#include <string>
#include <vector>

namespace engine::layout {

// Loads every scene of layouts/scenes/ and every template of layouts/templates/ and places each once in a
// scratch tree (so their components awake there). Returns one message per problem, empty when all is well.
// For tests and tools: every component type the layouts use must be registered first.
std::vector<std::string> ValidateAllLayouts();

}  // namespace engine::layout
