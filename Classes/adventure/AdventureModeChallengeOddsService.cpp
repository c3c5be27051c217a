#include "adventure/AdventureModeChallengeOddsService.h"

#include <algorithm>
#include <cmath>

#include "adventure/AdventureModeChallenge.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "net/SmartLogger.h"

using namespace qx;

AdventureModeChallengeOddsService::~AdventureModeChallengeOddsService() {
    QX_SAFE_RELEASE_NULL(_challengeUpdates);
}

bool AdventureModeChallengeOddsService::init() {
    loadDefaults();
    return _challengeUpdates != nullptr;
}

void AdventureModeChallengeOddsService::loadDefaults() {
    Dictionary* updates = Dictionary::create();
    QX_SAFE_RETAIN(updates);
    QX_SAFE_RELEASE(_challengeUpdates);
    _challengeUpdates = updates;
    _baseValue = kDefaultBaseValue;
    _bronzeFactor = kDefaultBronzeFactor;
    _silverFactor = kDefaultSilverFactor;
    _goldFactor = kDefaultGoldFactor;
    _chapterCompleteFactor = kDefaultChapterCompleteFactor;
}

void AdventureModeChallengeOddsService::pollServer() {
    SmartLogger::log("AdventureModeChallengeOddsService::pollServer - the reward values are not asked yet");
}

float AdventureModeChallengeOddsService::getFactorForPosition(int position) const {
    switch (position) {
        case 0:
            return _bronzeFactor;
        case 1:
            return _silverFactor;
        case 2:
            return _goldFactor;
        default:
            return 0.f;
    }
}

double AdventureModeChallengeOddsService::calculateRewardForStageAndChallengeIndex(int stageIndex, int position) const {
    const double levelFactor = std::pow(1.0 + std::log(1.0 + 0.02 * std::max(g_nLevel, 0)), 3.0);
    const double hundreds = levelFactor * _baseValue * (9.0 * stageIndex + 15.0) *
                            static_cast<double>(getFactorForPosition(position)) / 100.0;
    return std::trunc(hundreds) * 100.0;
}

double AdventureModeChallengeOddsService::calculateRewardForChallenge(const AdventureModeChallenge* challenge) const {
    if (!challenge) return 0.0;
    return calculateRewardForStageAndChallengeIndex(challenge->getStageIndex(), challenge->getIndexInStage());
}
