#pragma once
// The paged paytable of a machine. Its pages come with the art; closing it calls the stage's
// removeSymbolLayer(), which removes it.

#include "app/ModalLayer.h"

class BaseStage;

class InfoScreenLayer : public ModalLayer {
public:
    static InfoScreenLayer* create(BaseStage* stage);
    bool initWithStage(BaseStage* stage);
    void onClose(qx::Ref* sender = nullptr);

protected:
    // Not retained: the stage owns this screen and removes it before it goes.
    BaseStage* m_pStage = nullptr;
};
