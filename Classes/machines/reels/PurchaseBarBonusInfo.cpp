/*
 * Turns one bar entry of the package data into a bonus kind, a step symbol and a list of steps for
 * a bar to read. The texts are copied, but the step array is kept by reference, and positions and
 * bonuses are read from it anew at each call. A value of the wrong type counts as missing, and
 * each reader has its own fallback.
 */
#include "machines/reels/PurchaseBarBonusInfo.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/String.h"

using namespace qx;

namespace {

// The package file is data, so a position or bonus may be a number or a text of one; a value that is
// neither, or not finite, reads as missing.
bool readNumber(const Dictionary* step, const char* key, float& out) {
    if (!step) return false;
    // A double beyond the float range may not be narrowed.
    double number = 0.0;
    // On failure out is left untouched, so the zero a caller put there stands as its default.
    if (!ParseUtils::readNumber(step->objectForKey(key), -FLT_MAX, FLT_MAX, number)) return false;
    out = static_cast<float>(number);
    return true;
}

std::string readText(const Dictionary* dictionary, const char* key) {
    const auto* text = dynamic_cast<const String*>(dictionary->objectForKey(key));
    return text ? text->getString() : std::string();
}

}  // namespace

PurchaseBarBonusInfo* PurchaseBarBonusInfo::parsePurchaseBarInfoDictionary(Dictionary* dictionary) {
    auto* info = new (std::nothrow) PurchaseBarBonusInfo();
    if (!info) return nullptr;
    info->autorelease();
    // The autorelease pool later drops the reference made by new; this retain is the one the
    // caller has to release.
    info->retain();
    info->setBarInfoDefinitionsFromDictionary(dictionary);
    return info;
}

PurchaseBarBonusInfo::~PurchaseBarBonusInfo() {
    if (m_pSteps) m_pSteps->release();
}

void PurchaseBarBonusInfo::setBarInfoDefinitionsFromDictionary(Dictionary* dictionary) {
    if (!dictionary) return;
    m_sStageTag = readText(dictionary, "themeTag");
    m_nBonusType = getBonusTypeFromString(readText(dictionary, "bonusType"));
    auto* steps = dynamic_cast<Array*>(dictionary->objectForKey("steps"));
    // The new array is retained before the old one is released, so passing the same dictionary
    // twice cannot free the array in between.
    if (steps) steps->retain();
    if (m_pSteps) m_pSteps->release();
    m_pSteps = steps;
    m_sStepSymbol = readText(dictionary, "stepSymbol");
}

int PurchaseBarBonusInfo::getBonusTypeFromString(const std::string& text) {
    if (text == "win_multiplier") return WIN_MULTIPLIER;
    if (text == "free_spins_increase") return FREE_SPINS_INCREASE;
    if (text == "respin_increase") return RESPIN_INCREASE;
    return NO_BAR;
}

int PurchaseBarBonusInfo::getNumberOfSteps() const {
    return m_pSteps ? static_cast<int>(m_pSteps->count()) : 0;
}

std::vector<float> PurchaseBarBonusInfo::getStepPositions() const {
    std::vector<float> positions;
    for (int i = 0; i < getNumberOfSteps(); ++i) {
        float position = 0.f;
        if (readNumber(dynamic_cast<const Dictionary*>(m_pSteps->objectAtIndex(i)), "position", position))
            positions.push_back(position);
    }
    return positions;
}

float PurchaseBarBonusInfo::getBonusForStep(int step) const {
    const int count = getNumberOfSteps();
    if (count == 0) return 0.f;
    // With four steps, -1 reads step 0 and 9 reads step 3. The empty case has to return first,
    // since clamping to an upper bound of -1 is undefined.
    step = std::clamp(step, 0, count - 1);
    float bonus = 0.f;
    readNumber(dynamic_cast<const Dictionary*>(m_pSteps->objectAtIndex(step)), "bonus", bonus);
    return bonus;
}
