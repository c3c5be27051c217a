#pragma once
// The test game server's replies: one canned, well-formed reply per endpoint the game calls during a
// session, as a player meeting a quiet server would get them (nothing locked, nothing to restore, no
// update, no gift, the logger off, empty machine lists).

#include <string>
#include <vector>

namespace testserver {

struct CannedReply {
    // Under "/mobile/", as the game names it ("getvelloragamelocked.php", "servermachines/...").
    std::string endpoint;
    // The JSON body, written by the JSON library.
    std::string body;
};

const std::vector<CannedReply>& cannedReplies();

}  // namespace testserver
