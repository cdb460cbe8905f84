/*
 * Feeds the same text to JsonSaxReader and to nlohmann's own SAX parser and compares what they
 * report. A Recorder turns the events into lines of text, Ours and Theirs run one parser each, and
 * ExpectAsNlohmann compares the verdicts and, for accepted text, the events. Valid samples,
 * malformed ones and mutations of a journal go through that comparison; the early stop and the
 * nesting bound are checked on JsonSaxReader alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/serial/JsonSaxReader.h"

using engine::serial::JsonSaxReader;
using nlohmann::json;

namespace {

// Every event as a line of text; refuses the event numbered `stopAt` (from 0).
class Recorder final : public nlohmann::json_sax<json> {
public:
    // With the default the count of events never reaches stopAt, so nothing is refused.
    explicit Recorder(std::size_t stopAt = SIZE_MAX) : stopAt(stopAt) {}
    std::vector<std::string> events;

    bool null() override { return Add("null"); }
    bool boolean(bool v) override { return Add(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Add("int " + std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add("unsigned " + std::to_string(v)); }
    // Keeps both the source token and the converted value, so a difference in either shows: 1.5e3
    // becomes "float 1.5e3 1500.0".
    bool number_float(number_float_t v, const string_t& s) override { return Add("float " + s + " " + json(v).dump()); }
    bool string(string_t& v) override { return Add("string " + v); }
    bool binary(binary_t&) override { return Add("binary"); }
    bool start_object(std::size_t) override { return Add("{"); }
    bool end_object() override { return Add("}"); }
    bool start_array(std::size_t) override { return Add("["); }
    bool end_array() override { return Add("]"); }
    bool key(string_t& k) override { return Add("key " + k); }
    // Leaves no line in events: the position and wording of an error are not compared, only that
    // the parse fails.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::size_t stopAt;
    bool Add(std::string e) {
        // The number of events kept so far is the number of the one arriving. A refused event is
        // not stored, so stopAt 5 leaves exactly events 0 to 4.
        if (events.size() == stopAt) return false;
        events.push_back(std::move(e));
        return true;
    }
};

struct Outcome {
    bool ok;
    std::vector<std::string> events;
};

Outcome Ours(const std::string& text, std::size_t stopAt = SIZE_MAX) {
    Recorder r(stopAt);
    const bool ok = JsonSaxReader::Parse(text, r);
    return {ok, r.events};
}

// sax_parse is strict by default: text left over after the first value, as in "[1] x", makes it
// return false.
Outcome Theirs(const std::string& text, std::size_t stopAt = SIZE_MAX) {
    Recorder r(stopAt);
    const bool ok = json::sax_parse(text, &r);
    return {ok, r.events};
}

// What nlohmann's parser accepts, ours accepts with the same events; what it refuses, ours refuses (the
// events before the fault may differ: ours may stop sooner).
void ExpectAsNlohmann(const std::string& text) {
    SCOPED_TRACE(text.size() > 200 ? text.substr(0, 200) + "..." : text);
    const Outcome theirs = Theirs(text);
    const Outcome ours = Ours(text);
    // An ASSERT leaves only this helper, not the test that called it; a caller in a long loop has
    // to ask HasFatalFailure itself.
    ASSERT_EQ(ours.ok, theirs.ok);
    if (theirs.ok) {
        EXPECT_EQ(ours.events, theirs.events);
    }
}

// The numbers near the end sit on the limits of the integer types: the lowest signed 64-bit value,
// the highest unsigned one, and one past that, which no longer fits an integer and arrives as a
// float.
const char* const SAMPLE =
    R"({"format":1,"link":{"lengths":[0,3,2],"balances":[[1,9500],[2,-30]]},"entries":[)"
    R"({"number":0,"time":"2027-01-02T10:05:00","kind":"InitialMoney","amount":10000,)"
    R"("records":[[1,0,0,10000,1,0],[2,0,0,10000,2,0]],"balances":[[1,0,10000],[2,0,10000]]},)"
    R"({"number":1,"time":"t","kind":"Salary","profession":"Médico \"chefe\" \\ \/ \u00e9\ud83d\ude00\n",)"
    R"("bonusPlayed":true,"undone":false,"cardTitle":null,"x":-0,"y":1.5e3,"z":-9223372036854775808,)"
    R"("w":18446744073709551615,"v":18446744073709551616,"u":[],"t":{},"records":[],"balances":[]}]})";

TEST(JsonSaxReaderTest, ValidTextGivesNlohmannsEvents) {
    // Includes a leading byte order mark, which is skipped, and a NUL, which nlohmann takes as the
    // end of the input; the explicit length is what carries the bytes after the NUL into the
    // string. The raw UTF-8 case takes the first and last characters of the encoded lengths and
    // those on either side of the surrogate range.
    const std::string cases[] = {
        SAMPLE,
        " \t\r\n[ 1 , -2 , 3.25 , true , false , null , \"\" , { } , [ ] ] \n",
        "\xEF\xBB\xBF{\"bom\":1}",
        "0",
        "-0.0e-0",
        "1E+2",
        "\"\\u0041\\u00E9\\u20AC\\uD834\\uDD1E\"",
        "\"\x7F \xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF\"",
        "-9223372036854775809",
        std::string("[1] \0 what follows a NUL is not read", 37),
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    };
    for (const std::string& text : cases) ExpectAsNlohmann(text);
}

TEST(JsonSaxReaderTest, WhatIsNotJsonIsRefusedAsNlohmannRefusesIt) {
    // Beside broken syntax these hold lone or mismatched surrogates, overlong and truncated UTF-8,
    // a raw tab inside a string, and 1e400, which overflows a double. In the array with a NUL the
    // input ends at that byte, so the array is never closed.
    const std::string cases[] = {
        "",
        " ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{1:1}",
        "[1 2]",
        "01",
        "-",
        "1.",
        ".5",
        "+1",
        "1e",
        "1e+",
        "0x10",
        "tru",
        "nul",
        "True",
        "[1]]",
        "[1] x",
        "{} {}",
        "\"open",
        "\"tab\there\"",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\u12G4\"",
        "\"\\uDC00\"",
        "\"\\uD800\"",
        "\"\\uD800\\u0041\"",
        "\"\\uD800x\"",
        "\"\x80\"",
        "\"\xC0\xAF\"",
        "\"\xC2\"",
        "\"\xE0\x80\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xF0\x80\x80\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xF5\x80\x80\x80\"",
        "\"\xFF\"",
        "\xEF\xBB{}",
        "1e400",
        std::string("[1,\0]", 5),
        std::string("\0", 1),
        "// comment\n1",
        "[1,/**/2]",
        "'a'",
        "[NaN]",
    };
    for (const std::string& text : cases) ExpectAsNlohmann(text);
}

