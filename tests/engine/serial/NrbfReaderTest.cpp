/*
 * Feeds hand-assembled binary streams to NrbfReader and checks either the graph it returns or the
 * error text it gives. Bytes builds a stream record by record, Header() supplies its start, and
 * Reader() lends one shared reader that refuses the name "Forbidden". Accepted streams are walked
 * from the root through Member, Element and Object; damaged ones must come back as a failed result
 * with a matching reason. Integers and strings are written by NrbfWriter's append helpers, so a
 * change in those changes the input here too.
 */
#include <gtest/gtest.h>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

using namespace engine::serial;

namespace {

// Little stream builder: bytes, 32-bit integers and length-prefixed strings.
struct Bytes {
    std::vector<std::uint8_t> b;
    // Appends and returns the same object, so records chain. A chain begun on a temporary such as
    // Header() has to be copied into a Bytes within the same expression, as the case rows do.
    Bytes& operator()(std::initializer_list<int> xs) {
        for (int x : xs) b.push_back(static_cast<std::uint8_t>(x));
        return *this;
    }
    // The cast keeps the two's complement bits, so -2 goes out as FE FF FF FF.
    Bytes& I(std::int32_t x) {
        NrbfWriter::AppendLittle(b, static_cast<std::uint32_t>(x), 4);
        return *this;
    }
    Bytes& S(std::string_view s) {
        NrbfWriter::AppendLengthPrefixed(b, s);
        return *this;
    }
};

// Seventeen bytes: one record byte and four integers, the last two being the major and minor
// version. The default root matches the id 1 that the streams give their first object; Header(5)
// names an id that is never defined.
Bytes Header(std::int32_t root = 1) {
    Bytes x;
    x({0}).I(root).I(-1).I(1).I(0);
    return x;
}

const NrbfReader& Reader() {
    static const NrbfReader reader([](std::string_view name, bool) { return name != "Forbidden"; });
    return reader;
}

TEST(NrbfReader, ReadsArraysStringsAndUntypedMembers) {
    // Root: an untyped system class "Box" {a: Char 'é', b: string[] [s, ref s, null, null, null], c: int[] [1, -2]}.
    Bytes s = Header();
    s({2}).I(1).S("Box").I(3).S("a").S("b").S("c");
    s({8, 3, 0xC3, 0xA9});                                        // MemberPrimitiveTyped Char
    s({9}).I(2);                                                  // reference to the string array
    s({15}).I(3).I(2)({8}).I(1).I(-2);                            // inline ArraySinglePrimitive Int32
    // Fills all five slots: the string with id 4, a reference back to it, one null from record 10
    // and two nulls from the run 13, 2.
    s({17}).I(2).I(5)({6}).I(4).S("olá")({9}).I(4)({10, 13, 2});  // ArraySingleString
    s({11});
    auto read = Reader().Read(s.b);
    ASSERT_TRUE(read) << read.Error();
    const NrbfGraph& g = read.Value();
    const NrbfObject& box = g.Root();
    EXPECT_EQ(g.ClassName(box), "Box");
    // The character's two UTF-8 bytes are packed with the first one highest, so this is not the
    // code point E9.
    EXPECT_EQ(g.Member(box, "a")->bits, 0xC3A9u);
    const NrbfObject& strings = g.Object(*g.Member(box, "b"));
    ASSERT_EQ(strings.valueCount, 5u);
    EXPECT_EQ(g.String(g.Element(strings, 0)), "olá");
    EXPECT_EQ(g.Element(strings, 1).index, g.Element(strings, 0).index);
    for (std::uint32_t i = 2; i < 5; ++i) EXPECT_TRUE(g.Element(strings, i).IsNull());
    const NrbfObject& ints = g.Object(*g.Member(box, "c"));
    EXPECT_EQ(static_cast<std::int32_t>(g.Element(ints, 1).bits), -2);
    EXPECT_EQ(g.Member(box, "d"), nullptr);
}

TEST(NrbfReader, DamagedOrHostileStreamsAreErrors) {
    auto single = [](Bytes s) { return s; };
    struct Case {
        const char* name;
        Bytes stream;
        const char* reason;
    };
    // The million-null stream is 32 bytes long: 17 of header, 9 for an array of 1,048,576 slots, 5
    // for the run and 1 for the end. In the UTF-8 rows, 28 cannot continue C3, and C0 AF spells a
    // slash in two bytes where one is required.
    const Case cases[] = {
        {"another format version", single(Bytes()({0}).I(1).I(-1).I(2).I(0)({11})), "unsupported format version 2.0"},
        {"no message end", Header()({16}).I(1).I(0), "ends early"},
        {"root missing", Header(5)({16}).I(1).I(0)({11}), "root object 5 is missing"},
        {"object id 0", Header()({16}).I(0).I(0)({11}), "object id 0"},
        {"id defined twice", Header()({16}).I(1).I(0)({16}).I(1).I(0)({11}), "defined twice"},
        {"null run longer than the array", Header()({16}).I(1).I(2)({13, 3, 11}), "overflows the array"},
        {"empty null run", Header()({16}).I(1).I(2)({13, 0, 11}), "empty run"},
        {"null run as a member", Header()({2}).I(1).S("C").I(1).S("m")({13, 2, 11}), "outside an array"},
        {"undefined library", Header()({3}).I(1).S("C").I(0).I(7)({11}), "undefined library 7"},
        {"ClassWithId of an undefined class", Header()({1}).I(1).I(9)({11}), "undefined class 9"},
        {"member count over the limit", Header()({2}).I(1).S("C").I(100000)({11}), "member count"},
        {"refused class", Header()({2}).I(1).S("Forbidden").I(0)({11}), "class not allowed"},
        {"refused member type", Header()({4}).I(1).S("C").I(1).S("m")({3}).S("Forbidden")({10, 11}),
         "class not allowed"},
        {"invalid UTF-8", Header()({6}).I(1)({2, 0xC3, 0x28, 11}), "not valid UTF-8"},
        {"overlong UTF-8", Header()({6}).I(1)({2, 0xC0, 0xAF, 11}), "not valid UTF-8"},
        {"decimal", Header()({15}).I(1).I(1)({5, 11}), "Decimal"},
        {"unknown primitive", Header()({15}).I(1).I(1)({4, 11}), "invalid primitive type 4"},
        {"two-dimensional array", Header()({7}).I(1)({2}).I(2).I(1).I(1)({0, 8, 11}), "one-dimensional"},
        {"a million nulls from a few bytes", Header()({16}).I(1).I(1 << 20)({14}).I(1 << 20)({11}),
         "more values than the limit"},
        {"cycle through references", Header()({16}).I(1).I(1)({9}).I(2)({16}).I(2).I(1)({9}).I(1)({11}), "cycle"},
        {"array holding itself", Header()({16}).I(1).I(1)({9}).I(1)({11}), "cycle"},
        {"nested array holding its parent", Header()({16}).I(1).I(1)({16}).I(2).I(1)({9}).I(1)({11}), "cycle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Reader().Read(c.stream.b);
        // Leaves the whole test at the first accepted stream, so Error() is not asked of a
        // successful result.
        ASSERT_FALSE(read);
        EXPECT_NE(read.Error().find(c.reason), std::string::npos) << read.Error();
    }
}

TEST(NrbfReader, SharedObjectsWithoutCyclesAreAccepted) {
    // Two array slots referring to one array: a shared object, not a cycle. The array comes after its
    // users, or before the one that refers back to it.
    Bytes later = Header();
    later({16}).I(1).I(2)({9}).I(2)({9}).I(2);
    later({15}).I(2).I(1)({1, 1, 11});
    Bytes earlier = Header();
    earlier({16}).I(1).I(2)({15}).I(2).I(1)({1, 1});
    earlier({16}).I(3).I(1)({9}).I(2)({11});
    for (const Bytes* s : {&later, &earlier}) {
        auto read = Reader().Read(s->b);
        ASSERT_TRUE(read) << read.Error();
        const NrbfGraph& g = read.Value();
        const NrbfValue& first = g.Element(g.Root(), 0);
        const NrbfValue& second = g.Element(g.Root(), 1);
        // In the second stream the root's slot 1 holds array 3, whose single element is the
        // reference to array 2, so one more step is needed to reach the shared object.
        const NrbfValue& shared = s == &later ? second : g.Element(g.Object(second), 0);
        EXPECT_EQ(shared.index, first.index);
    }
}

}  // namespace
