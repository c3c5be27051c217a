#include "features/MoneyTrain.h"

#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/CurrencyType.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "stage/SymbolRatesService.h"
#include "tools/SoundHelper.h"

using namespace qx;

MoneyTrain* MoneyTrain::createWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector,
                                            double totalBet, int currency, SymbolRatesService* ratesService) {
    auto* train = new (std::nothrow) MoneyTrain();
    if (train && train->initWithResponder(target, closedSelector, collectedSelector, totalBet, currency, ratesService)) {
        train->autorelease();
        return train;
    }
    delete train;
    return nullptr;
}

bool MoneyTrain::initWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector,
                                   double totalBet, int currency, SymbolRatesService* ratesService) {
    if (!BehindReels::initWithResponder(target, closedSelector, collectedSelector)) return false;
    m_dTotalBet = totalBet;
    m_eCurrency = currency;
    m_pRatesService = ratesService;
    return true;
}

void MoneyTrain::collectRewards(double coins, int64_t gems) {
    if (m_bCollected) return;
    m_bCollected = true;
    if (!(coins > 0.0)) coins = 0.0;
    if (gems < 0) gems = 0;
    if (m_pRatesService) {
        const int64_t cap = m_pRatesService->returnMoneyTrainMaxCoinsReward();
        if (cap > 0 && coins > static_cast<double>(cap)) coins = static_cast<double>(cap);
    }
    m_dCoinReward = coins;
    m_nGemReward = gems;
    SmartLogger::log("Money Train collected: %.2f coins, %lld gems", coins, static_cast<long long>(gems));
    if (BaseStage* stage = BaseStage::Instance()) {
        if (coins > 0.0) {
            if (m_eCurrency == CURRENCY_BLACK_DIAMONDS) {
                stage->addToBlackDiamondsAndSave(static_cast<int64_t>(coins), "MoneyTrain::collectRewards");
            } else {
                stage->addToBalanceAndSave(coins, "MoneyTrain::collectRewards");
            }
        }
        if (gems > 0) stage->addToGemsAndSave(gems, "MoneyTrain::collectRewards");
    }
    runAction(Sequence::create(DelayTime::create(kCallbackDelay),
                               CallFunc::create(this, callfunc_selector(MoneyTrain::onCollectDelayEnded)), nullptr));
}

void MoneyTrain::onCollectDelayEnded() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    notifyResponderWithRewards(m_dCoinReward, m_nGemReward);
}
