// Fuzz target of the settings parser: any text either is refused or gives a store whose own text reads
// back to the same store, dropping nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::platform::Settings store;
    if (!store.Parse({reinterpret_cast<const char*>(data), size})) {
        if (!store.Entries().empty()) std::abort();
        return 0;
    }
    engine::platform::Settings again;
    if (!again.Parse(store.Text()) || again.Entries() != store.Entries() || !again.Dropped().empty()) std::abort();
    return 0;
}
