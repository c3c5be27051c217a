#include "data/LobbyScreen.h"

#include "base/Ref.h"

namespace {

LobbyScreenHooks* s_installed = nullptr;

}  // namespace

LobbyScreenHooks& LobbyScreenHooks::get() {
    static NullLobbyScreenHooks none;
    return s_installed ? *s_installed : none;
}

void LobbyScreenHooks::install(LobbyScreenHooks* hooks) {
    s_installed = hooks;
}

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

LobbyScreen* LobbyScreen::of(qx::Ref* object) {
    return dynamic_cast<LobbyScreen*>(object);
}
