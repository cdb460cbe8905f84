#include <gtest/gtest.h>

#include <string>

#include "engine/layout/LayoutValidation.h"
#include "game/GameTypes.h"

namespace {

// Every real scene and template loads and instantiates with the game's and the engine's component types.
TEST(layouts, validate_all) {
    game::RegisterGameTypes();
    std::string report;
    for (auto& error : engine::layout::ValidateAllLayouts()) report += error + "\n";
    EXPECT_EQ(report, "");
}

}  // namespace
