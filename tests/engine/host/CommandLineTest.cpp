/*
 * Feeds argument lists to CommandLine::Parse and checks either the parsed fields or the reason
 * given for a refusal. The last test also holds the usage text and the README to the same list of
 * options and subcommands, so that the three stay in step.
 */
#include "engine/host/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using engine::host::CommandLine;

namespace {

TEST(CommandLine, NumbersThatAreNotFiniteOrOutOfRangeAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Besides values that are not finite, these cover trailing text (320dpi), a zero width (0x100
    // is 0 by 100 here), a height beyond the limit, a fraction where a whole number is needed, and
    // an option with no value after it.
    const Case cases[] = {
        {{"--dpi", "nan"}, "bad --dpi \"nan\""}, {{"--dpi", "inf"}, "bad --dpi"},
        {{"--dpi", "-inf"}, "bad --dpi"},        {{"--dpi", "0"}, "bad --dpi"},
        {{"--dpi", "1e30"}, "bad --dpi"},        {{"--dpi", "320dpi"}, "bad --dpi"},
        {{"--size", "nanxnan"}, "bad --size"},   {{"--size", "0x100"}, "bad --size"},
        {{"--size", "720x99999"}, "bad --size"}, {{"--frames", "-1"}, "bad --frames"},
        {{"--seed", "1.5"}, "bad --seed"},       {{"--dpi"}, "missing value after --dpi"},
    };
    for (const Case& c : cases) {
        // The last case has a single argument, so the second is read only when it exists.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        auto parsed = CommandLine::Parse(c.args);
        EXPECT_FALSE(parsed);
        EXPECT_NE(parsed.Error().find(c.reason), std::string::npos) << parsed.Error();
    }
    auto line = CommandLine::Parse({"--dpi", "420.5", "--size", "1080x2340"});
    ASSERT_TRUE(line) << line.Error();
    EXPECT_EQ(line->dpi, 420.5f);
}

TEST(CommandLine, HelpInEitherSpellingAndNotAfterASubcommand) {
    for (const char* spelling : {"--help", "-h"}) {
        auto line = CommandLine::Parse({"--headless", spelling});
        ASSERT_TRUE(line) << line.Error();
        EXPECT_TRUE(line->help);
    }
    // Once a subcommand has begun, what follows belongs to it: -h is kept as a plain word and does
    // not ask for help.
    auto line = CommandLine::Parse({"settings", "set", "-h", "1"});
    ASSERT_TRUE(line) << line.Error();
    EXPECT_FALSE(line->help);
    EXPECT_EQ(line->words, (std::vector<std::string>{"settings", "set", "-h", "1"}));
}

// The usage lists every option the parser takes and every subcommand, and the README shows each.
TEST(CommandLine, TheUsageAndTheReadmeNameEveryOptionAndCommand) {
    std::ifstream in(std::string(MAQ_TEST_DIR) + "/../README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    // A file that could not be opened reads as empty, so this stops the test before every README
    // check fails with a misleading message.
    ASSERT_FALSE(readme.str().empty());
    const std::string usage = CommandLine::Usage();
    // The list is written out by hand, so a new option is checked only once it is added here.
    for (const char* option : {"--headless", "--script", "--screenshots", "--size", "--dpi", "--data-dir", "--seed",
                               "--scene", "--frames", "--assets", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
        EXPECT_NE(readme.str().find(option), std::string::npos) << option;
        std::vector<std::string> args{option};
        // The value 1 suits each option that takes one except --size, which needs WxH; back() then
        // replaces the 1 just added.
        if (std::string(option) != "--headless" && std::string(option) != "--help") args.push_back("1");
        if (std::string(option) == "--size") args.back() = "10x10";
        auto parsed = CommandLine::Parse(args);
        EXPECT_TRUE(parsed) << option << ": " << parsed.Error();
    }
    auto line = CommandLine::Parse({"--assets", "/opt/maquininha/layouts"});
    ASSERT_TRUE(line) << line.Error();
    EXPECT_EQ(line->assets, "/opt/maquininha/layouts");
    // Subcommands are only looked up in the two texts; they are not parsed here.
    for (const char* command : {"sounds export DIR", "savefile show", "savefile check", "savefile make FILE",
                                "settings show", "settings set KEY VALUE"}) {
        EXPECT_NE(usage.find(command), std::string::npos) << command;
        EXPECT_NE(readme.str().find(command), std::string::npos) << command;
    }
}

}  // namespace
