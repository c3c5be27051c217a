#pragma once
// Asks the game server whether the player's collections changed elsewhere ("getcollectionupdate.php");
// fire and forget. Game thread only.

#include "base/Ref.h"

class CollectionsService : public qx::Ref {
public:
    static CollectionsService* sharedService();
    static void pollServer();
    void responseCollectionService(qx::Ref* reply);

private:
    CollectionsService() = default;
};
