#pragma once
// The start popup of the money grabbers: its go button (tag MoneyGrabbersLayer::kStartButtonTag, in a menu
// at -259) removes the popup and starts play on the game under it.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

class MoneyGrabbersIntroLayer : public ModalLayer {
public:
    static MoneyGrabbersIntroLayer* create();
    // The pictures the popup makes sprites of.
    static std::vector<std::string> pictures();
    ~MoneyGrabbersIntroLayer() override = default;
    bool init() override;
    void onStart(qx::Ref* sender);

protected:
    MoneyGrabbersIntroLayer() = default;
};
