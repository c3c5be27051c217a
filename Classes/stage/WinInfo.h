#pragma once
// One win of the current evaluation: the winning symbol, how many matched, the payline (1-based; 1 for a
// win that is not a line win) and the cells of the win. The stage's win array holds them from one
// evaluation to the next.

#include "nodes/Node.h"

class SymbolInfo;

class WinInfo : public qx::Node {
public:
    static constexpr int kSlots = 16;

    static WinInfo* create();
    bool init() override;
    ~WinInfo() override;

    // The setter keeps a reference to the symbol.
    SymbolInfo* getSymInfo() const { return symInfo; }
    void setSymInfo(SymbolInfo* symbol);
    int getNMatchNum() const { return nMatchNum; }
    void setNMatchNum(int count) { nMatchNum = count; }
    int getNLineIdx() const { return nLineIdx; }
    void setNLineIdx(int index) { nLineIdx = index; }
    // The winning cell of reel i, or the position of the i-th counted symbol; i from 0 to 15. An index
    // outside is logged (the getter then answers 0).
    int getSlotIdx(int i) const;
    void setSlotIdx(int i, int value);
    // A run of wilds on a payline, recorded before the symbol run of the same line.
    bool getIsWildRun() const { return isWildRun; }
    void setIsWildRun(bool wildRun) { isWildRun = wildRun; }

protected:
    // Machine classes derive their own win records.
    WinInfo() = default;

private:
    int nMatchNum = 0;
    int nLineIdx = 0;
    SymbolInfo* symInfo = nullptr;
    int slotIdx[kSlots] = {};
    bool isWildRun = false;
};
