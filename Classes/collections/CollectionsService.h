#pragma once
// Asks the game server whether the player's collections changed elsewhere ("getcollectionupdate.php");
// the request hub reads the reply. Game thread only.

#include "base/Ref.h"

class CollectionsService : public qx::Ref {
public:
    static CollectionsService* sharedService();
    static void pollServer();

private:
    CollectionsService() = default;
};
