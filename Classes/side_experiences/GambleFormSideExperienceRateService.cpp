/*
 * Turns the machine's symbol weights into the multipliers of three gambles and packs them into one
 * array. The array builder reads the weights from the odds service, the two static formulas make
 * quotients of them, and both quotients pass through one cap so that a zero weight still yields a
 * usable int. The line-win gamble takes a constant instead.
 */
#include "side_experiences/GambleFormSideExperienceRateService.h"

#include <cmath>
#include <new>

#include "data/Array.h"
#include "data/SymbolType.h"
#include "side_experiences/GambleFormLineWinAttributeData.h"
#include "side_experiences/GambleFormSymbolCountAttributeData.h"
#include "side_experiences/GambleFormSymbolPositionAttributeData.h"
#include "stage/SymbolRatesService.h"

namespace {

// Truncated toward zero below the cap; the cap for anything else, an infinite or undefined quotient too.
int capped(float multiplier) {
    // Written as a negated less-than because a comparison with NaN is false: NaN and infinity both
    // land here, and casting either to int would be undefined.
    if (!(multiplier < static_cast<float>(GambleFormSideExperienceRateService::kMaxMultiplier))) {
        return GambleFormSideExperienceRateService::kMaxMultiplier;
    }
    return static_cast<int>(multiplier);
}

}  // namespace

GambleFormSideExperienceRateService* GambleFormSideExperienceRateService::create(SymbolRatesService* rates) {
    return qx::createWith(new (std::nothrow) GambleFormSideExperienceRateService(), rates);
}

bool GambleFormSideExperienceRateService::init(SymbolRatesService* rates) {
    m_pSymbolRates = rates;
    return true;
}

int GambleFormSideExperienceRateService::countMultiplier(int wildWeight, int totalWeight) {
    const float p = static_cast<float>(wildWeight) / static_cast<float>(totalWeight);
    return capped(1.f / (p * p * std::pow(1.f - p, 13.f)) - 1.f);
}

// For example, a total of 100 and a symbol weight of 8 give 12.5 - 1 = 11.5, truncated to 11.
int GambleFormSideExperienceRateService::positionMultiplier(int totalWeight, int symbolWeight) {
    return capped(static_cast<float>(totalWeight) / static_cast<float>(symbolWeight) - 1.f);
}

qx::Array* GambleFormSideExperienceRateService::getDefaultGambleArray() const {
    // Without the service the weights are all 0, and 0 / 0 is NaN, which the cap turns into 50.
    const int wild = m_pSymbolRates ? m_pSymbolRates->returnWildSymbolRate() : 0;
    const int total = m_pSymbolRates ? m_pSymbolRates->returnRateTotalNum() : 0;
    const int seven = m_pSymbolRates ? m_pSymbolRates->returnNormalSymbolRate(kPositionSymbol) : 0;
    qx::Array* gambles = qx::Array::create();
    if (!gambles) return nullptr;
    gambles->addObject(
        GambleFormSymbolCountAttributeData::create(0, countMultiplier(wild, total), WILD_SYMBOL, kWildCount));
    gambles->addObject(GambleFormSymbolPositionAttributeData::create(
        1, positionMultiplier(total, seven), static_cast<SYMBOL_TYPE>(kPositionSymbol), kPosition));
    gambles->addObject(GambleFormLineWinAttributeData::create(2, kLineWinMultiplier));
    return gambles;
}
