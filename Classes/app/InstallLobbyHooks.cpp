#include "app/InstallLobbyHooks.h"

#include <utility>

#include "data/LobbyScreen.h"
#include "lobby/RateUsLayer.h"
#include "lobby/StageSelectLayer.h"

void installLobbyHooks() {
    LobbyScreen::Hooks hooks;
    hooks.current = []() -> LobbyScreen* { return StageSelectLayer::Instance(); };
    hooks.scene = [] { return StageSelectLayer::scene(); };
    hooks.sceneWithDictionary = [](qx::Dictionary* parameters) {
        return StageSelectLayer::sceneWithDictionary(parameters);
    };
    hooks.createRateUsPrompt = []() -> qx::Node* { return RateUsLayer::create(); };
    LobbyScreen::setHooks(std::move(hooks));
}
