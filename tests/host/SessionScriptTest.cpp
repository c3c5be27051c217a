// The session language: each command with its arguments, and the lines it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionScript.h"

namespace {

// Checks how session text becomes commands and how header lines are looked up. parseSessionScript
// turns each command line into a verb, its arguments as text and its line number, or fails with a
// message. findSessionHeader works on the raw text by itself, with no parse beforehand.
TEST(SessionScriptTest, TheIdleAndOutOfCoinsCommandsTakeTheirArguments) {
    std::vector<host::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(
        host::parseSessionScript("# the coins run out\nset-coins 50\nauto-spin 300\n"
                                 "expect-popup NoMoneyLayer\nexpect-idle 5.0\n",
                                 commands, error))
        << error;
    // Five lines give four commands, because the comment yields none.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].verb, "set-coins");
    EXPECT_EQ(commands[0].args, std::vector<std::string>({"50"}));
    EXPECT_EQ(commands[2].args, std::vector<std::string>({"NoMoneyLayer"}));
    EXPECT_EQ(commands[3].line, 5);

    // Messages are compared whole here, so any change of wording in the parser must be repeated in
    // these rows.
    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"expect-idle", "line 1: 'expect-idle' takes 1 argument(s)"},
        {"auto-spin 10 20", "line 1: 'auto-spin' takes 1 argument(s)"},
        {"spin-forever", "line 1: unknown command 'spin-forever'"},
        {"store-text", "line 1: 'store-text' needs a text"},
        {"tap-button RateUsLayer", "line 1: 'tap-button' takes 2 argument(s)"},
        {"spin-until FlyingSack", "line 1: 'spin-until' takes 2 argument(s)"},
        {"spin-until-fires ExpandingWildsSideExperience", "line 1: 'spin-until-fires' takes 2 argument(s)"},
        {"spin-until-fires ExpandingWildsSideExperience 0.5",
         "line 1: 'spin-until-fires' takes a whole number from 0 to 2147483647, not '0.5'"},
        {"download-machine street_racer", "line 1: 'download-machine' takes 2 argument(s)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        // The vector still holds the commands of the good script above, so it is emptied before
        // each refused text.
        commands.clear();
        EXPECT_FALSE(host::parseSessionScript(c.text, commands, error));
        EXPECT_EQ(error, c.error);
    }
}

// The mark must open the line and the name must match as a whole word: 'storefront' is not
// 'store'. Blanks around the value and a carriage return are dropped but inner ones stay, so '  a
// b.store \r' gives 'a b.store'.
TEST(SessionScriptTest, AHeaderLineIsFoundAtTheStartOfItsLineOnly) {
    const struct {
        const char* text;
        bool found;
        const char* value;
    } cases[] = {
        {"# returning\n#! store side.store\nwait 1\n", true, "side.store"},
        {"#! test-server --offers\n#! store  a b.store \r\n", true, "a b.store"},
        {"#! store\n", true, ""},
        {"#! storefront x\n", false, ""},
        {"  #! store x\n", false, ""},
        {"# #! store x\nwait 1\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A marker that shows whether the call wrote to it: a missing header must leave the
        // caller's value alone, while a header with no value sets it to empty.
        std::string value = "unchanged";
        EXPECT_EQ(host::findSessionHeader(c.text, "store", value), c.found);
        EXPECT_EQ(value, c.found ? c.value : "unchanged");
    }
}

}  // namespace
