#pragma once
// The lobby: the screen the loading scene hands the player to, from which machines are opened.
//
// This is the lobby's first form: a background, the player's balance and level and the values the
// loading scene handed over; the machine scroller, tabs, collect bonus and the stores come with the
// lobby's own work. Operations other screens already call exist with their final names and log what
// they were asked.
//
// Building the lobby resets the count of open popups (popups of the screens before it are gone) and
// marks the lobby as the page on screen. Instance() answers the lobby while it exists.

#include <cstdint>
#include <string>

#include "nodes/Layer.h"

namespace qx {
class Dictionary;
class LabelBMFont;
class Scene;
class Sprite;
}  // namespace qx

class StageSelectLayer : public qx::Layer {
public:
    static constexpr const char* kFirstExperienceKey = "is_with_first_experience";
    static constexpr const char* kFacebookGiftKey = "should_grant_facebook_gift";
    static constexpr const char* kPrizeKey = "prize";

    // The lobby scene from the hand-over dictionary (each entry optional: a missing or wrongly typed one
    // reads as false / 0).
    static qx::Scene* sceneWithDictionary(qx::Dictionary* dictionary);
    static StageSelectLayer* create(qx::Dictionary* dictionary);
    bool initWithDictionary(qx::Dictionary* dictionary);
    ~StageSelectLayer() override;

    // The lobby while it exists, else nullptr.
    static StageSelectLayer* Instance();

    bool isWithFirstExperience() const { return _withFirstExperience; }
    bool shouldGrantFacebookGift() const { return _grantFacebookGift; }
    int64_t getFacebookLoginPrize() const { return _facebookLoginPrize; }

    // ---- operations of the lobby that other screens call (each moves into its area below) ----------
    void dispCoinStoreLayer();
    void openGemStore();
    void displayAppForceClosePopup();
    void handleVelloraGameLock();
    void handleKillSwitchAction();
    void onDebugLobbySearchStage(const std::string& text);
    void onBonusTimer(float dt);
    void onCollection(qx::Ref* sender);
    void loadStageStates();
    void downloadProgressChanged(qx::Dictionary* dictionary);
    void setChangeAvatar(bool change);
    void receiveSyncInformation();


    // ==== lifecycle ====
    // ==== end of lifecycle ====

    // ==== header and bottom bar ====
    // ==== end of header and bottom bar ====

    // ==== kill switch, forced update and game lock ====
    // ==== end of kill switch, forced update and game lock ====

    // ==== scroll layer and machine scroller ====
    // ==== end of scroll layer and machine scroller ====

    // ==== tabs ====
    // ==== end of tabs ====

    // ==== banner states and opening a machine ====
    // ==== end of banner states and opening a machine ====

    // ==== download progress on banners ====
    // ==== end of download progress on banners ====

    // ==== favourites and timed machines ====
    // ==== end of favourites and timed machines ====

    // ==== collect bonus and hourly wheel ====
    // ==== end of collect bonus and hourly wheel ====

    // ==== stores and balance bar ====
    // ==== end of stores and balance bar ====

    // ==== first-run guidance ====
    // ==== end of first-run guidance ====
protected:
    StageSelectLayer() = default;

private:
    void buildScreen();

    bool _withFirstExperience = false;
    bool _grantFacebookGift = false;
    int64_t _facebookLoginPrize = 0;
    bool _changeAvatar = false;
    qx::Sprite* _background = nullptr;
    qx::LabelBMFont* _balanceLabel = nullptr;

    // ==== lifecycle (state) ====
    // ==== end of lifecycle (state) ====

    // ==== header and bottom bar (state) ====
    // ==== end of header and bottom bar (state) ====

    // ==== kill switch, forced update and game lock (state) ====
    // ==== end of kill switch, forced update and game lock (state) ====

    // ==== scroll layer and machine scroller (state) ====
    // ==== end of scroll layer and machine scroller (state) ====

    // ==== tabs (state) ====
    // ==== end of tabs (state) ====

    // ==== banner states and opening a machine (state) ====
    // ==== end of banner states and opening a machine (state) ====

    // ==== download progress on banners (state) ====
    // ==== end of download progress on banners (state) ====

    // ==== favourites and timed machines (state) ====
    // ==== end of favourites and timed machines (state) ====

    // ==== collect bonus and hourly wheel (state) ====
    // ==== end of collect bonus and hourly wheel (state) ====

    // ==== stores and balance bar (state) ====
    // ==== end of stores and balance bar (state) ====

    // ==== first-run guidance (state) ====
    // ==== end of first-run guidance (state) ====
};
