#pragma once
// The shared form of the in-machine win popups that show an amount and close on one touch (the top-tier
// win): the amount in the lobby's big font at the centre, a touch anywhere closes it, claimed, once (touch
// priority -259, as every in-machine popup). Closing hands over to the stage through closeOnStage(), which
// each kind gives.

#include <new>

#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
}

class BaseStage;

class AmountWinLayer : public qx::Layer {
public:
    bool init() override;
    void setLabel(double amount);
    // Shows the amount set before.
    void startAction();
    double getAmount() const { return m_dAmount; }
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void registerWithTouchDispatcher() override;
    // Closes as a touch does; only the first call hands over.
    void onRemoveLayer();

protected:
    AmountWinLayer() = default;
    // What the stage does when this kind closes; the stage is the layer's parent.
    virtual void closeOnStage(BaseStage* stage) = 0;
    // The class name for the log.
    virtual const char* layerName() const = 0;

    template <typename T>
    static T* createWithAmount(double amount) {
        T* layer = new (std::nothrow) T();
        if (layer && layer->init()) {
            layer->m_dAmount = amount;
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }

    qx::LabelBMFont* m_pLabel = nullptr;
    double m_dAmount = 0.0;
    bool m_bClosed = false;
};
