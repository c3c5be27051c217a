#pragma once
// The explanation of the purchase-dependent bar, opened over the machine when the bar asks. While the bar
// is active it carries a store button, which posts "PURCHASE_DEPENDANT_BAR_REQUEST_STORE_OPEN"; the
// manager then closes the tooltip and opens the store. The node stays on the stage; each opening builds
// a new popup layer on it and each closing removes that layer.

#include "machines/reels/PurchaseDependantBar.h"
#include "nodes/Node.h"

class ModalLayer;

namespace qx {
class Menu;
class Sprite;
}  // namespace qx

class PurchaseDependentTooltip : public qx::Node {
public:
    static constexpr int kMenuTouchPriority = -259;

    static PurchaseDependentTooltip* create();
    ~PurchaseDependentTooltip() override;
    bool init() override;

    // Nothing while one is open.
    void displayTooltip(PURCHASE_BAR_STATE state);
    void closeTooltip(qx::Ref* = nullptr);
    void onStore(qx::Ref* = nullptr);

    bool isShown() const { return m_bShown; }
    ModalLayer* getPopupLayer() const { return m_pPopupLayer; }
    qx::Menu* getMenu() const { return m_pMenu; }
    qx::Sprite* getTooltipSprite() const { return m_pTooltipSprite; }

protected:
    PurchaseDependentTooltip() = default;

private:
    ModalLayer* m_pPopupLayer = nullptr;
    qx::Sprite* m_pTooltipSprite = nullptr;
    qx::Node* m_pBackdrop = nullptr;
    qx::Menu* m_pMenu = nullptr;
    bool m_bShown = false;
};