TEST(JsonSaxReaderTest, AnyCutOrChangedByteOfAJournalIsReadAsNlohmannReadsIt) {
    const std::string sample = SAMPLE;
    // Runs from the empty text to the whole sample; every shorter cut leaves the outer object
    // open.
    for (std::size_t n = 0; n <= sample.size(); ++n) ExpectAsNlohmann(sample.substr(0, n));
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(20270102);
    const char bytes[] = "{}[],:\"\\ 0123456789-+.eEtrufalsn\x80\xC3\xA9\xFF\n";
    for (int round = 0; round < 3000; ++round) {
        std::string text = sample;
        // One to three edits per round, on a new copy of the sample. At most three bytes go, so
        // the text never gets empty and the modulo below never divides by zero.
        for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k) {
            const std::size_t at = random() % text.size();
            // The -1 leaves out the terminating NUL of the literal.
            const char byte = bytes[random() % (sizeof bytes - 1)];
            switch (random() % 3) {
                case 0: text[at] = byte; break;
                case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte); break;
                default: text.erase(at, 1);
            }
        }
        ExpectAsNlohmann(text);
        // Stops at the first text on which the verdicts differ instead of repeating the failure
        // for the remaining rounds.
        if (HasFatalFailure()) return;
    }
}

TEST(JsonSaxReaderTest, AHandlerThatRefusesAnEventStopsTheReading) {
    const Outcome all = Ours(SAMPLE);
    ASSERT_TRUE(all.ok);
    // Refuses the very first event, one in the middle, and the closing brace of the outer object,
    // where the result must be false although the whole structure has been read.
    for (std::size_t stop : {std::size_t{0}, std::size_t{5}, all.events.size() - 1}) {
        const Outcome ours = Ours(SAMPLE, stop);
        EXPECT_FALSE(ours.ok);
        EXPECT_EQ(ours.events, std::vector<std::string>(all.events.begin(), all.events.begin() + stop));
    }
}

TEST(JsonSaxReaderTest, NestingDeeperThanTheBoundIsRefused) {
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The bound is inclusive: MAX_DEPTH levels pass and one more fails, though both texts are well
    // formed.
    EXPECT_TRUE(Ours(nested(JsonSaxReader::MAX_DEPTH)).ok);
    EXPECT_FALSE(Ours(nested(JsonSaxReader::MAX_DEPTH + 1)).ok);
    // Unclosed, so refused in any case; the point is that the call returns. Recursion without a
    // bound could exhaust the stack here.
    EXPECT_FALSE(Ours(std::string(1000000, '[')).ok);
    std::string objects;
    // The <= opens MAX_DEPTH + 1 objects, and as many braces close them below, so depth is the
    // only ground for refusal.
    for (std::size_t i = 0; i <= JsonSaxReader::MAX_DEPTH; ++i) objects += "{\"a\":";
    EXPECT_FALSE(Ours(objects + "1" + std::string(JsonSaxReader::MAX_DEPTH + 1, '}')).ok);
}

}  // namespace
