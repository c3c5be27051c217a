#pragma once
// The daily leprechaun popup, a counted popup: it tells the player that the leprechaun visits this machine
// today. Its art and texts come with the rest of the in-machine features; a tap anywhere closes it.

#include "app/ModalLayer.h"

class DailyLeprechaunPopup : public ModalLayer {
public:
    static DailyLeprechaunPopup* create();
    bool init() override;

protected:
    DailyLeprechaunPopup() = default;
};
