/*
 * Puts SaveDataFormat to the test by feeding it byte streams and comparing the result with the
 * model they came from. SampleMatch and LargeMatch build the matches and Write turns them into
 * bytes; Read then gets those bytes whole, cut short, with flipped bits or edited by hand, while
 * VariantStream and FloodStream lay out the same matches in other ways. Read yields either a model
 * or an error text, so a test asks for an equal model or for a fragment of the reason. Check
 * applies the content rules to a model without any bytes, and several tests hold it and Read to
 * the same verdict.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "engine/serial/NrbfWriter.h"
#include "game/core/MoneyMath.h"
#include "game/storage/SaveDataFormat.h"
#include "tests/game/storage/FloodStream.h"
#include "tests/game/storage/VariantStream.h"

using game::PlayerModel;
using game::SaveDataFormat;
using game::SaveDataModel;
using game::TransactionModel;

namespace {

// The braces fill PlayerModel by position: color lands in pinColor and off in pinColorDisable.
// Both are plain text, so swapping them would still compile.
PlayerModel Snapshot(int id, std::string name, std::int64_t money, const char* color, const char* off, int colorEnum) {
    return {id, std::move(name), money, color, off, colorEnum};
}

// Three players (accents, emoji, quotes), list 0 empty, an empty list of a player, records with and
// without counterparts, the extremes of the amounts a file may hold.
SaveDataModel SampleMatch() {
    SaveDataModel m;
    PlayerModel ana = Snapshot(1, "Ana Lúcia", 8500, "0,8863#0,3412#0,2588#1", "0,4627#0,1647#0,1216#1", 0);
    PlayerModel ze = Snapshot(2, "Zé 😀 \"Tio\"", 11500, "0,0862#0,4902#0,2745#1", "0,0431#0,247#0,1372#1", 1);
    // An empty name and the most negative balance allowed travel together in this player, who also
    // has no records.
    PlayerModel bia = Snapshot(3, "", -game::MoneyMath::MAX_MAGNITUDE, "0,4584#0,4627#0,4588#1",
                               "0,2588#0,2431#0,2392#1", 5);
    // Index and id differ here: players[0] is id 2, players[1] is id 1. Tests that alter a player
    // by index depend on this order.
    m.players = {ze, ana, bia};  // roster order after a ranking
    // The ledger has one list per player id plus list 0, so three players need four lists. List 3
    // stays empty.
    m.transactions.resize(4);
    m.transactions[1] = {{ana, 0, 10000, std::nullopt}, {ana, 3, 1500, ze}};
    m.transactions[2] = {{ze, 0, 10000, std::nullopt},
                         {ze, 4, 1500, ana},
                         {ze, 7, game::MoneyMath::MAX_MAGNITUDE, std::nullopt}};
    m.playWithCards = true;
    m.date = {2024, 2, 29};
    return m;
}

// Deals the records out in turn to six players, with the type running from 1 to 7 and the amount
// equal to k. Every third record names the next player as counterpart: k = 3 goes to id 4 with
// type 4, amount 3 and counterpart id 5, while k = 5 goes to id 6 with none. With 0 records it
// still gives six players and seven empty lists, a valid base to build on.
SaveDataModel LargeMatch(int records) {
    SaveDataModel m;
    for (int i = 0; i < 6; ++i)
        m.players.push_back(
            Snapshot(i + 1, "Jogador " + std::to_string(i + 1), 10000, "0,5#0,25#1#1", "0,1#0,2#0,3#1", i));
    m.transactions.resize(7);
    for (int k = 0; k < records; ++k) {
        const PlayerModel& p = m.players[static_cast<std::size_t>(k % 6)];
        std::optional<PlayerModel> other;
        if (k % 3 == 0) other = m.players[static_cast<std::size_t>((k + 1) % 6)];
        // Ids are the index plus one, so the list number comes from p.id and not from k % 6; list
        // 0 is never filled.
        m.transactions[static_cast<std::size_t>(p.id)].push_back({p, 1 + k % 7, k, other});
    }
    m.date = {2025, 12, 31};
    return m;
}

TEST(SaveDataFormat, OwnWriterRoundTrips) {
    // The last model is the smallest one: no players, yet still the single empty list 0 that the
    // ledger rule of players plus one asks for. The format itself accepts a match without players.
    for (const SaveDataModel& m : {SampleMatch(), LargeMatch(600), SaveDataModel{{}, {{}}, false, {1, 1, 1}}}) {
        auto read = SaveDataFormat::Read(SaveDataFormat::Write(m));
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(read.Value(), m);
    }
}

TEST(SaveDataFormat, WriterRecordsLikeTheSerializer) {
    auto bytes = SaveDataFormat::Write(SampleMatch());
    std::string text(bytes.begin(), bytes.end());
    // Header with root 1, then the library as object 2, then the root class record with member types.
    ASSERT_GE(bytes.size(), 20u);
    // The header takes 17 bytes, one for the record kind and four each for four integers stored
    // low byte first; the eighteenth byte opens the library record. The size check above must come
    // first, since these iterators and back() need the bytes to exist.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 18),
              (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12}));
    EXPECT_EQ(bytes.back(), 11);
    EXPECT_NE(text.find(std::string(SaveDataFormat::LIBRARY_NAME)), std::string::npos);
    for (const char* member : {"_items", "_size", "_version", "playerDestiny", "pinColorEnum"})
        EXPECT_NE(text.find(member), std::string::npos) << member;
    // Write uses the plain member names. The decorated spelling is only something Read must
    // understand, which the variants below cover.
    EXPECT_EQ(text.find("k__BackingField"), std::string::npos);
    // Each class is described once, later objects of it use ClassWithId.
    auto count = [&](const std::string& what) {
        // Searching again from at + 1 lets the count move past each hit and end at npos.
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // The leading byte is the length of the name, 11 letters, and the trailing one starts the
    // count of 6 members. With both around it the text matches a class description and not the
    // same name inside a longer type name.
    EXPECT_EQ(count("\x0bPlayerModel\x06"), 1u);
    // Equal strings are written once: the player's name appears once although four snapshots carry it.
    EXPECT_EQ(count("Ana Lúcia"), 1u);
}

// The same match can be laid out in many ways as bytes, and each layout has to read back to an
// equal model. The cases change one or a few settings of Variant at a time, then several together,
// so a failure points to the form that broke.
TEST(SaveDataFormat, ReadsEveryLegalForm) {
    using storage_test::Variant;
    struct Case {
        const char* name;
        Variant variant;
    };
    Variant base;
    // Works on a copy of base, so no case inherits the settings of the one before it.
    auto with = [&](auto change) {
        Variant v = base;
        change(v);
        return v;
    };
    const Case cases[] = {
        {"another library, typed, ClassWithId", base},
        {"backing-field names", with([](Variant& v) { v.decorated = true; })},
        {"class records without member types", with([](Variant& v) { v.typed = false; })},
        {"every object with its own class record", with([](Variant& v) { v.reuseClasses = false; })},
        {"objects inline", with([](Variant& v) { v.inlineObjects = true; })},
        {"strings by reference", with([](Variant& v) { v.stringReferences = true; })},
        {"nulls one by one", with([](Variant& v) { v.nullRun = 10; })},
        {"ObjectNullMultiple", with([](Variant& v) { v.nullRun = 14; })},
        {"a run of 300 nulls", with([](Variant& v) {
             // A run of 300 is more than a one-byte count can hold, whose top is 255, so the count
             // has to be read as a wider integer.
             v.nullRun = 14;
             v.spareSlots = 300;
         })},
        {"no spare slots", with([](Variant& v) { v.spareSlots = 0; })},
        {"ArraySingleObject arrays", with([](Variant& v) { v.singleObjectArrays = true; })},
        {"library record just before use", with([](Variant& v) {
             v.libraryLate = true;
             v.inlineObjects = true;
         })},
        {"all at once", with([](Variant& v) {
             v.decorated = true;
             v.typed = false;
             v.reuseClasses = false;
             v.stringReferences = true;
             v.singleObjectArrays = true;
             v.library = "x";
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The small match brings empty lists, missing counterparts and odd names; the 40 records
        // bring longer lists and many repeated snapshots.
        for (const SaveDataModel& m : {SampleMatch(), LargeMatch(40)}) {
            auto read = SaveDataFormat::Read(storage_test::VariantStream(c.variant).Build(m));
            ASSERT_TRUE(read) << read.Error();
            EXPECT_EQ(read.Value(), m);
        }
    }
}

TEST(SaveDataFormat, ColourTextWithDotOrCommaIsAccepted) {
    SaveDataModel m = SampleMatch();
    m.players[0].pinColor = "0.0862#0.4902#0.2745#1";
    // This text mixes both separators: the first and third numbers use a dot, the second a comma.
    // The separator is therefore accepted number by number, not once for the whole text.
    m.players[1].pinColorDisable = "0.4627#0,1647#0.1216#1";
    auto read = SaveDataFormat::Read(SaveDataFormat::Write(m));
    ASSERT_TRUE(read) << read.Error();
    // The text comes back with its dots as written; reading does not rewrite it with commas.
    EXPECT_EQ(read.Value().players[0].pinColor, "0.0862#0.4902#0.2745#1");
}

TEST(SaveDataFormat, TruncationAtEveryByteIsAnError) {
    auto bytes = SaveDataFormat::Write(SampleMatch());
    // Starts at 0, the empty input, and stops one byte short of the full stream, where only the
    // closing byte is absent. The full length is left out because it must read.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        auto read = SaveDataFormat::Read(std::span(bytes.data(), n));
        ASSERT_FALSE(read) << "accepted the first " << n << " bytes";
        EXPECT_FALSE(read.Error().empty());
    }
}

TEST(SaveDataFormat, BitFlipsNeverCrash) {
    auto valid = SaveDataFormat::Write(SampleMatch());
    // A fixed seed gives the same damage on each run, so a failing round can be repeated. Adding a
    // call to random() anywhere in the loop shifts all the damage after it.
    std::mt19937 random(12345);
    std::size_t rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        auto bytes = valid;
        // Rounds take 1, 2, 3 and 4 flips in turn. Two flips can hit the same bit and cancel out,
        // and a flip inside a name or an amount may leave a legal stream, so acceptance is not a
        // failure here.
        int flips = 1 + round % 4;
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        auto read = SaveDataFormat::Read(bytes);
        if (!read) {
            ++rejected;
            EXPECT_FALSE(read.Error().empty());
        } else {
            // Whatever Read lets through must satisfy the content rules as well, so damage can
            // change a value but never yield a model that Check would refuse.
            EXPECT_EQ(SaveDataFormat::Check(read.Value()), "");
        }
    }
    // Keeps the test from passing when no round was rejected, in which case the error branch would
    // not have run at all.
    EXPECT_GT(rejected, 0u);
}

// Hand-made hostile streams, each with the reason the reader must give.
TEST(SaveDataFormat, DamagedStreamsAreErrors) {
    using engine::serial::NrbfWriter;
    // A header alone, naming object 1 as root. The short cases append their one faulty record to
    // it, so the reader gets past the header before it meets the fault.
    auto header = [] {
        std::vector<std::uint8_t> b;
        NrbfWriter(b).Header(1);
        return b;
    };
    // Takes the bytes by value, so appending to valid or to another stream leaves the original
    // unchanged. Each int is cut to one byte.
    auto append = [](std::vector<std::uint8_t> b, std::initializer_list<int> more) {
        for (int x : more) b.push_back(static_cast<std::uint8_t>(x));
        return b;
    };
    // Builds a string record with a chosen length prefix and only three bytes of text. The prefix
    // holds seven bits per byte, lowest first: 0xF0 0x02 is 112 + 2 * 128 = 368, far more than
    // remains, and four 0x80 followed by 0x08 is 8 * 2^28 = 2^31.
    auto withString = [&](std::initializer_list<int> lengthPrefix) {
        auto b = append(header(), {6, 1, 0, 0, 0});
        return append(append(b, lengthPrefix), {'x', 'y', 'z'});
    };
    auto valid = SaveDataFormat::Write(SampleMatch());
    // Replaces the first occurrence only. The text must occur, or replace throws on npos, and both
    // texts should have the same length so that the length prefixes around them still fit.
    auto renamed = [&](const std::string& from, const std::string& to) {
        std::string text(valid.begin(), valid.end());
        auto at = text.find(from);
        text.replace(at, from.size(), to);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    // The players list's item array (object 5) holding a reference to itself as its first element.
    auto cycle = [&] {
        auto b = valid;
        std::string text(b.begin(), b.end());
        // The explicit length 5 is needed because the text contains zero bytes, at which a plain
        // literal would end.
        std::string arrayStart = std::string("\x07\x05\x00\x00\x00", 5);
        auto at = text.find(arrayStart);
        // Skips the rest of the array's head: array kind (1), rank (4), length (4), element type
        // (1), the class name with its length byte (1 + 11) and the library id (4). That is 5 + 26
        // = 31 bytes after the start of the match.
        std::size_t firstElement = at + arrayStart.size() + 1 + 4 + 4 + 1 + 1 + 11 + 4;
        // The element is a reference: one byte of kind, then the id with its low byte first.
        // Changing that byte to 5 is enough to point the array at itself.
        b[firstElement + 1] = 5;
        return b;
    }();
    // 10 000 arrays nested inside each other.
    auto deep = [&] {
        auto b = header();
        // Each level takes 9 bytes: kind 16, its own id and a length of 1, whose sole element is
        // the next level. The reader has to stop by a depth limit of its own, as the lengths and
        // ids are all in order.
        for (int i = 0; i < 10000; ++i) {
            b.push_back(16);
            NrbfWriter::AppendLittle(b, static_cast<std::uint64_t>(i) + 1, 4);
            NrbfWriter::AppendLittle(b, 1, 4);
        }
        b.push_back(11);
        return b;
    }();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Lengths are signed and stored low byte first: 0, 0, 0, 0x80 reads as -2^31, hence
    // "negative", while 0, 0, 0, 1 is 16,777,216 elements with two bytes left. In the missing
    // object case, 0x63 is the 99 that the reason names.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"not a stream", {'P', 'K', 3, 4}, "header"},
        {"unknown record kind", append(header(), {0x20}), "record kind 32"},
        {"length of 2^31", withString({0x80, 0x80, 0x80, 0x80, 0x08}), "string length"},
        {"string longer than the file", withString({0xF0, 0x02}), "longer than the rest"},
        {"array length 2^31", append(header(), {16, 1, 0, 0, 0, 0, 0, 0, 0x80}), "negative array length"},
        {"array longer than the file", append(header(), {15, 1, 0, 0, 0, 0, 0, 1, 0, 8}), "larger than the rest"},
        {"unknown class", renamed("\x0bPlayerModel\x06", "\x0bSystem.IO.F\x06"), "class not allowed"},
        {"missing object", append(header(), {9, 7, 0, 0, 0, 11}), "unexpected record kind 9"},
        {"reference to a missing object",
         renamed(std::string("\x09\x03\x00\x00\x00", 5), std::string("\x09\x63\x00\x00\x00", 5)), "missing object 99"},
        {"cycle", cycle, "cycle"},
        {"10 000 levels deep", deep, "nested deeper"},
        {"bytes after the end", append(valid, {0}), "after the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = SaveDataFormat::Read(c.bytes);
        ASSERT_FALSE(read);
        EXPECT_NE(read.Error().find(c.reason), std::string::npos) << read.Error();
    }
}

TEST(SaveDataFormat, ContentThatWouldBreakTheGameIsRefused) {
    struct Case {
        const char* name;
        std::function<void(SaveDataModel&)> damage;
        const char* reason;
    };
    // Each change starts from SampleMatch, with ids 1 to 3 and four lists. The balance and amount
    // cases go exactly one beyond MAX_MAGNITUDE, whose own value SampleMatch holds and which must
    // read.
    const Case cases[] = {
        {"ledger shorter than the roster", [](SaveDataModel& m) { m.transactions.pop_back(); }, "ledger lists"},
        {"id outside the ledger", [](SaveDataModel& m) { m.players[0].id = 4; }, "outside 1 to 3"},
        {"id 0", [](SaveDataModel& m) { m.players[0].id = 0; }, "outside 1 to 3"},
        {"repeated id", [](SaveDataModel& m) { m.players[1].id = m.players[0].id; }, "repeats"},
        {"unknown colour", [](SaveDataModel& m) { m.players[2].pinColorEnum = 6; }, "unknown colour"},
        {"unreadable colour text", [](SaveDataModel& m) { m.players[2].pinColor = "vermelho"; }, "unreadable colour"},
        {"colour text with three parts", [](SaveDataModel& m) { m.transactions[1][0].player->pinColor = "1#1#1"; },
         "unreadable colour"},
        {"unknown record type", [](SaveDataModel& m) { m.transactions[2][1].transactionType = 8; }, "unknown type"},
        {"a name longer than the reader takes",
         [](SaveDataModel& m) { m.transactions[1][1].playerDestiny->name = std::string(64 * 1024 + 1, 'x'); },
         "65537 bytes"},
        {"a counterpart of an unknown colour",
         [](SaveDataModel& m) { m.transactions[1][1].playerDestiny->pinColorEnum = -1; }, "unknown colour -1"},
        {"a record in list 0", [](SaveDataModel& m) { m.transactions[0].push_back(m.transactions[1][0]); },
         "record 1 of ledger list 0 is in list 0"},
        {"a balance beyond the bound",
         [](SaveDataModel& m) { m.players[1].money = game::MoneyMath::MAX_MAGNITUDE + 1; },
         "has a balance of 1000000000000001"},
        {"the largest balance of 64 bits",
         [](SaveDataModel& m) { m.transactions[1][0].player->money = std::numeric_limits<std::int64_t>::max(); },
         "beyond the limit"},
        {"an amount beyond the bound",
         [](SaveDataModel& m) { m.transactions[2][1].valuePrice = -game::MoneyMath::MAX_MAGNITUDE - 1; },
         "has an amount of -1000000000000001"},
        {"too many players",
         [](SaveDataModel& m) {
             // Starts from six players and adds ids 7 to 17, which makes 17. The ledger grows to
             // 18 lists along with them, so that the number of players is the only rule broken.
             m = LargeMatch(0);
             for (int i = 7; i <= 17; ++i) m.players.push_back(Snapshot(i, "x", 0, "1#1#1#1", "1#1#1#1", 0));
             m.transactions.resize(18);
         },
         "more than 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDataModel m = SampleMatch();
        c.damage(m);
        EXPECT_NE(SaveDataFormat::Check(m).find(c.reason), std::string::npos) << SaveDataFormat::Check(m);
        // Write applies no content rules and puts the damaged model into bytes as it stands, so
        // the refusal has to come from Read, with the same reason Check gave.
        auto read = SaveDataFormat::Read(SaveDataFormat::Write(m));
        ASSERT_FALSE(read);
        EXPECT_NE(read.Error().find(c.reason), std::string::npos) << read.Error();
    }
}

// The list a record sits in is its player: a record without a player snapshot, with another player's, or a
// transfer without counterpart (all in files of the .NET peer) reads, and writes back as it stands. What
// the statement or a sum could not take stays refused (above).
TEST(SaveDataFormat, RecordsWithoutTheirOwnPlayerOrCounterpartAreKept) {
    struct Case {
        const char* name;
        std::function<void(SaveDataModel&)> change;
    };
    const Case cases[] = {
        {"a record without its player", [](SaveDataModel& m) { m.transactions[2][0].player.reset(); }},
        {"every record without its player",
         [](SaveDataModel& m) {
             for (auto& list : m.transactions)
                 for (auto& t : list) t.player.reset();
         }},
        {"another player's snapshot", [](SaveDataModel& m) { m.transactions[1][1].player = m.players[0]; }},
        {"a snapshot of an id no player has",
         [](SaveDataModel& m) {
             // Neither -7 nor 99 is in the roster. Ids are held to the range of the ledger for the
             // roster only, not for the snapshots inside records.
             m.transactions[2][1].player->id = -7;
             m.transactions[2][1].playerDestiny->id = 99;
         }},
        {"a payment without counterpart", [](SaveDataModel& m) { m.transactions[1][1].playerDestiny.reset(); }},
        {"a deposit without counterpart nor player",
         [](SaveDataModel& m) {
             m.transactions[2][1].playerDestiny.reset();
             m.transactions[2][1].player.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDataModel m = SampleMatch();
        c.change(m);
        // Check and Read are both asked, so that loosening or tightening a rule in just one of
        // them shows up here.
        EXPECT_EQ(SaveDataFormat::Check(m), "");
        auto read = SaveDataFormat::Read(SaveDataFormat::Write(m));
        ASSERT_TRUE(read) << read.Error();
        EXPECT_TRUE(read.Value() == m);
    }
}

TEST(SaveDataFormat, TheLongestMatchReads) {
    auto read = SaveDataFormat::Read(SaveDataFormat::Write(LargeMatch(200000)));
    ASSERT_TRUE(read) << read.Error();
    // List 1 takes the records with k = 0, 6, 12 up to 199998. 200000 / 6 is 33333 with 2 left
    // over, and the first leftover falls to this list, giving 33334.
    EXPECT_EQ(read.Value().transactions[1].size(), 200000u / 6 + 1);
}

// 64 MB of records that nothing references stop at the reader's bounds, long before the end of the
// file (its memory is measured in bench/storage_memory.cpp).
TEST(SaveDataFormat, AFloodOfUnreferencedRecordsIsRefused) {
    using storage_test::Flood;
    const struct {
        const char* name;
        Flood kind;
        const char* reason;
    } cases[] = {
        {"records without members", Flood::EmptyRecords, "objects"},
        {"records with their members", Flood::FullRecords, "objects"},
        {"strings", Flood::Strings, "strings"},
        {"libraries", Flood::Libraries, "libraries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = storage_test::FloodStream(SampleMatch(), c.kind, SaveDataFormat::MAX_FILE_BYTES);
        ASSERT_LE(bytes.size(), SaveDataFormat::MAX_FILE_BYTES);
        // The flood must come within 32 bytes of the limit while the check above keeps it from
        // exceeding it. The refusal then cannot be due to the file size, and the reason has to
        // name the kind of record.
        ASSERT_GT(bytes.size(), SaveDataFormat::MAX_FILE_BYTES - 32);
        auto read = SaveDataFormat::Read(bytes);
        ASSERT_FALSE(read);
        EXPECT_NE(read.Error().find("more than"), std::string::npos) << read.Error();
        EXPECT_NE(read.Error().find(c.reason), std::string::npos) << read.Error();
    }
    // A few such records are only clutter: the match reads.
    auto small = storage_test::FloodStream(SampleMatch(), Flood::FullRecords, 64 * 1024);
    auto read = SaveDataFormat::Read(small);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), SampleMatch());
}

}  // namespace
