// Fuzz target of the saved-match reader: the MS-NRBF record reader with every class allowed, then the
// saved-match reader; a file that reads must write and read back to the same match.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/serial/NrbfReader.h"
#include "game/storage/SaveDataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    static const engine::serial::NrbfReader anyClass([](std::string_view, bool) { return true; });
    (void)anyClass.Read(bytes);

    auto model = game::SaveDataFormat::Read(bytes);
    if (model) {
        auto again = game::SaveDataFormat::Read(game::SaveDataFormat::Write(model.Value()));
        if (!again || !(again.Value() == model.Value())) std::abort();
    }
    return 0;
}
