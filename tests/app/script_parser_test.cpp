// The scripted-play file: the steps it reads, and one clear error by line for what it
// refuses.
#include "app/script/script_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brevik::Script {
namespace {

TEST(ScriptParser, ReadsEachStepWithItsLineAndLimit) {
    const auto steps = ParseScript(
        "# boot and look around\n"
        "wait-scene ScTitle\n"
        "\n"
        "  tap Canvas/start_button  \r\n"
        "key Back\n"
        "wait 1.5\n"
        "wait-dialog dlg_rest_bonus 5\n"
        "wait-closed dlg_rest_bonus\n"
        "key q\n"
        "quit",
        "play.txt");
    struct Want {
        StepKind kind;
        const char* argument;
        double seconds;
        int line;
    };
    const Want want[] = {
        {StepKind::WaitScene, "ScTitle", kDefaultLimitSeconds, 2},
        {StepKind::Tap, "Canvas/start_button", 0, 4},
        {StepKind::Key, "Back", 0, 5},
        {StepKind::Wait, "", 1.5, 6},
        {StepKind::WaitDialog, "dlg_rest_bonus", 5, 7},
        {StepKind::WaitClosed, "dlg_rest_bonus", kDefaultLimitSeconds, 8},
        {StepKind::Key, "q", 0, 9},
        {StepKind::Quit, "", 0, 10},
    };
    // Stops the test on a mismatch, because the loop below indexes want by the number of parsed
    // steps.
    ASSERT_EQ(steps.size(), std::size(want));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, want[i].kind) << i;
        EXPECT_EQ(steps[i].argument, want[i].argument) << i;
        EXPECT_EQ(steps[i].seconds, want[i].seconds) << i;
        EXPECT_EQ(steps[i].line, want[i].line) << i;
    }
    EXPECT_EQ(steps[2].keyCode, 27) << "the back button's key";
    EXPECT_EQ(steps[6].keyCode, 'q');
}

TEST(ScriptParser, RefusesABadLineByNumberWithoutQuotingIt) {
    struct Case {
        std::string text;
        const char* where;  // the start of the message
        const char* reason;
    };
    // Two rows carry the word secret, which the last check looks for in the message. The final row
    // is one byte over the whole file's limit, so its message has no line number; the row before
    // it breaks the limit of a single line, the third.
    const Case cases[] = {
        {"wait-scene ScTitle\njump secret-word", "s.txt:2: ", "unknown step"},
        {"tap", "s.txt:1: ", "takes 1 argument"},
        {"tap a b", "s.txt:1: ", "takes 1 argument"},
        {"quit now", "s.txt:1: ", "takes 0 arguments"},
        {"key Hyper", "s.txt:1: ", "unknown key"},
        {"wait 0", "s.txt:1: ", "seconds"},
        {"wait -1", "s.txt:1: ", "seconds"},
        {"wait 1e3", "s.txt:1: ", "seconds"},
        {"wait nan", "s.txt:1: ", "seconds"},
        {"wait 99999999", "s.txt:1: ", "seconds"},
        {"wait 1.2.3", "s.txt:1: ", "seconds"},
        {"wait-dialog d 0", "s.txt:1: ", "limit"},
        {"wait-closed d 5 6", "s.txt:1: ", "1 to 2 arguments"},
        {"tap a\x01secret", "s.txt:1: ", "control character"},
        {"\n\n" + std::string(kMaxLineBytes + 1, 'x'), "s.txt:3: ", "longer than"},
        {std::string(kMaxBytes + 1, '\n'), "s.txt: ", "longer than"},
    };
    for (const auto& c : cases) {
        try {
            ParseScript(c.text, "s.txt");
            // Reached only when nothing was thrown. The cut to 40 characters keeps the oversized
            // inputs out of the report.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 40);
        } catch (const ScriptError& e) {
            const std::string message = e.what();
            // With a start position of 0, rfind can match only at the beginning, so this is a
            // prefix test.
            EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(message.find("secret"), std::string::npos) << message;
        }
    }
}

TEST(ScriptParser, CapsTheStepCount) {
    std::string text;
    // The <= writes one step more than the limit.
    for (std::size_t i = 0; i <= kMaxSteps; ++i) text += "quit\n";
    EXPECT_THROW(ParseScript(text, "s"), ScriptError);
    // Each "quit\n" is 5 bytes, so this cuts off exactly the extra step and leaves the largest
    // accepted script.
    text.resize(kMaxSteps * 5);
    EXPECT_EQ(ParseScript(text, "s").size(), kMaxSteps);
}

}  // namespace
}  // namespace Brevik::Script
