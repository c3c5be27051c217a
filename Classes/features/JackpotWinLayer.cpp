#include "features/JackpotWinLayer.h"

#include "stage/BaseStage.h"

JackpotWinLayer* JackpotWinLayer::createWithWinningSum(double win) {
    return createWithAmount<JackpotWinLayer>(win);
}

void JackpotWinLayer::closeOnStage(BaseStage* stage) {
    stage->removeJackWinLayer();
}
