/*
 * Checks how a list of command-line words becomes the panel's behaviour and record path, or else
 * one error text. The parser's result holds either the options or the message. The first two tests
 * unwrap the options through a shared helper, while the last one compares the message itself, word
 * for word.
 */
#include "panel_options.h"

#include <gtest/gtest.h>

namespace zr5 {
namespace {

// ADD_FAILURE marks the test failed without ending it, which a function returning a value needs.
// The default options returned then keep std::get from throwing on an error result.
PanelOptions Parsed(const std::vector<std::string>& args) {
    const auto result = ParsePanelOptions(args);
    if (const auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return std::get<PanelOptions>(result);
}

TEST(PanelOptions, DefaultsPlayAWellBehavedPanel) {
    const PanelOptions options = Parsed({});
    EXPECT_EQ(options.behaviour.identity, "QTN R-5170");
    EXPECT_FALSE(options.behaviour.shortAnswer);
    EXPECT_FALSE(options.behaviour.silent);
    EXPECT_EQ(options.behaviour.answerDelayMs, 50);
    EXPECT_EQ(options.behaviour.rejectTimes, 0);
    EXPECT_EQ(options.behaviour.stopAfterBlock, -1);
    EXPECT_TRUE(options.recordPath.empty());
}

TEST(PanelOptions, EveryOptionReachesTheBehaviour) {
    const PanelOptions options =
        Parsed({"--identity", "QTN R-6170", "--short-answer", "--silent", "--delay", "1500",
                "--reject-twice", "12", "--stop-after", "40", "--record", "frames.txt"});
    EXPECT_EQ(options.behaviour.identity, "QTN R-6170");
    EXPECT_TRUE(options.behaviour.shortAnswer);
    EXPECT_TRUE(options.behaviour.silent);
    EXPECT_EQ(options.behaviour.answerDelayMs, 1500);
    EXPECT_EQ(options.behaviour.rejectBlock, 12);
    EXPECT_EQ(options.behaviour.rejectTimes, 2);
    EXPECT_EQ(options.behaviour.stopAfterBlock, 40);
    EXPECT_EQ(options.recordPath, "frames.txt");

    // Block 0 is a real block to reject, so it must not be taken for "none"; what switches
    // rejection off is a rejectTimes of 0.
    const PanelOptions once = Parsed({"--reject-once", "0", "--help"});
    EXPECT_EQ(once.behaviour.rejectBlock, 0);
    EXPECT_EQ(once.behaviour.rejectTimes, 1);
    EXPECT_TRUE(once.help);
}

TEST(PanelOptions, BadArgumentsAreNamed) {
    // A missing value and an empty one are different errors: the empty one is quoted as it stands,
    // so its message ends right after the colon and space.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--loud"}, "unknown option: --loud"},
        {{"--delay"}, "--delay needs a value"},
        {{"--delay", "-5"}, "bad value for --delay: -5"},
        {{"--delay", "50ms"}, "bad value for --delay: 50ms"},
        {{"--reject-once", "64"}, "bad value for --reject-once: 64"},
        {{"--stop-after", ""}, "bad value for --stop-after: "},
        {{"--record", ""}, "bad value for --record: "},
    };
    for (const auto& [args, message] : cases) {
        const auto result = ParsePanelOptions(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << message;
        EXPECT_EQ(std::get<std::string>(result), message);
    }
}

}  // namespace
}  // namespace zr5
