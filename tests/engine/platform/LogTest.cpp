/*
 * Checks the log's stored lines: order, lookup, clearing and the upper bound. The lines are static
 * state, so the fixture empties them before and after each test and turns echo off only in
 * between.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"

using engine::platform::Log;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        Log::Clear();
        Log::SetEcho(true);
    }
};

TEST_F(LogTest, KeepsLinesInOrderUntilCleared) {
    Log::Write("-> MainMenu");
    Log::Write(std::string("-> Game"));
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines().front(), "-> MainMenu");
    EXPECT_EQ(Log::Lines().back(), "-> Game");
    EXPECT_TRUE(Log::Contains("-> Game"));
    // Lookup compares whole lines, so a prefix is not found.
    EXPECT_FALSE(Log::Contains("-> Gam"));
    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(LogTest, DropsTheOldestLinesBeyondTheBound) {
    for (std::size_t i = 0; i < Log::MAX_LINES + 5; ++i) Log::Write("line " + std::to_string(i));
    ASSERT_EQ(Log::Lines().size(), Log::MAX_LINES);
    EXPECT_EQ(Log::Lines().front(), "line 5");
    EXPECT_EQ(Log::Lines().back(), "line " + std::to_string(Log::MAX_LINES + 4));
}

}  // namespace
