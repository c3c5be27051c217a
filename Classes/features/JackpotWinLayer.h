#pragma once
// The jackpot win screen, a popup over the machine (ModalLayer): createWithWinningSum(win) builds the default
// layout, the amount in the lobby's big font at the middle; setLabel(win) writes it there; a tap anywhere
// closes it once, through the stage's removeJackWinLayer().
//
// Kinds of jackpot screen derive from it for its label slot (a label they build and keep here) and its stored
// amount, and build their own layout instead of the default one. Teardown takes away only the nodes this
// class's own layout built: a kind that built none keeps all of its children.

#include "app/ModalLayer.h"

namespace qx {
class LabelBMFont;
}  // namespace qx

class JackpotWinLayer : public ModalLayer {
public:
    static JackpotWinLayer* createWithWinningSum(double win);

    // The modal layer, then the default layout.
    bool init() override;
    virtual void initLoad();

    // Always stores the amount; writes it, with thousands commas, only into the default layout's label.
    void setLabel(double win);
    double getAmount() const { return m_dAmount; }
    qx::LabelBMFont* getNumberLabel() const { return m_pLabel; }
    bool hasDefaultLayout() const { return m_pDefaultLayout != nullptr; }

    // The default layout closes on a tap anywhere, claimed.
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    // Asks the stage to remove the screen; only the first call does.
    void onRemoveLayer();

    // Removes the nodes of the default layout, if it was built; what a kind built itself stays.
    void removeOwnLayout();

    ~JackpotWinLayer() override;

protected:
    JackpotWinLayer() = default;
    // Keeps the label in the slot (retained) without adding it anywhere.
    void setNumberLabel(qx::LabelBMFont* label);

    qx::LabelBMFont* m_pLabel = nullptr;
    double m_dAmount = 0.0;
    bool m_bClosed = false;

private:
    // The parent of everything the default layout built; null for kinds with a layout of their own.
    qx::Node* m_pDefaultLayout = nullptr;
};
