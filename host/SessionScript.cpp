/*
 * Turns the text of a session script into a list of checked commands, so that a malformed script
 * is refused as a whole before its first command runs. The parser looks each line's verb up in one
 * table for its argument count and in a second for the kind of each argument, then stores both the
 * words and their numeric values. Parsing stops at the first bad line with a message that names
 * it. Header lines begin with '#', so the parser skips them as comments, and a separate lookup
 * reads them from the same text.
 */
#include "SessionScript.h"

#include <cfloat>
#include <climits>
#include <ctime>
#include <map>
#include <sstream>
#include <vector>

#include "NumberText.h"

namespace host {
namespace {

// Verb -> how many arguments it takes (-1: a free text).
const std::map<std::string, int>& verbs() {
    // Built on the first call and kept for the whole run, so an iterator from one call can be
    // compared with end() from another. A new verb that takes numbers needs a row in
    // numericArguments() too: without it the script still parses, but its numbers stay 0.0.
    static const std::map<std::string, int> table = {
        {"wait", 1},
        {"frames", 1},
        {"tap", 2},
        {"drag", 5},
        {"back", 0},
        {"background", 0},
        {"foreground", 0},
        {"snapshot", 1},
        {"expect-scene", 1},
        {"expect-log", -1},
        {"echo", -1},
        {"open-stage", 1},
        {"spin", 1},
        {"clock", 1},
        {"calendar", 1},
        {"snapshot-after-win", 1},
        {"snapshot-at-explosion", 1},
        {"poker-hand", 1},
        {"dismiss", 1},
        {"expect-session", 1},
        {"answer", -1},
        {"follow-guidance", 0},
        {"drag-scroller", 2},
        {"expect-scroller-moved", 0},
        {"tap-banner", 1},
        {"hold-banner", 2},
        {"leave-machine", 0},
        {"tap-collect", 0},
        {"wait-scene", 2},
        {"expect-idle", 1},
        {"expect-popup", 1},
        {"set-coins", 1},
        {"auto-spin", 1},
        {"set-gems", 1},
        {"set-black-diamonds", 1},
        {"store-text", -1},
        {"tap-node", 1},
        {"tap-button", 2},
        {"expect-node", 1},
        {"wait-node", 2},
        {"wait-button", 2},
        {"match-odds", 2},
        {"spin-until", 2},
        {"open-machine", 1},
        {"seed", 1},
        {"spin-until-fires", 2},
        {"download-machine", 2},
        {"download-feature", 2},
        {"bonus", 1},
        {"open-challenge", 1},
        {"tap-gate", 1},
        {"tap-stage", 1},
        {"facebook-login", 0},
        {"hold", 3},
        {"explore", 1},
        {"escape", 0},
    };
    return table;
}

// How a verb's arguments are read, by position; verbs not listed take words only.
enum class Argument { Word, Seconds, Count, Ordinal, Coordinate, ClockStep, Coins, BonusKind, CalendarDate };

const std::map<std::string, std::vector<Argument>>& numericArguments() {
    using A = Argument;
    // Positions match the order of the words on the line. A Word entry holds the place of a name
    // so that the number after it lines up: "wait-node Popup 5" reads "5" as Seconds at index 1.
    static const std::map<std::string, std::vector<Argument>> table = {
        {"wait", {A::Seconds}},
        {"frames", {A::Count}},
        {"tap", {A::Coordinate, A::Coordinate}},
        {"drag", {A::Coordinate, A::Coordinate, A::Coordinate, A::Coordinate, A::Seconds}},
        {"clock", {A::ClockStep}},
        {"calendar", {A::CalendarDate}},
        {"spin", {A::Count}},
        {"poker-hand", {A::Count}},
        {"wait-scene", {A::Word, A::Seconds}},
        {"drag-scroller", {A::Coordinate, A::Seconds}},
        {"hold-banner", {A::Word, A::Seconds}},
        {"expect-idle", {A::Seconds}},
        {"set-coins", {A::Coins}},
        {"set-gems", {A::Count}},
        {"set-black-diamonds", {A::Count}},
        {"auto-spin", {A::Seconds}},
        {"tap-button", {A::Word, A::Ordinal}},
        {"wait-node", {A::Word, A::Seconds}},
        {"wait-button", {A::Word, A::Seconds}},
        {"match-odds", {A::Count, A::Count}},
        {"spin-until", {A::Word, A::Count}},
        {"spin-until-fires", {A::Word, A::Count}},
        {"seed", {A::Ordinal}},
        {"download-machine", {A::Word, A::Seconds}},
        {"download-feature", {A::Word, A::Seconds}},
        {"bonus", {A::BonusKind}},
        {"open-challenge", {A::Ordinal}},
        {"tap-gate", {A::Ordinal}},
        {"tap-stage", {A::Ordinal}},
        {"hold", {A::Coordinate, A::Coordinate, A::Seconds}},
        {"explore", {A::Count}},
    };
    return table;
}

// The value of one argument, or false with what the argument should have been.
bool readArgument(Argument kind, const std::string& text, double& value, std::string& wanted) {
    long long whole = 0;
    switch (kind) {
        case Argument::Word:
            // Accepts any text and leaves value as it was, so a word's slot in numbers keeps its
            // 0.0.
            return true;
        case Argument::Seconds:
            // Cast to a whole number because to_string of a double would put six decimals into the
            // message.
            wanted = "seconds from 0 to " + std::to_string(static_cast<long long>(kMaxFrameSeconds));
            return readRealNumber(text, 0.0, kMaxFrameSeconds, value);
        case Argument::Count:
            // The INT_MAX ceiling lets the value, stored as a double, be turned back into an int
            // without loss.
            wanted = "a whole number from 0 to " + std::to_string(INT_MAX);
            if (!readWholeNumber(text, 0, INT_MAX, whole)) return false;
            value = static_cast<double>(whole);
            return true;
        case Argument::Ordinal:
            wanted = "a whole number from 1 to " + std::to_string(INT_MAX);
            if (!readWholeNumber(text, 1, INT_MAX, whole)) return false;
            value = static_cast<double>(whole);
            return true;
        case Argument::Coordinate:
            // Points are floats.
            wanted = "a finite number of points";
            // Within these bounds a later narrowing to float cannot go out of range.
            return readRealNumber(text, -FLT_MAX, FLT_MAX, value);
        case Argument::ClockStep:
            // Any finite step: the calendar ignores a step back and stops at its end.
            wanted = "a finite number of seconds";
            return readRealNumber(text, -DBL_MAX, DBL_MAX, value);
        case Argument::Coins:
            // Whole coins a double holds exactly, as the wallet does.
            wanted = "a whole number of coins from 0 to 9007199254740992";
            // The limit is 2^53. One coin more has no double of its own and would silently become
            // a different amount.
            if (!readWholeNumber(text, 0, 9007199254740992LL, whole)) return false;
            value = static_cast<double>(whole);
            return true;
        case Argument::CalendarDate:
            wanted = "a date YYYY-MM-DD from 1970-01-02";
            return readCalendarDate(text, value);
        case Argument::BonusKind:
            // The kinds a chest screen hands on to a machine's stage.
            wanted = "a bonus kind from 0 to " + std::to_string(kMaxBonusKind);
            if (!readWholeNumber(text, 0, kMaxBonusKind, whole)) return false;
            value = static_cast<double>(whole);
            return true;
    }
    return false;
}

// Strips '\r' as well, so a script saved with Windows line ends gives the same words. Text of
// blanks only gives an empty string.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

// Noon, so that a session's minutes on that day never cross into the next. 1970-01-01 is refused: its noon may
// lie before 1970 in a zone east of Greenwich.
bool readCalendarDate(const std::string& text, double& value) {
    // The length is tested first, so the fixed positions and the substr calls below stay inside
    // the text. Month and day need their leading zero: "2024-3-5" is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    long long year = 0;
    long long month = 0;
    long long day = 0;
    if (!readWholeNumber(text.substr(0, 4), 1970, 9999, year) || !readWholeNumber(text.substr(5, 2), 1, 12, month) ||
        !readWholeNumber(text.substr(8, 2), 1, 31, day)) {
        return false;
    }
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 2024-03-05 becomes 124, 2 and 5.
    local.tm_year = static_cast<int>(year - 1900);
    local.tm_mon = static_cast<int>(month - 1);
    local.tm_mday = static_cast<int>(day);
    local.tm_hour = 12;
    // Lets mktime work out whether summer time holds on that date; a fixed 0 would move noon by an
    // hour in summer.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // mktime rolls an impossible day over into the next month instead of failing. 2023-02-30 comes
    // back as March 2, so the changed day or month gives it away.
    if (when == static_cast<std::time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1) return false;
    if (year == 1970 && month == 1 && day == 1) return false;
    value = static_cast<double>(when);
    return true;
}

// Appends to commands without clearing it. On failure the commands from lines before the bad one
// stay in it, so the result counts only when this returns true; error is written only on failure.
bool parseSessionScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++lineNo;
        std::string line = trim(raw);
        // Only a '#' that opens the line makes a comment; later on the line it is part of an
        // argument.
        if (line.empty() || line[0] == '#') continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        size_t sp = line.find_first_of(" \t");
        cmd.verb = line.substr(0, sp);
        // Keeps the inner spacing of a free text, which the split into args loses.
        cmd.rest = sp == std::string::npos ? "" : trim(line.substr(sp));
        auto it = verbs().find(cmd.verb);
        if (it == verbs().end()) {
            error = "line " + std::to_string(lineNo) + ": unknown command '" + cmd.verb + "'";
            return false;
        }
        std::istringstream words(cmd.rest);
        for (std::string w; words >> w;) cmd.args.push_back(w);
        if (it->second >= 0 && static_cast<int>(cmd.args.size()) != it->second) {
            error = "line " + std::to_string(lineNo) + ": '" + cmd.verb + "' takes " + std::to_string(it->second) +
                    " argument(s)";
            return false;
        }
        if (it->second < 0 && cmd.rest.empty()) {
            error = "line " + std::to_string(lineNo) + ": '" + cmd.verb + "' needs a text";
            return false;
        }
        // One slot for each word, so numbers[i] always belongs to args[i], also for verbs without
        // numeric arguments.
        cmd.numbers.assign(cmd.args.size(), 0.0);
        auto kinds = numericArguments().find(cmd.verb);
        for (size_t i = 0; kinds != numericArguments().end() && i < kinds->second.size() && i < cmd.args.size(); ++i) {
            std::string wanted;
            if (!readArgument(kinds->second[i], cmd.args[i], cmd.numbers[i], wanted)) {
                error = "line " + std::to_string(lineNo) + ": '" + cmd.verb + "' takes " + wanted + ", not '" +
                        cmd.args[i] + "'";
                return false;
            }
        }
        commands.push_back(std::move(cmd));
    }
    return true;
}

// The first matching line wins. A header with nothing after its name still returns true, with an
// empty value; when none matches, value is left untouched.
bool findSessionHeader(const std::string& text, const std::string& name, std::string& value) {
    const std::string start = "#! " + name;
    std::istringstream in(text);
    // At the start of the line, as scripts/with_test_server.sh reads its own.
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, start.size(), start) != 0) continue;
        // The name must end here, so that a longer name is not taken for this one: looking for
        // "port" passes over "#! portable x" but reads "80" from "#! port 80".
        if (line.size() > start.size() && line[start.size()] != ' ' && line[start.size()] != '\t' &&
            line[start.size()] != '\r') {
            continue;
        }
        value = trim(line.substr(start.size()));
        return true;
    }
    return false;
}

}  // namespace host
