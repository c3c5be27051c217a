#pragma once
// What the wild machines' tests share: strips written from type codes, so a spin lays exactly the cells a
// case names, and a strip read back as codes. A machine class is probed through this template; a test that
// widens the probe names its own class as the second argument, so create() makes that one. The fixture
// opens a probe and spins it with the strips given.
//
// Codes: '0' to '9' the normal types, 'S' scatter, 'B' bonus, 'J' jackpot, 'M' mystery box, 'W' wild; '?'
// for an empty or unknown cell.

#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Ref.h"
#include "data/AppSettings.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"

namespace wildtest {

inline int typeForCode(char code) {
    switch (code) {
        case 'S':
            return 11;
        case 'B':
            return 12;
        case 'J':
            return 13;
        case 'M':
            return 14;
        case 'W':
            return 15;
        default:
            return code - '0';
    }
}

inline char codeForType(int type) {
    static const char kCodes[] = "0123456789-SBJMW";
    return type >= 0 && type < 16 ? kCodes[type] : '?';
}

template <typename Machine, typename Self = void>
class Probe : public Machine {
public:
    using Made = std::conditional_t<std::is_void_v<Self>, Probe, Self>;
    static Made* create() { return qx::createWith(new (std::nothrow) Made()); }

    using Machine::m_nReelLength;
    using Machine::m_pReelSymbols;

    // The top cells of each reel's next strip, bottom first and ending with the cell above the window;
    // the cells below them (from position 4) get the filler. Empty: the machine's own draws stand.
    std::vector<std::string> nextTops;
    char filler = '7';

    void fillReel(int reel) override {
        Machine::fillReel(reel);
        if (reel < 0 || reel >= static_cast<int>(nextTops.size())) return;
        const std::string& top = nextTops[reel];
        const int n = m_nReelLength[reel];
        for (int position = 4; position < n; ++position) {
            const int fromTop = position - (n - static_cast<int>(top.size()));
            this->placeReelSymbol(reel, position, typeForCode(fromTop >= 0 ? top[fromTop] : filler));
        }
    }

    // A whole strip of the codes (bottom first, positions 0 up), its length set to theirs.
    void buildStrip(int reel, const std::string& codes) {
        m_nReelLength[reel] = static_cast<int>(codes.size());
        for (int position = 0; position < static_cast<int>(codes.size()); ++position) {
            this->placeReelSymbol(reel, position, typeForCode(codes[position]));
        }
    }

    std::string stripText(int reel) {
        std::string text;
        for (int position = 0; position < m_nReelLength[reel]; ++position) text += cellCode(reel, position);
        return text;
    }

    char cellCode(int reel, int position) {
        SymbolSprite* cell = m_pReelSymbols[reel][position];
        return codeForType(cell && cell->getSymbolInfo() ? cell->getSymbolInfo()->getNType() : -1);
    }

protected:
    Probe() = default;
};

template <typename MachineProbe>
class WildStageFixture : public stagetest::StageFixture {
protected:
    // A level-up on the way is announced by the tooltip: the popup would hold the machine until tapped.
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    }

    MachineProbe* openMachine(const std::string& tag) { return openAs<MachineProbe>(tag); }

    // Spins with the strips' top cells given (bottom row first); whether the spin started.
    static bool startSpin(MachineProbe* machine, const std::vector<std::string>& tops) {
        machine->nextTops = tops;
        machine->processSpin();
        return machine->getSpinFlag();
    }

    bool runUntilReelsStop(MachineProbe* machine) {
        return runUntil([machine] { return !machine->isReelScheduled(4); });
    }
};

}  // namespace wildtest
