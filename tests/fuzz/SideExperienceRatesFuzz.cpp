// The rates services whose numbers become prizes and prices: the central sticky wild's steps and line-win
// factors, the rotating wheel's prize table, the bomb's price factor, the brick game's points, clock and prize
// factor, and the adventure mode's reward values. Each reply is met twice (the second meets what the first
// kept); then every number the game pays or charges with must still be one it can use, and the wallet, which
// no rates reply touches by itself, is checked by the environment.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "fuzz/FuzzEnvironment.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperienceRatesService.h"
#include "side_experiences/RotatingWheelSideExperienceRatesService.h"

namespace {

void require(bool sound, const char* what) {
    if (sound) return;
    std::fprintf(stderr, "SideExperienceRatesFuzz: %s\n", what);
    std::abort();
}

bool positiveFactor(double factor) {
    return std::isfinite(factor) && factor > 0.0;
}

// The reply met twice: the second meets what the first kept.
template <typename Rates>
Rates& afterTwoReplies(Rates* rates, HttpResponse* reply) {
    rates->responsePollServer(reply);
    rates->responsePollServer(reply);
    return *rates;
}

using StickyWild = MultiStepCentralStickyWildSideExperienceRatesService;
using Wheel = RotatingWheelSideExperienceRatesService;

void checkStickyWild(const StickyWild& rates) {
    const int first = rates.getMultiStepStickyWildSideExperienceLinesRequiredForStateTwo();
    require(first >= 1 && rates.getMultiStepStickyWildSideExperienceLinesRequiredForStateThree() > first,
            "sticky wild: the bar's steps must rise from 1");
    require(rates.getMultiStepStickyWildSideExperienceSpinsInThirdState() >= 1, "sticky wild: no free spins");
    require(positiveFactor(rates.getLineWinFactorForStep(1)) && positiveFactor(rates.getLineWinFactorForStep(2)),
            "sticky wild: a line-win factor that pays nothing or infinity");
}

void checkWheel(const Wheel& rates) {
    require(rates.prizesOddsArray && rates.prizesOddsArray->count() == Wheel::kSegments,
            "wheel: not one prize per segment");
    for (size_t i = 0; i < rates.prizesOddsArray->count(); ++i) {
        auto* prize = dynamic_cast<qx::Dictionary*>(rates.prizesOddsArray->objectAtIndex(i));
        require(prize != nullptr, "wheel: a segment without its prize");
        const int kind = prize->valueForKey("prize_type")->intValue();
        require(kind >= 0 && kind <= 2, "wheel: a prize of no kind");
        require(prize->valueForKey("rate")->intValue() >= 0, "wheel: a negative weight");
        const double value = prize->valueForKey("value")->doubleValue();
        require(std::isfinite(value) && value >= 0.0 && value <= Wheel::kMaxValue[kind],
                "wheel: a prize outside its kind's range");
    }
    require(rates.innerWheelMultipliers != nullptr, "wheel: no super-spin multipliers");
    for (const char* kind : {"currency", "freespins", "bonus"}) {
        const double multiplier = rates.innerWheelMultipliers->valueForKey(kind)->doubleValue();
        require(std::isfinite(multiplier) && multiplier >= 0.0 && multiplier <= Wheel::kMaxMultiplier,
                "wheel: a super-spin multiplier outside its range");
    }
}

void checkAdventureOdds(const AdventureModeChallengeOddsService& odds) {
    require(odds.getBaseValue() >= 0, "adventure: a negative base value");
    for (int position = 0; position < 3; ++position) {
        const double factor = odds.getFactorForPosition(position);
        require(std::isfinite(factor) && factor >= 0.0, "adventure: a medal factor that takes coins away");
    }
    const double chapter = odds.getRewardValueForChapterComplete();
    require(std::isfinite(chapter) && chapter >= 0.0, "adventure: a chapter factor that takes coins away");
    // The largest stage of a map and every medal: a reward the wallet can take.
    for (int position = 0; position < 3; ++position) {
        const double reward = odds.calculateRewardForStageAndChallengeIndex(20, position);
        require(std::isfinite(reward) && reward >= 0.0 && reward <= AppSettings::kMaxWalletAmount,
                "adventure: a reward outside the wallet's range");
    }
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset(
            [] { AdventureModeChallengeManager::sharedManager()->getOddsService()->loadDefaults(); });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"MultiStepCentralStickyWildSideExperienceRatesService::responsePollServer", "underwater_mystery",
         [](HttpResponse* reply) { checkStickyWild(afterTwoReplies(StickyWild::createWithoutPoll(), reply)); }},
        {"RotatingWheelSideExperienceRatesService::responsePollServer", "spin_of_fortune",
         [](HttpResponse* reply) { checkWheel(afterTwoReplies(Wheel::create(), reply)); }},
        {"BombExperienceLayer::responsePollServerForBombPrizeFactor", "POLL_SERVER_FOR_BOMB_PRIZE_FACTOR",
         [](HttpResponse* reply) {
             // One layer off the scene for the run (its making is a whole board): each input meets the factor
             // the last one left, which must be sound as well.
             static BombExperienceLayer* layer = qxfuzz::FuzzEnvironment::held(BombExperienceLayer::create());
             if (!layer) return;
             for (int time = 0; time < 2; ++time) layer->responsePollServerForBombPrizeFactor(reply);
             require(positiveFactor(layer->getPrizeFactor()), "bomb: a price factor that prices nothing");
         }},
        {"DxballSideExperienceRatesService::responsePollServer", "dxball",
         [](HttpResponse* reply) {
             const DxballSideExperienceRatesService& rates =
                 afterTwoReplies(DxballSideExperienceRatesService::create(), reply);
             require(rates.blockHitPoints > 0 && rates.finishAllBlocksPoints > 0 && rates.gameLimitSeconds > 0,
                     "brick game: a count below 1");
             require(positiveFactor(rates.gamePrizeFactor), "brick game: a prize factor that pays nothing");
         }},
        {"AdventureModeChallengeOddsService::responsePollServer", AdventureModeChallengeOddsService::kReplyTag,
         [](HttpResponse* reply) {
             checkAdventureOdds(
                 afterTwoReplies(AdventureModeChallengeManager::sharedManager()->getOddsService(), reply));
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
