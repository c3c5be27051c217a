// The numbers of the host's session scripts and command line: read whole and strictly, a bad one an error that
// names its line (or option) and makes the host exit with 2.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostOptions.h"
#include "SessionScript.h"
#include "support/ScopedTimeZone.h"

namespace {

// Runs the host's two number readers, the script parser and the command-line parser, over tables
// of good and bad text. Bad rows must make the parser return false with a message quoting the
// offending text, and good rows must yield exact values. Script cases go straight to
// parseSessionScript, with the zone set first where dates are read. Option cases go through
// runOptions, which builds an argv, captures standard error and returns everything in an
// OptionsRun for the tests to judge.
TEST(ScriptNumbersTest, BadNumbersAreErrorsOfTheirLine) {
    struct Case {
        const char* line;
        // Needs to be only a part of the message, so rows that repeat a command can give just the
        // quoted text.
        const char* error;
    };
    // Several rows sit just past a limit: 2147483648 is one more than the largest whole number
    // accepted, and 1970-01-01 is the day before the first date accepted. The real-number limits
    // differ by command: 'tap' refuses 1e39, which is beyond a float's range of about 3.4e38,
    // while 'clock' refuses only what overflows a double, such as 1e309.
    const Case cases[] = {
        {"wait abc", "line 3: 'wait' takes seconds from 0 to 35791394, not 'abc'"},
        {"wait 1.5s", "not '1.5s'"},
        {"wait -1", "not '-1'"},
        {"wait 40000000", "not '40000000'"},
        {"wait nan", "not 'nan'"},
        {"wait 0x10", "not '0x10'"},
        {"frames 99999999999", "line 3: 'frames' takes a whole number from 0 to 2147483647, not '99999999999'"},
        {"frames 2147483648", "not '2147483648'"},
        {"frames 1e3", "not '1e3'"},
        {"frames 2.5", "not '2.5'"},
        {"frames +5", "not '+5'"},
        {"frames -1", "not '-1'"},
        {"spin two", "'spin' takes a whole number"},
        {"tap 100 y", "line 3: 'tap' takes a finite number of points, not 'y'"},
        {"tap 1e39 5", "not '1e39'"},
        {"drag 0 0 10 10 forever", "'drag' takes seconds"},
        {"clock 1e308x", "line 3: 'clock' takes a finite number of seconds, not '1e308x'"},
        {"clock inf", "not 'inf'"},
        {"clock -inf", "not '-inf'"},
        {"clock NaN", "not 'NaN'"},
        {"clock 1e309", "not '1e309'"},
        {"calendar 2014-13-01", "line 3: 'calendar' takes a date YYYY-MM-DD from 1970-01-02, not '2014-13-01'"},
        {"calendar 2014-02-30", "not '2014-02-30'"},
        {"calendar 2014-12-5", "not '2014-12-5'"},
        {"calendar 25-12-2014", "not '25-12-2014'"},
        {"calendar 1970-01-01", "not '1970-01-01'"},
        {"calendar 2014-12-25T10", "not '2014-12-25T10'"},
        {"calendar +014-12-25", "not '+014-12-25'"},
        {"calendar", "'calendar' takes 1 argument(s)"},
        {"wait-scene BaseStage soon", "'wait-scene' takes seconds"},
        {"drag-scroller left 0.5", "'drag-scroller' takes a finite number of points"},
        {"hold-banner retro long", "line 3: 'hold-banner' takes seconds from 0 to 35791394, not 'long'"},
        {"tap-button RateUsLayer 0", "line 3: 'tap-button' takes a whole number from 1 to 2147483647, not '0'"},
        {"tap-button RateUsLayer first", "not 'first'"},
        {"spin-until MysteryBoxLayer many", "'spin-until' takes a whole number"},
        {"wait-node SpecialGiftLayer -1", "'wait-node' takes seconds"},
        {"wait-button 8911 soon", "'wait-button' takes seconds"},
        {"match-odds 8 -4", "line 3: 'match-odds' takes a whole number from 0 to 2147483647, not '-4'"},
        {"match-odds jackpot 400", "not 'jackpot'"},
        {"seed 0", "line 3: 'seed' takes a whole number from 1 to 2147483647, not '0'"},
        {"set-gems -5", "line 3: 'set-gems' takes a whole number from 0 to 2147483647, not '-5'"},
        {"set-black-diamonds lots", "line 3: 'set-black-diamonds' takes a whole number from 0 to 2147483647"},
        // No chest screen hands on a kind past 28, nor a named one.
        {"bonus 29", "line 3: 'bonus' takes a bonus kind from 0 to 28, not '29'"},
        {"bonus -1", "not '-1'"},
        {"bonus wheel", "not 'wheel'"},
        {"bonus", "'bonus' takes 1 argument(s)"},
    };
    for (const Case& c : cases) {
        // Prints the row's text with a failure, since all rows share the same assertions.
        SCOPED_TRACE(c.line);
        std::vector<host::ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(host::parseSessionScript(std::string("# first\nwait 0.5\n") + c.line + "\n", commands, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ScriptNumbersTest, GoodNumbersAreReadWithTheScript) {
    struct Case {
        const char* line;
        // One entry for each argument, in order. A word holds its place with 0, so 'wait-scene
        // BaseStage 5.0' gives {0, 5} and the seconds stay at index 1.
        std::vector<double> numbers;
    };
    // These rows hold the accepted ends of the ranges, such as 2147483647 frames and bonus kinds 0
    // and 28. Exponents are a matter of the argument's kind: 'tap' reads 1e3 as 1000, while
    // 'frames' refuses the same text. The lines have no closing newline, so the last line of a
    // script must be read without one.
    const Case cases[] = {
        {"wait 0.25", {0.25}},
        {"wait .5", {0.5}},
        {"wait 35791394", {35791394.0}},
        {"frames 2147483647", {2147483647.0}},
        {"spin 0", {0.0}},
        {"tap -12.5 1e3", {-12.5, 1000.0}},
        {"drag 1 2 3 4 0.5", {1.0, 2.0, 3.0, 4.0, 0.5}},
        // Huge or backward steps are the calendar's business; they read.
        {"clock 1e308", {1e308}},
        {"clock -60", {-60.0}},
        {"wait-scene BaseStage 5.0", {0.0, 5.0}},
        {"drag-scroller -400 0.5", {-400.0, 0.5}},
        {"hold-banner retro 1", {0.0, 1.0}},
        {"snapshot 01-lobby", {0.0}},
        {"tap-button RateUsLayer 2", {0.0, 2.0}},
        {"spin-until FlyingSack 300", {0.0, 300.0}},
        {"wait-node SpecialGiftLayer 2.5", {0.0, 2.5}},
        {"seed 8", {8.0}},
        {"set-gems 5000", {5000.0}},
        {"set-black-diamonds 5000000", {5000000.0}},
        {"bonus 0", {0.0}},
        {"bonus 28", {28.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<host::ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(host::parseSessionScript(c.line, commands, error)) << error;
        // Stops the test here if the count is wrong, because commands[0] is read next.
        ASSERT_EQ(commands.size(), 1u);
        // Compares the length as well as the values, so an extra or missing entry fails even when
        // the rest match.
        EXPECT_EQ(commands[0].numbers, c.numbers);
    }
}

// A calendar date reads as noon of that day in the device's zone, leap days included.
TEST(ScriptNumbersTest, CalendarDatesReadAsLocalNoon) {
    // The zones are POSIX strings, whose sign is the hours to add to local time to reach UTC, so
    // XST-1 lies east and XST+5 west. Noon UTC on 2014-12-25 is 1419508800; noon under XST-1 comes
    // 3600 seconds earlier, at 1419505200. Under XST+5, noon on the 24th is 17:00 UTC, 1419440400.
    // The earliest date accepted gives 86400 + 43200 = 129600.
    const struct {
        const char* zone;
        const char* line;
        double when;
    } cases[] = {
        {"UTC", "calendar 2014-12-25", 1419508800.0},
        {"XST-1", "calendar 2014-12-25", 1419505200.0},  // an hour east of Greenwich
        {"XST+5", "calendar 2014-12-24", 1419440400.0},
        {"UTC", "calendar 2016-02-29", 1456747200.0},
        {"UTC", "calendar 1970-01-02", 129600.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.line);
        // Must come before the parse and live through it, because the date's text names no zone
        // and the result depends on the one in force.
        qxtest::ScopedTimeZone zone(c.zone);
        std::vector<host::ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(host::parseSessionScript(c.line, commands, error)) << error;
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].numbers, std::vector<double>{c.when});
    }
}

// parseHostOptions on these arguments, with what it printed to standard error.
struct OptionsRun {
    bool carryOn;
    // Filled through parseHostOptions' last parameter and given no starting value here. The tests
    // look at it only for runs they expect to be refused.
    int exitCode;
    std::string printed;
    host::HostOptions options;
};

// Takes the arguments by value because argv needs writable characters, which the caller's literals
// can't give.
OptionsRun runOptions(std::vector<std::string> args) {
    // The program's name takes argv[0], as in a real main. It has to go in before any pointer is
    // taken, since inserting moves the strings and would leave earlier pointers dangling.
    args.insert(args.begin(), "quorvex_host");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    OptionsRun run;
    // GoogleTest allows one capture of standard error at a time, so each must be ended by
    // GetCapturedStderr before the next run starts. The text is kept from the console meanwhile,
    // which is why the assertions print it themselves.
    testing::internal::CaptureStderr();
    run.carryOn = host::parseHostOptions(static_cast<int>(argv.size()), argv.data(), run.options, run.exitCode);
    run.printed = testing::internal::GetCapturedStderr();
    return run;
}

TEST(OptionNumbersTest, BadNumbersStopTheHostWithExitCode2) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The last row ends with an option that lacks its value; '--quiet' before it takes none, so
    // '--seed' is read as an option of its own.
    const Case cases[] = {
        {{"--seed", "abc"}, "--seed takes a whole number from 0 to 4294967295, not 'abc'"},
        {{"--seed", "-1"}, "not '-1'"},
        {{"--seed", "4294967296"}, "not '4294967296'"},
        {{"--frames", "99999999999"}, "--frames takes a whole number from 0 to 2147483647, not '99999999999'"},
        {{"--frames", "10x"}, "not '10x'"},
        // Frame 0 would end the run before the game launched: nothing to relaunch from.
        {{"--kill-at-frame", "0"}, "--kill-at-frame takes a whole number from 1 to 2147483647, not '0'"},
        {{"--seconds", "five"}, "--seconds takes seconds from 0 to 35791394, not 'five'"},
        {{"--seconds", "inf"}, "not 'inf'"},
        {{"--size", "800x600px"}, "--size takes WxH"},
        {{"--size", "0x600"}, "not '0x600'"},
        {{"--size", "99999999999x600"}, "not '99999999999x600'"},
        {{"--connected", "yes"}, "--connected takes 0 or 1, not 'yes'"},
        {{"--quiet", "--seed"}, "--seed needs a value"},
    };
    for (const Case& c : cases) {
        // Each row needs at least two arguments, as both are indexed here.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const OptionsRun run = runOptions(c.args);
        EXPECT_FALSE(run.carryOn);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.printed.find(c.message), std::string::npos) << run.printed;
    }
}

// Passes many options in one run, so each must consume exactly its own value for the next to be
// recognised. The seed is the largest accepted, one below the 4294967296 refused above.
TEST(OptionNumbersTest, GoodNumbersAreTaken) {
    const OptionsRun run =
        runOptions({"--seed", "4294967295", "--frames", "120", "--seconds", "2.5", "--size", "800x600", "--connected",
                    "1", "--kill-at-frame", "900", "--data-dir", "/tmp/qx-options-test"});
    // The fields below mean something only if the arguments were accepted, so a refusal ends the
    // test and shows its message.
    ASSERT_TRUE(run.carryOn) << run.printed;
    EXPECT_EQ(run.options.seed, 4294967295u);
    EXPECT_EQ(run.options.frames, 120);
    EXPECT_EQ(run.options.seconds, 2.5);
    EXPECT_EQ(run.options.width, 800);
    EXPECT_EQ(run.options.height, 600);
    EXPECT_TRUE(run.options.connected);
    EXPECT_EQ(run.options.killAtFrame, 900);
    // Zero is the lower end of the seed's range and must not be refused, unlike the script's
    // 'seed', which starts at 1.
    EXPECT_EQ(runOptions({"--seed", "0", "--data-dir", "/tmp/qx-options-test"}).options.seed, 0u);
}

// scripts/run.sh names the default session first and hands the player's arguments on after it.
TEST(OptionNumbersTest, ALaterScriptWinsOverTheDefaultOne) {
    // The two '--script' options stand apart with another between them, so repeating an option is
    // neither an error nor dependent on the two being adjacent.
    const OptionsRun run = runOptions({"--script", "data/sessions/default.session", "--data-dir",
                                       "/tmp/qx-options-test", "--script", "data/sessions/lobby-popups.session"});
    ASSERT_TRUE(run.carryOn) << run.printed;
    EXPECT_EQ(run.options.scriptFile, "data/sessions/lobby-popups.session");
}

}  // namespace
