/*
 * Leaves creation to the base class's template and supplies the stage call that removes the popup.
 */
#include "stage/MiniJackpotWinLayer.h"

#include "stage/BaseStage.h"

MiniJackpotWinLayer* MiniJackpotWinLayer::create(double win) {
    return createWithAmount<MiniJackpotWinLayer>(win);
}

void MiniJackpotWinLayer::closeOnStage(BaseStage* stage) {
    stage->removeJackWinLayer();
}
