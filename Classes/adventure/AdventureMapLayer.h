#pragma once
// The adventure map's layer, as far as the offers and the dragon eggs need it: the screen offers are shown
// over. Opening it asks for the offers of "adventure_map_opened" (unless a rating prompt is pending); when its
// entry transition ends, and whenever a single-pack offer becomes ready while it is up, it enables the offers'
// display and shows what is ready over itself (z 21). The player taps the dragon lair (kDragonLairTag), which
// opens DragonEggsGallery over the map (z 17); while the gallery is up the map's music is silent, and when it
// goes the map runs its pending entry events or else plays its chapter's tune again. Game thread only.

#include <string>

#include "nodes/Layer.h"

namespace qx {
class MenuItem;
class Scene;
}  // namespace qx

class AdventureModeChallenge;

class AdventureMapLayer : public qx::Layer {
public:
    static constexpr int kPromotionZOrder = 21;
    static constexpr int kGalleryZOrder = 17;
    static constexpr int kDragonLairTag = 231395;
    static constexpr const char* kStage = "adventure_world";

    static AdventureMapLayer* create();
    // The map of a tag ("adventure_world", "adventure_halloween", "adventure_space") alone in a new scene; the
    // tag becomes the challenge manager's current map.
    static qx::Scene* sceneWithTag(const std::string& mapTag);
    bool init() override;
    // The back key: home to the lobby (once).
    void keyBackClicked() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    ~AdventureMapLayer() override;

    // Enables the offers' display and shows what is ready over the map.
    void showReadyPromotions(qx::Ref* object = nullptr);

    // The dragon lair: the gallery of the dragon eggs over the map.
    void onDragonLairPressed(qx::Ref* sender = nullptr);
    void onEnteredDragonEggsGallery(qx::Ref* object = nullptr);
    void onExitedDragonEggsGallery(qx::Ref* object = nullptr);
    // The entry events (unlocks, completions) still to show; the gallery the egg's flight opened holds them.
    void setHasPendingEnterEvents(bool pending) { _pendingEnterEvents = pending; }
    bool hasPendingEnterEvents() const { return _pendingEnterEvents; }
    void handleSpecialEventsOnEnter();
    // "adventure_map_background_sound_for_chapter_%d.mp3" of the map, looped; nothing for a chapter below 0.
    void playBackgroundTuneForChapter(int chapter);
    bool isMusicEnabled() const { return _musicEnabled; }
    int getCurrentChapter() const { return _currentChapter; }
    const std::string& getMapTag() const { return _mapTag; }
    qx::MenuItem* getDragonLairButton() const { return _dragonLair; }

    // The map on show, or nullptr.
    static AdventureMapLayer* instance();
    // A challenge skipped on the map: its celebration (kSkippedExperienceSeconds), then the challenge
    // manager's endChallengeSkippedExperience. The skip itself is already paid and saved.
    static constexpr float kSkippedExperienceSeconds = 3.5f;
    void showChallengeSkippedExperience(AdventureModeChallenge* challenge, int reward);
    // The map shows the progress again: its pending entry events.
    void restart();

    // The challenge window (the progress popup) over the map. Its PLAY registers it (retained) while the
    // machine opens or downloads; it goes, and the map's touches come back, when it closes with X.
    void enableTouch() { _mapTouchEnabled = true; }
    void disableTouch() { _mapTouchEnabled = false; }
    bool isMapTouchEnabled() const { return _mapTouchEnabled; }
    void registerPopUpWindow(qx::Node* window);
    qx::Node* getPopUpWindow() const { return _popUpWindow; }
    void onChallengeWindowClosedWithX();
    // The window's PLAY: the challenge manager opens the challenge the window shows, when its machine is on
    // the device (its download from the map comes with the map's download display).
    void onChallengeWindowClosedWithPlayButton();
    // The window's SKIP short of gems (the map's store opens with the map's menus).
    void onSkipChallengeWithNoGemsAttempt();

protected:
    AdventureMapLayer() = default;
    // The map's scene: the layer of a tag, made current in the challenge manager; nothing when it fails.
    static qx::Scene* sceneWithLayer(AdventureMapLayer* layer, const std::string& mapTag);

private:
    std::string _mapTag = kStage;
    qx::MenuItem* _dragonLair = nullptr;
    int _currentChapter = 0;
    bool _musicEnabled = true;
    bool _pendingEnterEvents = false;
    bool _mapTouchEnabled = true;
    bool _leaving = false;
    qx::Node* _popUpWindow = nullptr;
};
