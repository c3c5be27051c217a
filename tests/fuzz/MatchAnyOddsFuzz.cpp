// The match-any machine's odds reply ("MatchAnyMachine/getmachineodds.php"), twice on one machine, so the
// second meets what the first set. The machine is made afresh for every input.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "machines/grid/MatchAnyMachine.h"
#include "tools/Tools.h"

namespace {

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"MatchAnyMachine::getGameOddsResponse", MatchAnyMachine::kOddsNotification,
         [](HttpResponse* reply) {
             g_sCurrentTheme = "dragon_match";
             MatchAnyMachine* machine = MatchAnyMachine::create();
             if (!machine) return;
             machine->getGameOddsResponse(reply);
             machine->getGameOddsResponse(reply);
             // What the reply set must draw soundly.
             MatchAnyMachine::pickWildCount(machine->getWildOdds());
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
