#pragma once
// The mystery box to open, shown by the stage for a mystery-box win. Opening it (onOpen) closes it: it calls
// the open stage's removeMysteryLayer(), which removes it and shows the prize. The box's animation comes
// with the art.

#include "app/ModalLayer.h"

class MysteryBoxLayer : public ModalLayer {
public:
    static MysteryBoxLayer* create();
    bool init() override;
    void onOpen(qx::Ref* sender = nullptr);

protected:
    bool m_bOpened = false;
};
