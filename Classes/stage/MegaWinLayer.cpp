#include "stage/MegaWinLayer.h"

#include "stage/BaseStage.h"

MegaWinLayer* MegaWinLayer::create() {
    return createWithAmount<MegaWinLayer>(0.0);
}

void MegaWinLayer::closeOnStage(BaseStage* stage) {
    stage->removeMegaWinLayer();
    stage->setM_fBigWin(false);
}
