#pragma once
// The message shown when the player taps the VIP lounge before reaching the level that opens it. It names
// that level; a tap anywhere closes it. The lounge's own art and buttons come with the lounge's work.
// Game thread only.

#include "app/ModalLayer.h"

class VIPLockedMessageLayer : public ModalLayer {
public:
    // Counted as an open popup; nullptr when it cannot be initialised.
    static VIPLockedMessageLayer* create(int level);
    int getLevel() const { return _level; }

protected:
    VIPLockedMessageLayer() = default;
    bool initWithLevel(int level);

private:
    int _level = 0;
};
