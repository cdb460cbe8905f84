#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"
#include "game/storage/SaveDataModel.h"

namespace game {

// The saved match as one MS-NRBF stream, the format of the .NET BinaryFormatter.
//
// Writing produces the records that the BinaryFormatter writes for these classes when their lists are
// built by appending: a library record, class records with member types (the first object of a class in
// full, the others by ClassWithId), each generic list as its `_items` array (capacity 4, 8, 16, ...),
// `_size` and `_version`, the empty lists sharing one empty array, equal strings written once and then
// referenced, and objects in the serializer's breadth-first order. Member names are plain.
//
// Reading accepts every legal way of writing this graph (any library name, plain or backing-field
// member names, class records with or without member types, strings inline or by reference, runs of
// nulls, both kinds of object arrays, colour text with a decimal comma or dot) and only these classes
// and the system types they need. The content is then checked so that a loaded match cannot break the
// game: at most MAX_PLAYERS players with ids 1 to N, one ledger list per id plus list 0 (empty), known
// colours and record types, readable colour text, texts within the reader's bound, and balances and
// amounts within MoneyMath::MAX_MAGNITUDE. A record belongs to the list it sits in: its player snapshot
// may be null or another player's, and a transfer may lack its counterpart, as in files of the .NET peer.
class SaveDataFormat {
public:
    static constexpr std::string_view LIBRARY_NAME =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;
    static constexpr std::size_t MAX_PLAYERS = 16;

    static std::vector<std::uint8_t> Write(const SaveDataModel& model);
    static void Write(const SaveDataModel& model, std::vector<std::uint8_t>& out);

    // The reason of a failure is an English sentence for logs and the command line.
    static engine::platform::Result<SaveDataModel> Read(std::span<const std::uint8_t> bytes);

    // The content rules above; empty when the model satisfies them.
    static std::string Check(const SaveDataModel& model);

private:
    static std::string CheckModel(const SaveDataModel& model, bool colourTexts);
};

}  // namespace game
