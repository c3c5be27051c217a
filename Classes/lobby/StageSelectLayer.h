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

    // ---- operations of the lobby that other screens call ----------------------------------------------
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
};
