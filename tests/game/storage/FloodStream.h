#pragma once

// A saved match followed by a flood of records that nothing references, up to a given size: what a
// hostile or badly damaged file may hold to make the reader spend memory. Assembled byte by byte.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/serial/NrbfWriter.h"
#include "game/storage/SaveDataFormat.h"

namespace storage_test {

enum class Flood {
    EmptyRecords,  // ledger records of a class without members (9 bytes each)
    FullRecords,   // ledger records with their four members (23 bytes each)
    Strings,       // one-character strings (7 bytes each)
    Libraries,     // library records (7 bytes each)
};

inline std::vector<std::uint8_t> FloodStream(const game::SaveDataModel& match, Flood kind, std::size_t totalBytes) {
    using engine::serial::NrbfWriter;
    std::vector<std::uint8_t> b = game::SaveDataFormat::Write(match);
    b.pop_back();  // MessageEnd, written again after the flood
    auto byte = [&b](int v) { b.push_back(static_cast<std::uint8_t>(v)); };
    auto int32 = [&b](std::uint32_t v) { NrbfWriter::AppendLittle(b, v, 4); };
    auto text = [&](const std::string& s) {
        byte(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    constexpr std::uint32_t FIRST_ID = 1000000;
    constexpr std::uint32_t CLASS_ID = FIRST_ID - 1;
    constexpr std::uint32_t LIBRARY = 2;  // the library of the saved match's own classes
    // One record of the flood, its object id at byte 1.
    std::vector<std::uint8_t> record;
    auto values = [](std::vector<std::uint8_t>& out) {
        out.push_back(10);  // ObjectNull
        NrbfWriter::AppendLittle(out, 1, 4);
        NrbfWriter::AppendLittle(out, 1500, 8);
        out.push_back(10);
    };
    switch (kind) {
        case Flood::EmptyRecords:
            byte(5);  // ClassWithMembersAndTypes without members: the first of them
            int32(CLASS_ID);
            text("TransactionModel");
            int32(0);
            int32(LIBRARY);
            record = {1, 0, 0, 0, 0};  // ClassWithId
            NrbfWriter::AppendLittle(record, CLASS_ID, 4);
            break;
        case Flood::FullRecords:
            byte(5);
            int32(CLASS_ID);
            text("TransactionModel");
            int32(4);
            for (const char* name : {"player", "transactionType", "valuePrice", "playerDestiny"}) text(name);
            for (int type : {2, 0, 0, 2}) byte(type);  // object, primitive, primitive, object
            byte(8);                                   // Int32
            byte(9);                                   // Int64
            int32(LIBRARY);
            values(b);
            record = {1, 0, 0, 0, 0};
            NrbfWriter::AppendLittle(record, CLASS_ID, 4);
            values(record);
            break;
        case Flood::Strings: record = {6, 0, 0, 0, 0, 1, 'x'}; break;     // BinaryObjectString
        case Flood::Libraries: record = {12, 0, 0, 0, 0, 1, 'l'}; break;  // BinaryLibrary
    }
    // Filled in place: a flood is millions of records.
    std::size_t count = (totalBytes - b.size() - 1) / record.size();
    std::size_t at = b.size();
    b.resize(at + count * record.size() + 1);
    std::uint8_t* out = b.data() + at;
    for (std::size_t i = 0; i < count; ++i, out += record.size()) {
        std::memcpy(out, record.data(), record.size());
        auto id = static_cast<std::uint32_t>(FIRST_ID + i);
        for (int k = 0; k < 4; ++k) out[1 + k] = static_cast<std::uint8_t>(id >> (8 * k));
    }
    *out = 11;  // MessageEnd
    return b;
}

}  // namespace storage_test
