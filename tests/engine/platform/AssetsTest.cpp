#include "engine/platform/Assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

using engine::platform::Assets;
namespace fs = std::filesystem;

namespace {

// The asset root is looked for from the executable's folder upwards: a build folder inside the source
// tree finds the tree's layouts/, an installed copy its own. A layouts/ without scenes/ is not one.
TEST(Assets, TheRootIsTheNearestLayoutsFolderWithScenesAtOrAboveTheStart) {
    fs::path top = fs::path(::testing::TempDir()) /
                   ("assets-root-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::remove_all(top);
    fs::create_directories(top / "tree/layouts/scenes");
    fs::create_directories(top / "tree/build/test/tests");
    fs::create_directories(top / "tree/build/test/layouts");  // no scenes/: passed over
    fs::create_directories(top / "installed/layouts/scenes");
    fs::create_directories(top / "elsewhere");

    EXPECT_EQ(Assets::FindRootFrom((top / "tree/build/test/tests").string()), (top / "tree/layouts").string());
    EXPECT_EQ(Assets::FindRootFrom((top / "tree/build/test").string() + "/"), (top / "tree/layouts").string());
    EXPECT_EQ(Assets::FindRootFrom((top / "installed").string()), (top / "installed/layouts").string());
    EXPECT_EQ(Assets::FindRootFrom((top / "tree/build/../build/test").string()), (top / "tree/layouts").string());
    if (!fs::is_directory("/layouts/scenes")) {
        EXPECT_EQ(Assets::FindRootFrom((top / "elsewhere").string()), std::nullopt);
    }
    fs::remove_all(top);
}

// The test programs read the source tree's layouts/, wherever they were built and run.
TEST(Assets, TheDefaultRootHoldsTheAppsScenes) { EXPECT_TRUE(Assets::Exists("scenes/Intro.json")) << Assets::Root(); }

}  // namespace
