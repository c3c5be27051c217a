/*
 * Fills and reads a symbol's pay values in a fixed array, appending through a running count and
 * checking indices so that a bad one is logged instead of reaching outside the slots.
 */
#include "stage/SymbolInfo.h"

#include "data/SmartLogger.h"

SymbolInfo* SymbolInfo::create() {
    return qx::createWith(new (std::nothrow) SymbolInfo());
}

bool SymbolInfo::init() {
    if (!Node::init()) return false;
    nAnimationNum = 0;
    nMatch = 0;
    nArrayIdx = 0;
    nReplaceIdx = -1;
    nReplaceCoin = 0;
    for (float& value : scoreInfo) value = 0.f;
    scoreCount = 0;
    szName.clear();
    fReplaced = false;
    fUnlock = false;
    nType = NORMAL_SYMBOL1;
    return true;
}

void SymbolInfo::setScoreInfo(float value) {
    if (scoreCount >= kScoreSlots) {
        SmartLogger::log("SymbolInfo::setScoreInfo - %s holds %d pay values already", szName.c_str(), kScoreSlots);
        return;
    }
    scoreInfo[scoreCount++] = value;
}

float SymbolInfo::getScoreInfo(int i) const {
    if (i < 0 || i >= kScoreSlots) {
        SmartLogger::log("SymbolInfo::getScoreInfo - no pay value %d", i);
        return 0.f;
    }
    return scoreInfo[i];
}

// Leaves scoreCount alone, so a later append can still overwrite this slot.
void SymbolInfo::setScoreInfoAtIndex(int i, float value) {
    if (i < 0 || i >= kScoreSlots) {
        SmartLogger::log("SymbolInfo::setScoreInfoAtIndex - no pay value %d", i);
        return;
    }
    scoreInfo[i] = value;
}

// A run of 4 gives k = 1 and reads entry 1; a run of 1 gives k = 4 and so 4.0.
float SymbolInfo::returnScoreInfo(int k) const {
    if (k < 0 || k > 3) return 4.0f;
    return scoreInfo[k];
}
