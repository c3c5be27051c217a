#include "collections/CollectionLobby.h"

#include <new>

CollectionLobby* CollectionLobby::create() {
    auto* lobby = new (std::nothrow) CollectionLobby();
    if (lobby && lobby->init()) {
        lobby->autorelease();
        return lobby;
    }
    delete lobby;
    return nullptr;
}

bool CollectionLobby::init() {
    if (!ModalLayer::init()) return false;
    closeOnAnyTap();
    return true;
}
