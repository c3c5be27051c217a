#pragma once
// The first scene: a splash with the game's logo and a pulsing "Loading..." label while the launch's
// requests go out, then the lobby.
//
// On the way it may offer the social-network login splash: to an online returning player who never
// connected, when the login service says so (it has 10 s to answer; a later answer is ignored). The move
// to the lobby waits delayBeforeLobby: 1.0 s by default, 5.0 s on the very first run while online, and
// none after any choice on the login splash. The lobby is entered once per process
// (didLaunchFirstExperience) with the hand-over dictionary of StageSelectLayer::sceneWithDictionary.
//
// Every wait is an action of this layer, so it runs on the engine's clock and stops with the layer.
// Rendering thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class LabelBMFont;
class Scene;
class Sprite;
}  // namespace qx

class LoadingLayer : public qx::Layer {
public:
    static constexpr int kLayerTag = 2134987;
    static constexpr int kLogoTag = 20230920;
    static constexpr float kDefaultDelayBeforeLobby = 1.f;
    static constexpr float kFirstRunOnlineDelayBeforeLobby = 5.f;
    static constexpr float kLoginServiceTimeout = 10.f;
    static constexpr float kLobbyFadeDuration = 0.25f;

    // Set when the move to the lobby begins; never cleared.
    static bool didLaunchFirstExperience;
    // The player connected to the social network for the first time on the login splash.
    static bool f_shouldGrantFacebookLoginGift;

    // A scene holding a new loading layer (tag kLayerTag).
    static qx::Scene* scene();
    static LoadingLayer* create();
    // The splash's pictures and its label's font pages. The launch has the texture workers decode them
    // (decodeSplashAhead) while it loads the player's data, so building the splash waits for decodes under
    // way instead of making them on the game thread.
    static std::vector<std::string> splashPictures();
    static std::string splashFont();
    static void decodeSplashAhead();
    bool init() override;
    ~LoadingLayer() override;

    void startLoadingAnimation();
    void startFacebookLoginProcess();
    // The login service's answer (a dictionary, or nullptr when it failed) or the time-out (nullptr).
    void facebookLoginProcessEnd(qx::Ref* answer);
    void onFacebookConnect();
    void didNotLoginToFacebook();
    void didLoginToFacebook();
    void displayFacebookLoginLayer(bool pastConnection);
    void manageNextScene();
    void goToSelectThemeScreenWithFirstExperienceFlag();

    float getDelayBeforeLobby() const { return delayBeforeLobby; }
    bool isLoginProcessEnded() const { return loginProcessEnded; }
    qx::LabelBMFont* getLoadingLabel() const { return loadingLabel; }
    qx::Sprite* getBackground() const { return background; }

protected:
    LoadingLayer() = default;

private:
    void buildSplash();
    void stopObservingLogin();

    bool loginProcessEnded = false;
    bool connectPressed = false;
    int64_t facebookLoginPrize = 0;
    qx::Sprite* background = nullptr;
    float delayBeforeLobby = kDefaultDelayBeforeLobby;
    qx::LabelBMFont* loadingLabel = nullptr;
    // The login splash's pictures, from the answer that shows it.
    qx::PicturesAhead loginSplashAhead;
};
