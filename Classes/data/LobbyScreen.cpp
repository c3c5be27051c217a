/*
 * Apart from of(), which is a plain cast, the entries ask the installed hooks anew on every call,
 * so no lobby pointer is kept here.
 */
#include "data/LobbyScreen.h"

#include "base/Ref.h"

LobbyScreen* LobbyScreen::current() {
    return LobbyScreenHooks::get().current();
}

qx::Node* LobbyScreen::currentNode() {
    LobbyScreen* lobby = current();
    return lobby ? lobby->asNode() : nullptr;
}

qx::Scene* LobbyScreen::scene() {
    return LobbyScreenHooks::get().scene();
}

qx::Scene* LobbyScreen::sceneWithDictionary(qx::Dictionary* parameters) {
    return LobbyScreenHooks::get().sceneWithDictionary(parameters);
}

qx::Node* LobbyScreen::createRateUsPrompt() {
    return LobbyScreenHooks::get().createRateUsPrompt();
}

// A null object also gives nullptr.
LobbyScreen* LobbyScreen::of(qx::Ref* object) {
    return dynamic_cast<LobbyScreen*>(object);
}
