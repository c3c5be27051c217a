#pragma once
// The vertical bar beside the reels of a machine with a purchase-dependent bar: a filler that rises to the
// fill level the server reports, one marker per step with the step's bonus on it, icons for "no
// connection" and "not available" and a loading indicator. Tapping it asks for the tooltip by posting
// "PURCHASE_DEPENDENT_BAR_REQUEST_DISPLAY_TOOLTIP" with an Integer holding the bar's state. The manager
// drives the state; the bar only times its own loading out (after 30 s).

#include <vector>

#include "nodes/Node.h"

namespace qx {
class Dictionary;
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace qx

class PurchaseBarBonusInfo;

enum PURCHASE_BAR_STATE {
    PURCHASE_BAR_STATE_ACTIVE = 0,
    PURCHASE_BAR_STATE_LOADING = 1,
    PURCHASE_BAR_STATE_NO_CONNECTION = 2,
    PURCHASE_BAR_STATE_NOT_AVAILABLE = 3,
    PURCHASE_BAR_STATE_INITIAL = 4,
};

class PurchaseDependantBar : public qx::Node {
public:
    static constexpr int kStepLabelTag = 25082016;
    // Percentage points the filler moves per frame, whatever the frame time.
    static constexpr float kFillPerFrame = 0.5f;
    static constexpr float kLoadingTimeOut = 30.f;

    static PurchaseDependantBar* createWithBonusInfo(PurchaseBarBonusInfo* info);
    ~PurchaseDependantBar() override;
    bool initWithBonusInfo(PurchaseBarBonusInfo* info);

    void setPercentageProgress(float progress);
    float getProgress() const { return m_fProgress; }
    float getShownProgress() const { return m_fShownProgress; }
    int getCurrentStep() const { return m_nCurrentStep; }
    int getMaxStep() const { return m_nMaxStep; }
    PURCHASE_BAR_STATE getBarState() const { return m_eBarState; }
    void setBarState(PURCHASE_BAR_STATE state);
    void setBarToGreyScale(bool grey);

    void showLoadingBar();
    void loadingBarTimeOut(float = 0.f);
    void removeLoadingBar();
    bool isLoadingBarShown() const;

    void onBarPressed(qx::Ref* = nullptr);
    void displayTooltip();
    void onButtonsStateChange(qx::Ref* object);
    void reportStepChanged();
    std::string getTextByThemeTagOnStep(int step) const;
    void setBarStepByProgress(float progress);

    void update(float dt) override;

    qx::Sprite* getBarSprite() const { return m_pBarSprite; }
    qx::ProgressTimer* getFiller() const { return m_pFiller; }
    const std::vector<qx::Sprite*>& getStepMarkers() const { return m_vStepMarkers; }
    qx::Sprite* getNotAvailableIcon() const { return m_pNotAvailableIcon; }
    qx::Sprite* getNoConnectionIcon() const { return m_pNoConnectionIcon; }

protected:
    PurchaseDependantBar() = default;

private:
    void initUI();
    void initStepsArray();
    void updateSteps();
    int stepForProgress(float progress) const;
    void tint(const qx::Color3B& colour);

    float m_fProgress = 0.f;
    float m_fShownProgress = 0.f;
    int m_nMaxStep = 0;
    int m_nCurrentStep = 0;
    qx::Sprite* m_pBarSprite = nullptr;
    qx::Sprite* m_pNotAvailableIcon = nullptr;
    qx::Sprite* m_pNoConnectionIcon = nullptr;
    qx::ProgressTimer* m_pFiller = nullptr;
    bool m_bButtonsEnabled = true;
    qx::Sprite* m_pLoadingCircle = nullptr;
    qx::Sprite* m_pLoadingFrame = nullptr;
    float m_fFillStep = 0.f;
    PURCHASE_BAR_STATE m_eBarState = PURCHASE_BAR_STATE_INITIAL;
    std::vector<qx::Sprite*> m_vStepMarkers;
    PurchaseBarBonusInfo* m_pBonusInfo = nullptr;
};
