#pragma once
// The prize popup of the firefighter machine: the amount over a dimmed screen with a collect button. Collect
// credits the amount to the machine's bet currency (coins on coin and gem machines, black diamonds on
// black-diamond ones) and to the spin's win, flies coins to the balance and lets "+<amount> COINS" rise;
// about 5.1 s after the press the popup is gone and the responder is called. There is no close button: the
// only way on is to collect, once.
//
// The stage adds the popup as its child, then calls Display and setBalancePosition. The popup credits
// through its parent, so it pays nothing when it has none.

#include <cstdint>
#include <string>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class FirefighterWinLayer : public ModalLayer {
public:
    static constexpr int kMinCoins = 10;
    static constexpr int kMaxCoins = 20;

    // Decodes its pictures and font on the texture cache's workers (the machine keeps them while it is open), so
    // that the water shot that fills the fire bar finds them.
    static void preloadPictures();
    static FirefighterWinLayer* create();
    ~FirefighterWinLayer() override;
    bool init() override;

    void Display(int64_t amount, qx::Ref* target, qx::SEL_CallFunc selector);
    void setBalancePosition(const qx::Vec2& point) { m_balancePosition = point; }
    // The owed-prizes record of the prize shown: the collect pays it with the record's removal ("" pays the
    // amount itself).
    void setOwedPrizeId(const std::string& id) { m_sOwedPrizeId = id; }

    // The collect button's selector, and the steps of the collect sequence.
    void onClose(qx::Ref* sender = nullptr);
    void doClose();
    void displayFlyingWinAtPosition(const qx::Vec2& point, int64_t amount);
    void onRemove();
    void removeCallBlock();
    void winBtnCallBlock();
    void enableCollect();
    void fadeOutLayer();

    // The coins that fly for a prize: (amount / level) / 100, at least 10 and at most 20; 10 at a level of
    // 0 or below, which has no share to divide by.
    static int coinCountFor(int64_t amount, int level);

    int64_t getWinAmount() const { return m_nWinAmount; }
    bool isCollectEnabled() const { return m_bCollectEnabled; }
    bool isCollected() const { return m_bCollected; }
    qx::MenuItem* getCollectButton() const { return m_pCollectButton; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    // The rising "+<amount> COINS" text once collected, else nullptr.
    qx::LabelBMFont* getFlyingWinLabel() const { return m_pFlyingWinLabel; }

protected:
    FirefighterWinLayer() = default;

    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFunc m_pResponderSelector = nullptr;
    int64_t m_nWinAmount = 0;
    std::string m_sOwedPrizeId;
    qx::Vec2 m_balancePosition;
    qx::Node* m_pDimOverlay = nullptr;
    qx::Node* m_pContainer = nullptr;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pMessage = nullptr;
    qx::MenuItem* m_pCollectButton = nullptr;
    qx::Menu* m_pCollectMenu = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    qx::LabelBMFont* m_pFlyingWinLabel = nullptr;
    qx::Sprite* m_pCoinIcon = nullptr;
    bool m_bCollectEnabled = false;
    // Set by the first press: a second press (or a second call of the sequence) pays nothing.
    bool m_bCollected = false;
};
