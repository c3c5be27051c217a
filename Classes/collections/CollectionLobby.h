#pragma once
// The collection lobby: the screen the lobby's collection-zone button opens over the lobby, from which the
// player reaches the item collections and the super-card book. A counted popup; its own screens come with
// the collections, until then a tap anywhere closes it.

#include "app/ModalLayer.h"

class CollectionLobby : public ModalLayer {
public:
    static CollectionLobby* create();
    bool init() override;

protected:
    CollectionLobby() = default;
};
