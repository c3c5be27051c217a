#include "data/LobbyScreen.h"

#include <utility>

#include "base/Ref.h"

namespace {

LobbyScreen::Hooks& hooks() {
    static LobbyScreen::Hooks filled;
    return filled;
}

}  // namespace

void LobbyScreen::setHooks(Hooks filled) {
    hooks() = std::move(filled);
}

LobbyScreen* LobbyScreen::current() {
    return hooks().current ? hooks().current() : nullptr;
}

qx::Node* LobbyScreen::currentNode() {
    LobbyScreen* lobby = current();
    return lobby ? lobby->asNode() : nullptr;
}

qx::Scene* LobbyScreen::scene() {
    return hooks().scene ? hooks().scene() : nullptr;
}

qx::Scene* LobbyScreen::sceneWithDictionary(qx::Dictionary* parameters) {
    return hooks().sceneWithDictionary ? hooks().sceneWithDictionary(parameters) : nullptr;
}

qx::Node* LobbyScreen::createRateUsPrompt() {
    return hooks().createRateUsPrompt ? hooks().createRateUsPrompt() : nullptr;
}

LobbyScreen* LobbyScreen::of(qx::Ref* object) {
    return dynamic_cast<LobbyScreen*>(object);
}
