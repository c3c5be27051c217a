#pragma once
// The Christmas home: the screen the "christmas_2014" lobby entry opens. Its play button opens the
// Christmas workshop machine (with the home's bells and a 0.3 s fade); its lobby button goes back to the
// lobby. The workshop returns here when the player leaves it. Rendering thread only.

#include "nodes/Layer.h"

namespace qx {
class MenuItem;
class Scene;
}  // namespace qx

class ChristmasHomeLayer : public qx::Layer {
public:
    static constexpr const char* kFolder = "Others/ChristmasHome/";
    static constexpr const char* kBellsSound = "christmas_home_bells.mp3";
    static constexpr const char* kTheme = "christmas_2014";
    static constexpr float kFadeSeconds = 0.3f;

    static ChristmasHomeLayer* create();
    // A new scene holding a new home.
    static qx::Scene* scene();
    bool init() override;

    // Opens the workshop; a workshop that cannot open leaves the player here.
    void onPlay(qx::Ref* sender = nullptr);
    void onLobby(qx::Ref* sender = nullptr);

    qx::MenuItem* getPlayButton() const { return playButton; }
    qx::MenuItem* getLobbyButton() const { return lobbyButton; }

protected:
    ChristmasHomeLayer() = default;

private:
    qx::MenuItem* playButton = nullptr;
    qx::MenuItem* lobbyButton = nullptr;
    // One scene change per visit: a second press while the fade runs does nothing.
    bool leaving = false;
};
