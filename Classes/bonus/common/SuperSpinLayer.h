#pragma once
// The super spin that every fifth hourly collect opens over the lobby: an outer wheel of coin values (1000,
// 500, 200, 300) and an inner wheel of multipliers (2, 3, 2, 4) under one SPIN button, pressed once. Both
// wheels turn; 1 to 5 s later (RandomSource) the outer one starts slowing, 1 or 2 s after that the inner one;
// each comes to rest by itself (SuperSpinWheel). 3 s after both rest the popup fades out over 1 s and hands
// both results to the open lobby (StageSelectLayer::removeSuperSpinLayer(itself, value, multiplier)), which
// removes it and opens the collect win popup with the prize multiplier x (value + the collect bonus).
//
// The prize is owed (OwedPrizes) from the frame both wheels rest, in the one commit that also spends the
// super spin (the stored count of collects back to 0): a stop before the rest leaves the spin to come again
// at the next collect, a stop after it leaves the prize to be paid at the next launch. The collect win popup
// pays what is owed. With no lobby to hand back to, the popup pays it itself and removes itself, so a super
// spin is never lost nor left on screen; one that leaves with its screen before the hand-over (the lobby
// replaced under it) pays a rest's prize as it goes. Game thread only.

#include <string>

#include "tools/ModalLayer.h"

// The super spin or the collect win popup that follows it is on screen; the lobby's other popups wait.
extern bool g_fSuperSpinDisp;

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class SuperSpinWheel;

class SuperSpinLayer : public ModalLayer {
public:
    // The SPIN button's tag, for a scripted player.
    static constexpr int kSpinButtonTag = 2910801;
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kRestPause = 3.f;
    static constexpr float kFadeOut = 1.f;

    static constexpr const char* kPrizeIdPrefix = "superSpin";

    // multiplier x (value + the hourly collect's bonus): what the wheels' rest wins.
    static double prizeFor(int value, int multiplier);
    // Owes the prize of a rest (fresh id of kPrizeIdPrefix) in one commit with the spent super spin; answers
    // the id ("" when the prize is nothing).
    static std::string oweSpin(int value, int multiplier);

    // Has the decode workers take the popup's pictures, for its opener to ask as soon as a super spin is won.
    static void preloadPictures();
    static SuperSpinLayer* create();
    bool init() override;
    ~SuperSpinLayer() override;

    void initLoad();
    void startGame();
    // The SPIN button: only while it is enabled, before any spin.
    void spin(qx::Ref* sender = nullptr);
    void stop();
    void update(float dt) override;
    void onDelayTimer(float dt);
    void closeLayer();
    // Leaving the scene before the hand-over settles as without a lobby.
    void onExit() override;
    void updateButtonsState();
    void removeSceneCache();

    int getStopCount() const { return m_nStopCount; }
    int getPrize() const { return m_nPrize; }
    SuperSpinWheel* getOuterWheel() const { return m_pOuterWheel; }
    SuperSpinWheel* getInnerWheel() const { return m_pInnerWheel; }
    qx::MenuItem* getSpinButton() const { return m_pSpinItem; }
    // The prize paid here when no lobby took the results (0 otherwise).
    double getPaidWithoutLobby() const { return m_dPaidWithoutLobby; }
    // The owed prize of the rest; "" before both wheels rest.
    const std::string& getPrizeId() const { return m_sPrizeId; }

protected:
    SuperSpinLayer() = default;
    // Pays what the rest owes (nothing before the rest) and lets the lobby's other popups come.
    void settleWithoutLobby();

    qx::Sprite* m_pBackground = nullptr;
    SuperSpinWheel* m_pOuterWheel = nullptr;
    SuperSpinWheel* m_pInnerWheel = nullptr;
    qx::Sprite* m_pWheelTop1 = nullptr;
    qx::Sprite* m_pWheelTop2 = nullptr;
    qx::MenuItem* m_pSpinItem = nullptr;
    int m_nStopCount = 0;
    int m_nPrize = 0;
    bool m_bHandedOver = false;
    double m_dPaidWithoutLobby = 0.0;
    std::string m_sPrizeId;
};
