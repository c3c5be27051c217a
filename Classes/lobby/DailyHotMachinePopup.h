#pragma once
// The daily hot-machine popup, a counted popup: it tells the player that today this machine adds a bonus to
// its winning spins. Its art and texts come with the rest of the lobby; a tap anywhere closes it.

#include "app/ModalLayer.h"

class DailyHotMachinePopup : public ModalLayer {
public:
    static DailyHotMachinePopup* create();
    bool init() override;

protected:
    DailyHotMachinePopup() = default;
};
