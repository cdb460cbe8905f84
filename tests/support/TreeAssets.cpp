// Linked into every test program: the tests read the source tree's layouts/ (set by CMake), wherever the
// program was built or is run from.
#include "engine/platform/Assets.h"

namespace {

[[maybe_unused]] const bool TREE_ASSETS = [] {
    engine::platform::Assets::SetRoot(MAQ_TREE_LAYOUTS);
    return true;
}();

}  // namespace
