#pragma once
// The diagonal-reel square machine, as far as the offers need it: the out-of-coins popup a spin the balance
// cannot pay opens over it (DynamicNoMoneyLayer::showOnScreen), one at a time, with the offers of
// "not_enough_coins". The reels grow here with the machine. Game thread only.

#include "nodes/Layer.h"

class DiagonalReelSquareMachine : public qx::Layer {
public:
    static constexpr int kNoMoneyLayerZOrder = 21;

    static DiagonalReelSquareMachine* create();

    virtual void onNoMoreCoins();
    // The popup's close and its buy button: the popup goes (the machine's store grows with the machine).
    virtual void onNoMoneyLayerClosed();
    virtual void onNoMoneyOpenStore();
    qx::Node* getNoMoneyLayer() const { return m_pNoMoneyLayer.get(); }

protected:
    DiagonalReelSquareMachine() = default;

    qx::RefPtr<qx::Node> m_pNoMoneyLayer;
};
