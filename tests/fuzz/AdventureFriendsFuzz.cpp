// The adventure map's friends: the friends reply of "facebook/getfacebookfriendstopchallenges.php" (twice, so
// the second meets the friends and pictures of the first, then a chapter built again over them), the server's
// fake-friend settings as the store keeps them, and the NPC positions the store keeps, each read by one main
// map kept on the scene for the whole run and put back to its NPC defaults before every input.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "adventure/AdventureMapLayer.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"

namespace {

// The main map with its NPC settings' defaults in reach.
class FuzzedMap : public AdventureMapLayer {
public:
    static FuzzedMap* make() {
        auto* map = new (std::nothrow) FuzzedMap();
        if (map && map->init()) return map;  // kept: the caller holds this reference
        delete map;
        return nullptr;
    }
    void resetNpcs() {
        b_NpcFriendsEnabled = true;
        b_UseServerNpcPositions = false;
        for (int& position : n_ServerNpcPositions) position = 1;
        handleNpc();
    }

private:
    FuzzedMap() : AdventureMapLayer(kStage) {}
};

FuzzedMap* map() {
    static FuzzedMap* kept = [] {
        qxfuzz::FuzzEnvironment& environment = qxfuzz::FuzzEnvironment::get();
        FuzzedMap* made = FuzzedMap::make();
        if (!made) return made;
        environment.scene()->addChild(made);
        environment.markSceneBaseline();
        environment.onReset([made] { made->resetNpcs(); });
        return made;
    }();
    return kept;
}

void storeBody(const char* key, HttpResponse* reply) {
    qx::KeyValueStore::getInstance()->setStringForKey(key, reply->getBody());
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"AdventureMapLayer::responsePollFriendDataFromServer", AdventureMapLayer::kFriendsReplyTag,
         [](HttpResponse* reply) {
             if (!map()) return;
             map()->responsePollFriendDataFromServer(reply);
             map()->responsePollFriendDataFromServer(reply);
             map()->refreshFBFriendsForChapter(0);
         }},
        {"AdventureMapLayer::pollFakeFriendsDataFromUserPrefs", AdventureMapLayer::kFakeFriendsParamsKey,
         [](HttpResponse* reply) {
             if (!map()) return;
             storeBody(AdventureMapLayer::kFakeFriendsParamsKey, reply);
             map()->pollFakeFriendsDataFromUserPrefs();
             map()->handleNpc();
         }},
        {"AdventureMapLayer::calcNpcFriendsPosition", AdventureMapLayer::kNpcPositionListKey,
         [](HttpResponse* reply) {
             if (!map()) return;
             storeBody(AdventureMapLayer::kNpcPositionListKey, reply);
             map()->handleNpc();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
