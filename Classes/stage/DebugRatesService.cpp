/*
 * Overrides the odds queries of the plain service one by one: with a feature's switch on, a query
 * gives a fixed forced value, otherwise the base class's answer. Switches can be combined freely
 * and take effect at the next query, as nothing is cached. The symbol rates and their total are
 * linked, so a change to one boosted rate must also reach returnRateTotalNum(). The Santa query is
 * the one that changes state.
 */
#include "stage/DebugRatesService.h"

#include <new>

#include "data/SymbolType.h"

namespace {

constexpr int kBoostedCommon = 150;  // scatter, bonus, wild
constexpr int kBoostedRare = 100;    // jackpot, mystery box

}  // namespace

// The extra retain outlasts the autorelease: once the pool has drained one reference remains, and
// whoever takes the service has to release it.
DebugRatesService* DebugRatesService::createWithOddsType(OddsType type) {
    DebugRatesService* service = new (std::nothrow) DebugRatesService();
    if (!service) return nullptr;
    service->initWithOddsType(type);
    service->retain();
    service->autorelease();
    return service;
}

int DebugRatesService::returnScatterSymbolRate() const {
    return _moreScatter ? kBoostedCommon : SymbolRatesService::returnScatterSymbolRate();
}
int DebugRatesService::returnBonusSymbolRate() const {
    return _moreBonus ? kBoostedCommon : SymbolRatesService::returnBonusSymbolRate();
}
int DebugRatesService::returnWildSymbolRate() const {
    return _moreWilds ? kBoostedCommon : SymbolRatesService::returnWildSymbolRate();
}
int DebugRatesService::returnJackpotSymbolRate() const {
    return _moreJackpot ? kBoostedRare : SymbolRatesService::returnJackpotSymbolRate();
}
int DebugRatesService::returnMysteryboxSymbolRate() const {
    return _moreMystery ? kBoostedRare : SymbolRatesService::returnMysteryboxSymbolRate();
}

// Keeps the total equal to the sum of the rates actually returned: for each switch on, the stored
// rate is taken out and the boosted one put in. With a base total of 1,000 and a stored scatter
// rate of 20, the scatter switch gives 1,000 + 150 - 20 = 1,130. Without this, a draw over the
// total would not match the single rates.
int DebugRatesService::returnRateTotalNum() const {
    int total = SymbolRatesService::returnRateTotalNum();
    if (_moreScatter) total += kBoostedCommon - m_nSymbolRates[SCATTER_SYMBOL];
    if (_moreBonus) total += kBoostedCommon - m_nSymbolRates[BONUS_SYMBOL];
    if (_moreWilds) total += kBoostedCommon - m_nSymbolRates[WILD_SYMBOL];
    if (_moreJackpot) total += kBoostedRare - m_nSymbolRates[JACKPOT_SYMBOL];
    if (_moreMystery) total += kBoostedRare - m_nSymbolRates[MYSTERYBOX_SYMBOL];
    return total;
}

int DebugRatesService::returnMagicalChestAppearanceOdds() const {
    return _moreMagicalChest ? 1 : SymbolRatesService::returnMagicalChestAppearanceOdds();
}
// One switch drives both this value and the spins-without value below, so the two are forced
// together; the diamond, genie and leprechaun pairs work the same way.
int DebugRatesService::returnFlyingSackProbability() const {
    return _moreFlyingSack ? 1 : SymbolRatesService::returnFlyingSackProbability();
}
int DebugRatesService::returnSpinsWithoutFlyingSack() const {
    return _moreFlyingSack ? 0 : SymbolRatesService::returnSpinsWithoutFlyingSack();
}
int DebugRatesService::returnFlyingDiamondProbability() const {
    return _moreFlyingDiamond ? 1 : SymbolRatesService::returnFlyingDiamondProbability();
}
int DebugRatesService::returnSpinsWithoutFlyingDiamond() const {
    return _moreFlyingDiamond ? 0 : SymbolRatesService::returnSpinsWithoutFlyingDiamond();
}
int DebugRatesService::returnGenieProbability() const {
    return _moreGenies ? 1 : SymbolRatesService::returnGenieProbability();
}
int DebugRatesService::returnSpinsWithoutGenie() const {
    return _moreGenies ? 0 : SymbolRatesService::returnSpinsWithoutGenie();
}
int DebugRatesService::returnLeprechaunProbability() const {
    return _moreLeprechauns ? 1 : SymbolRatesService::returnLeprechaunProbability();
}
int DebugRatesService::returnSpinsWithoutLeprechaun() const {
    return _moreLeprechauns ? 0 : SymbolRatesService::returnSpinsWithoutLeprechaun();
}
int DebugRatesService::returnBehindReelsProbability() const {
    return _moreBehindReels ? 1 : SymbolRatesService::returnBehindReelsProbability();
}
// Forced to 1 here, where the sack, diamond, genie and leprechaun counterparts give 0.
int DebugRatesService::returnSpinsWithoutBehindReels() const {
    return _moreBehindReels ? 1 : SymbolRatesService::returnSpinsWithoutBehindReels();
}
// Every call uses the switch up, even one that only looks at the value, which is why the field is
// mutable in a const method. Afterwards returnSpinsWithoutRotatingSanta() answers from the base
// class again, so a caller that needs both forced values has to ask for that one first.
int DebugRatesService::returnRotatingSantaProbability() const {
    if (!_moreRotatingSanta) return SymbolRatesService::returnRotatingSantaProbability();
    _moreRotatingSanta = false;
    return 1;
}
int DebugRatesService::returnSpinsWithoutRotatingSanta() const {
    return _moreRotatingSanta ? 0 : SymbolRatesService::returnSpinsWithoutRotatingSanta();
}
