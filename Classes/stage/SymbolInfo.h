#pragma once
// One reel symbol of the open machine: its name, type, animation frames and pay values. The stage builds the
// 16 of its symbol table when the machine definition is loaded and owns them while the machine is open.
//
// Pay values are kept longest run first: entry 0 pays 5 in a row, 1 pays 4, 2 pays 3, 3 pays 2. A symbol
// pays on a run of at least 6 - nMatch symbols and holds nMatch values.

#include <string>

#include "data/SymbolType.h"
#include "nodes/Node.h"

class SymbolInfo : public qx::Node {
public:
    static constexpr int kScoreSlots = 11;

    static SymbolInfo* create();
    bool init() override;

    int getNAnimationNum() const { return nAnimationNum; }
    void setNAnimationNum(int count) { nAnimationNum = count; }
    SYMBOL_TYPE getNType() const { return nType; }
    void setNType(SYMBOL_TYPE type) { nType = type; }
    int getNMatch() const { return nMatch; }
    void setNMatch(int match) { nMatch = match; }
    int getNReplaceIdx() const { return nReplaceIdx; }
    void setNReplaceIdx(int index) { nReplaceIdx = index; }
    int getNReplaceCoin() const { return nReplaceCoin; }
    void setNReplaceCoin(int coin) { nReplaceCoin = coin; }
    int getNArrayIdx() const { return nArrayIdx; }
    void setNArrayIdx(int index) { nArrayIdx = index; }
    std::string getSzName() const { return szName; }
    void setSzName(const std::string& name) { szName = name; }
    bool getFReplaced() const { return fReplaced; }
    void setFReplaced(bool replaced) { fReplaced = replaced; }
    bool getFUnlock() const { return fUnlock; }
    void setFUnlock(bool unlocked) { fUnlock = unlocked; }

    // Appends a pay value; a value beyond the last slot is logged and dropped.
    void setScoreInfo(float value);
    int getScoreCount() const { return scoreCount; }
    // Entry i (0 outside the slots, logged).
    float getScoreInfo(int i) const;
    void setScoreInfoAtIndex(int i, float value);
    // The pay value for k = 5 - run length: entry k for k from 0 to 3, and 4.0 for any other k.
    float returnScoreInfo(int k) const;

private:
    SymbolInfo() = default;

    int nAnimationNum = 0;
    int nMatch = 0;
    int nArrayIdx = 0;
    int nReplaceIdx = -1;
    int nReplaceCoin = 0;
    float scoreInfo[kScoreSlots] = {};
    int scoreCount = 0;
    std::string szName;
    bool fReplaced = false;
    bool fUnlock = false;
    SYMBOL_TYPE nType = NORMAL_SYMBOL1;
};
