#pragma once
// The plain out-of-coins popup. Its offers and buttons come with the store's own work; closing it (after a
// purchase or by the close button) calls the open stage's removeNoMoneyLayer(), which removes it.

#include "app/ModalLayer.h"

class NoMoneyLayer : public ModalLayer {
public:
    static NoMoneyLayer* create();
    bool init() override;
    void onClose(qx::Ref* sender = nullptr);

protected:
    NoMoneyLayer() = default;
};
