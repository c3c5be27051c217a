#include "side_experiences/DxballSideExperienceRatesService.h"

#include <new>

using namespace qx;

DxballSideExperienceRatesService* DxballSideExperienceRatesService::create() {
    return createWith(new (std::nothrow) DxballSideExperienceRatesService());
}

DxballSideExperienceRatesService::~DxballSideExperienceRatesService() {
    blockHitPoints = 0;
    finishAllBlocksPoints = 0;
    gameLimitSeconds = 0;
    gamePrizeFactor = 0.f;
}

bool DxballSideExperienceRatesService::init() {
    blockHitPoints = kDefaultBlockHitPoints;
    finishAllBlocksPoints = kDefaultFinishAllBlocksPoints;
    gameLimitSeconds = kDefaultGameLimitSeconds;
    gamePrizeFactor = kDefaultGamePrizeFactor;
    pollServer();
    return true;
}

// The server's values come with the rates' own reply handling; until then the defaults hold.
void DxballSideExperienceRatesService::pollServer() {}
