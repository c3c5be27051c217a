/*
 * Turns lines of text into typed writes to a key-value store. load reads the whole file and hands
 * it to apply, which trims each line, passes over blanks and remarks and gives the rest to
 * writeLine. writeLine checks a value fully before it calls a setter, so a refused line writes
 * nothing, and its reason goes to the log with the line number.
 */
#include "PlayerStoreFile.h"

#include <cfloat>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "NumberText.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"

namespace host {
namespace {

std::string trim(const std::string& s) {
    // The carriage return is in the set so that files with Windows line endings read the same.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The first word of text (up to a blank) and what follows it, trimmed.
std::string takeWord(std::string& text) {
    // Cuts the word off the caller's text. "lives  int 5" gives "lives" and leaves "int 5"; the
    // trim takes care of several blanks in a row. Without a blank the whole text is the word and
    // nothing is left.
    const size_t end = text.find_first_of(" \t");
    std::string word = text.substr(0, end);
    text = end == std::string::npos ? std::string() : trim(text.substr(end));
    return word;
}

// Writes one line's value; false with the reason when the line does not read.
bool writeLine(std::string line, qx::KeyValueStore& store, std::string& reason) {
    // The order matters, as each call shortens line; after both, what remains is the value, which
    // may hold blanks of its own.
    const std::string key = takeWord(line);
    const std::string type = takeWord(line);
    const std::string& value = line;
    if (type.empty()) {
        reason = "\"" + key + "\" has no type";
        return false;
    }
    long long whole = 0;
    double real = 0.0;
    if (type == "text") {
        store.setStringForKey(key, value);
    } else if (type == "bool") {
        if (value != "true" && value != "false") {
            reason = "a bool is true or false, not \"" + value + "\"";
            return false;
        }
        store.setBoolForKey(key, value == "true");
    } else if (type == "int") {
        // The range check comes before the cast, so no value is cut to fit 32 bits: 2147483648 is
        // refused. An empty value is refused too, as it holds no number.
        if (!readWholeNumber(value, INT32_MIN, INT32_MAX, whole)) {
            reason = "an int is a whole number of 32 bits, not \"" + value + "\"";
            return false;
        }
        store.setIntegerForKey(key, static_cast<int32_t>(whole));
    } else if (type == "long") {
        if (!readWholeNumber(value, INT64_MIN, INT64_MAX, whole)) {
            reason = "a long is a whole number of 64 bits, not \"" + value + "\"";
            return false;
        }
        store.setLongForKey(key, static_cast<int64_t>(whole));
    } else if (type == "float") {
        // Limits the double to a float's range before narrowing, so 1e39 is refused here although
        // it is a valid double.
        if (!readRealNumber(value, -FLT_MAX, FLT_MAX, real)) {
            reason = "a float is a finite number, not \"" + value + "\"";
            return false;
        }
        store.setFloatForKey(key, static_cast<float>(real));
    } else if (type == "double") {
        if (!readRealNumber(value, -DBL_MAX, DBL_MAX, real)) {
            reason = "a double is a finite number, not \"" + value + "\"";
            return false;
        }
        store.setDoubleForKey(key, real);
    } else {
        reason = "unknown type \"" + type + "\" (bool, int, long, float, double or text)";
        return false;
    }
    return true;
}

}  // namespace

int PlayerStoreFile::apply(const std::string& text, const std::string& name, qx::KeyValueStore& store) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    int written = 0;
    while (std::getline(in, raw)) {
        // Counts skipped lines as well, so that the logged number matches the file.
        ++lineNo;
        const std::string line = trim(raw);
        // The line is trimmed already, so an indented remark is skipped too; the empty test must
        // come first because the other reads the first character.
        if (line.empty() || line[0] == '#') continue;
        std::string reason;
        if (writeLine(line, store, reason)) {
            ++written;
        } else {
            SmartLogger::log("PlayerStoreFile::apply - %s line %d: %s; the line is skipped", name.c_str(), lineNo,
                             reason.c_str());
        }
    }
    // One flush after the last line rather than one per value.
    store.flush();
    return written;
}

bool PlayerStoreFile::load(const std::string& path, qx::KeyValueStore& store) {
    std::ifstream in(path);
    if (!in) {
        SmartLogger::log("PlayerStoreFile::load - cannot read %s", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The result is only logged: an empty file, or one whose lines were all skipped, still makes
    // load return true.
    const int written = apply(text.str(), path, store);
    SmartLogger::log("PlayerStoreFile::load - %d values of %s in the player's store", written, path.c_str());
    return true;
}

}  // namespace host
