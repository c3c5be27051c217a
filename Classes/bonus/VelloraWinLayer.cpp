/*
 * Starts with amount 0 for setM_rNumber to replace; closing makes two stage calls.
 */
#include "bonus/VelloraWinLayer.h"

#include "stage/BaseStage.h"

VelloraWinLayer* VelloraWinLayer::create() {
    return createWithAmount<VelloraWinLayer>(0.0);
}

void VelloraWinLayer::closeOnStage(BaseStage* stage) {
    stage->removeVelloraWinLayer();
    stage->setM_fBigWin(false);
}
