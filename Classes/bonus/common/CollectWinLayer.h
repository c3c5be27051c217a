#pragma once
// The collect win popup after the super spin: on a framed board four numbers count up one after the other,
// the hourly collect bonus, the outer wheel's coin value, the inner wheel's multiplier and the total
// (multiplier x (value + collect bonus)). OK first skips the counting; OK again pays the owed total
// (OwedPrizes::pay, once), flies 25 coins to the balance and closes: the open lobby removes the popup
// (StageSelectLayer::removeCollectWinLayer(itself)); with no lobby the popup removes itself. A third OK does
// nothing, and neither does the OK of a total a relaunch has paid already. Game thread only.

#include <string>

#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class CollectWinLayer : public ModalLayer {
public:
    // The OK button's tag, for a scripted player.
    static constexpr int kOkButtonTag = 2910901;
    static constexpr float kFirstCountDelay = 1.5f;
    static constexpr float kCountGap = 0.75f;
    static constexpr float kTick = 0.05f;

    // Has the decode workers take the popup's pictures (its board, its button and the coins it throws), for the
    // screen before it to ask while it is up.
    static void preloadPictures();
    static CollectWinLayer* create();
    bool init() override;

    // Fades run on the popup leave its own (transparent) colour alone.
    void setOpacity(qx::GLubyte opacity) override;

    // Where the coins fly to, in world coordinates.
    void setBalanceLocation(const qx::Vec2& location) { m_BalanceLocation = location; }
    const qx::Vec2& getBalanceLocation() const { return m_BalanceLocation; }
    // prizeId names the owed prize that OK pays (the super spin's rest owes it); with none the popup owes the
    // total itself from here, as it shows it.
    void setLabelsBonus(int wheelValue, int collectBonus, int multiplier, int total,
                        const std::string& prizeId = std::string());

    void onOK(qx::Ref* sender = nullptr);
    void dispLabel(qx::LabelBMFont* label, int value);
    void startRisingWinLabel(qx::LabelBMFont* label, int value);
    void shootCoinsAtBalance(int count);
    void closeLayer();

    // The ticks of a count to this number.
    static int countStepsForValue(double value);

    double getTotal() const { return m_dTotal; }
    bool isPaid() const { return m_bPaid; }
    bool isCounting() const { return m_bCounting; }
    const std::string& getPrizeId() const { return m_sPrizeId; }
    qx::MenuItem* getOkButton() const { return m_pOkItem; }
    qx::LabelBMFont* getCollectBonusLabel() const { return m_pCollectBonusLabel; }
    qx::LabelBMFont* getWheelValueLabel() const { return m_pWheelValueLabel; }
    qx::LabelBMFont* getMultiplierLabel() const { return m_pMultiplierLabel; }
    qx::LabelBMFont* getTotalLabel() const { return m_pTotalLabel; }
    qx::LabelBMFont* getCountingLabel() const { return m_pCountingLabel; }

protected:
    CollectWinLayer() = default;

    void initLoad();
    void startShowingLabels(float dt);
    void startRisingWinDelay(float dt);
    void onRisingWinTimer(float dt);
    void removeSprite(qx::Node* sprite);
    void removeLayer(qx::Node* sprite);
    // The label's number, and the label after it in the counting order (nothing after the total).
    double valueOf(const qx::LabelBMFont* label) const;
    qx::LabelBMFont* labelAfter(const qx::LabelBMFont* label) const;

    double m_dWheelValue = 0.0;
    double m_dCollectBonus = 0.0;
    double m_dMultiplier = 0.0;
    double m_dTotal = 0.0;
    qx::Sprite* m_pBoard = nullptr;
    qx::Node* m_pBackdrop = nullptr;
    qx::MenuItem* m_pOkItem = nullptr;
    qx::LabelBMFont* m_pCollectBonusLabel = nullptr;
    qx::LabelBMFont* m_pWheelValueLabel = nullptr;
    qx::LabelBMFont* m_pMultiplierLabel = nullptr;
    qx::LabelBMFont* m_pTotalLabel = nullptr;
    qx::LabelBMFont* m_pCountingLabel = nullptr;
    double m_dCountedValue = 0.0;
    double m_dCountTarget = 0.0;
    double m_dCountStep = 0.0;
    qx::Vec2 m_BalanceLocation;
    bool m_bPaid = false;
    bool m_bCounting = true;
    bool m_bClosed = false;
    bool m_bBuilt = false;
    std::string m_sPrizeId;
};
