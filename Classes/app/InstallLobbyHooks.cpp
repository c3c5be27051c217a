/*
 * Answers lobby requests by forwarding them to StageSelectLayer and RateUsLayer, through one
 * stateless object whose address installLobbyHooks registers.
 */
#include "app/InstallLobbyHooks.h"

#include "data/LobbyScreen.h"
#include "lobby/RateUsLayer.h"
#include "lobby/StageSelectLayer.h"

namespace {

class LobbyHooks : public LobbyScreenHooks {
public:
    LobbyScreen* current() override { return StageSelectLayer::Instance(); }
    qx::Scene* scene() override { return StageSelectLayer::scene(); }
    qx::Scene* sceneWithDictionary(qx::Dictionary* parameters) override {
        return StageSelectLayer::sceneWithDictionary(parameters);
    }
    qx::Node* createRateUsPrompt() override { return RateUsLayer::create(); }
};

}  // namespace

void installLobbyHooks() {
    // Static, because install receives a pointer that must stay valid after this function returns.
    static LobbyHooks hooks;
    LobbyScreenHooks::install(&hooks);
}
