#pragma once
// Bonus game number 9, the money count: a bill-counting machine with up to five tries. After the start
// popup's Go, each try runs the machine, piles bills and counts up to a drawn amount of 250 to 599 (in
// steps of a 25th of it, every 0.05 s, the display ending exactly on the amount), written into the try's
// box. After tries 1 to 4 the player takes that amount or refuses it (its box struck through) for a fresh
// count; the fifth count is final. Four seconds after the choice the kept amount closes the game through
// the capped close of the base.
//
// The two buttons are locked (disabled and ignored) during the popup, every count and after the choice,
// so a double press never starts two tries or two ends. Pictures and fonts are the app package's
// "Others/MoneyCount/"; the draw goes through RandomSource.

#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace qx

class MoneyCount : public Bonus {
public:
    static constexpr int kMaxTries = 5;
    static constexpr int kMinAmount = 250;
    static constexpr int kAmountRange = 350;
    static constexpr int kCountSteps = 25;
    static constexpr float kCountInterval = 0.05f;
    static constexpr float kMachineInterval = 0.6f;
    static constexpr int kBillFrames = 11;
    static constexpr int kPileFrames = 7;
    static constexpr int kCountLabelTag = 1;
    // Tags a scripted player finds the buttons by: Go (on the start popup), take win, try again.
    static constexpr int kGoTag = 2;
    static constexpr int kTakeWinTag = 3;
    static constexpr int kTryAgainTag = 4;
    static constexpr const char* kCounterSound = "Sound/MoneyCount/machine_bills_counter.mp3";
    static constexpr const char* kEndSound = "Sound/MoneyCount/money_count_end.mp3";

    static MoneyCount* create();
    // The pictures the screen makes sprites of as it opens, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    // Its large opaque pictures, made RGB565 textures: its opener has them decoded in that format.
    static std::vector<std::string> opaquePictures();

    bool init() override;
    ~MoneyCount() override;

    void initScene();
    void showStartPopUp();
    void startGame(qx::Ref* sender = nullptr);
    void removePopUp();
    void removePopUpCallBlock();
    void startNextTry();
    void animateBills(float dt);
    void startPilingUpBills();
    void startCounting();
    void updateCounter(float dt);
    void updateTriesCounter();
    void onBtnTakeWinPressed(qx::Ref* sender);
    void onBtnTryAgainPressed(qx::Ref* sender);
    void markTriesBoxWithRedLine();
    void onEnd();
    void focusMachineToCenter();
    void playCachingSound();
    void endGame();
    void setButtonState(bool enabled);
    void updateCounterTo(int amount);
    void stopMachine();

    // ---- state, for the machine and tests -----------------------------------------------------------------------
    int getTries() const { return m_nTries; }
    int getTarget() const { return m_nTarget; }
    int getCounter() const { return m_nCounter; }
    bool isLocked() const { return m_bLocked; }
    // The three digits as shown, hundreds first ("599").
    std::string getDisplay() const;
    qx::MenuItem* getTakeWinItem() const;
    qx::MenuItem* getTryAgainItem() const;
    qx::MenuItem* getGoItem() const { return m_pGoItem; }
    // The box of try 1 to 5.
    qx::Sprite* getCountBox(int tryNumber) const;

protected:
    MoneyCount();
    std::string asset(const std::string& name) const;
    qx::Sprite* picture(const std::string& name) const;
    qx::LabelBMFont* digit(const char* text, const char* font) const;

    std::string m_strAssetFolder;
    qx::Size m_sizeWindow;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pPopup = nullptr;
    qx::Sprite* m_pCountsPanel = nullptr;
    qx::Sprite* m_pMachine = nullptr;
    qx::Sprite* m_pPile = nullptr;
    qx::MenuItem* m_pTakeWinItem = nullptr;
    qx::MenuItem* m_pTryAgainItem = nullptr;
    qx::Sprite* m_pCountBoxes[kMaxTries] = {};
    qx::LabelBMFont* m_pHundredsDigit = nullptr;
    qx::LabelBMFont* m_pTensDigit = nullptr;
    qx::LabelBMFont* m_pOnesDigit = nullptr;
    qx::MenuItem* m_pGoItem = nullptr;
    int m_nTries = 0;
    int m_nTarget = 0;
    float m_fStep = 0.f;
    int m_nCounter = 0;
    bool m_bPopupRemoved = false;
    bool m_bLocked = false;
    bool m_bStarted = false;
    bool m_bEnding = false;
};
