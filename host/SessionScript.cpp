#include "SessionScript.h"

#include <map>
#include <sstream>

namespace host {
namespace {

// Verb -> how many arguments it takes (-1: a free text).
const std::map<std::string, int>& verbs() {
    static const std::map<std::string, int> table = {
        {"wait", 1},      {"frames", 1},       {"tap", 2},          {"drag", 5},          {"back", 0},
        {"background", 0}, {"foreground", 0},  {"snapshot", 1},     {"expect-scene", 1},  {"expect-log", -1},
        {"echo", -1},     {"open-stage", 1},   {"spin", 1},         {"clock", 1},
        {"snapshot-after-win", 1}, {"dismiss", 1},  {"expect-session", 1}, {"answer", -1},
        {"follow-guidance", 0}, {"drag-scroller", 2}, {"expect-scroller-moved", 0}, {"tap-banner", 1},
        {"leave-machine", 0},   {"tap-collect", 0},           {"wait-scene", 2},
        {"expect-idle", 1},     {"expect-popup", 1},          {"set-coins", 1},         {"auto-spin", 1},
    };
    return table;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

bool parseSessionScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        size_t sp = line.find_first_of(" \t");
        cmd.verb = line.substr(0, sp);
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
        commands.push_back(std::move(cmd));
    }
    return true;
}

}  // namespace host
