#pragma once
// The Christmas machine's bonus choice: a popup over the machine with two games, the flying Santa (always
// open) and Falling Gifts (open while the player is logged in to the social network, else under a lock with
// a login button and its hint). The first accepted pick plays the choice sound and asks for the game's pictures;
// 1.7 s later, in the frame after they are in (openScreenWhenDecoded), it hands the game's number (99 or 100)
// to the open Christmas machine, which starts the game and removes this popup. A later pick of either game does
// nothing; a locked pick only tells the player how to unlock it.
//
// The lock follows the login: "FACEBOOK_DID_LOGIN" refreshes it while the popup is on screen. The buttons
// stand in one menu at -259, served before the popup's own blocker. No close button, no time-out.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class ChristmasBonusBoxesSelectLayer : public ModalLayer {
public:
    static constexpr int kSantaButtonTag = 2207001;
    static constexpr int kFallingGiftsButtonTag = 2207002;
    static constexpr int kLoginButtonTag = 2207003;
    static constexpr float kHandOverDelay = 1.7f;
    static constexpr const char* kLoginSource = "christmas_bonus_boxes_connect";

    // The pictures the popup makes sprites of, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    static ChristmasBonusBoxesSelectLayer* create();
    ~ChristmasBonusBoxesSelectLayer() override;
    bool init() override;
    void onExit() override;

    void onSantaSelect(qx::Ref* sender = nullptr);
    void onFallingGiftsSelect(qx::Ref* sender = nullptr);
    void onFacebookConnect(qx::Ref* sender = nullptr);
    // The login notification's handler, and the same refresh for direct calls.
    void didLoginToFacebook(qx::Ref* object = nullptr);
    void updateFacebookLockedState();
    // Hands the choice to the open Christmas machine, then leaves: in the frame after the game's pictures are in.
    void displayBonus(float dt = 0.f);
    // The hand-over itself, at once.
    void handOver();
    void letSoundFinish();

    int getChoice() const { return m_nChoice; }
    bool isChosen() const { return m_bChosen; }
    bool isConnected() const { return m_bConnected; }
    qx::MenuItem* getSantaButton() const { return m_pSantaButton; }
    qx::MenuItem* getFallingGiftsButton() const { return m_pFallingGiftsButton; }
    qx::MenuItem* getLoginButton() const { return m_pLoginButton; }
    qx::Sprite* getUnlockHint() const { return m_pUnlockHint; }
    qx::Sprite* getLock() const { return m_pLock; }

protected:
    ChristmasBonusBoxesSelectLayer() = default;
    void initLoad();
    void choose(int choice, const char* event);

    int m_nChoice = 0;
    bool m_bChosen = false;
    bool m_bConnected = false;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pUnlockHint = nullptr;
    qx::Sprite* m_pLock = nullptr;
    qx::MenuItem* m_pSantaButton = nullptr;
    qx::MenuItem* m_pFallingGiftsButton = nullptr;
    qx::MenuItem* m_pLoginButton = nullptr;
};
