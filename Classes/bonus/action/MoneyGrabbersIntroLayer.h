#pragma once
// The start popup of the money grabbers: its go button (tag MoneyGrabbersLayer::kStartButtonTag, in a menu
// at -259) removes the popup and starts play on the game under it.

#include "tools/ModalLayer.h"

class MoneyGrabbersIntroLayer : public ModalLayer {
public:
    static MoneyGrabbersIntroLayer* create();
    ~MoneyGrabbersIntroLayer() override = default;
    bool init() override;
    void onStart(qx::Ref* sender);

protected:
    MoneyGrabbersIntroLayer() = default;
};
