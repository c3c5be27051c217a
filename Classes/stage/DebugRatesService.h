#pragma once
// An odds service for trying out the surprises and special symbols by hand: each switch makes its feature
// come (nearly) every spin. No machine creates it; a developer wires it in place of the plain service.

#include "stage/SymbolRatesService.h"

class DebugRatesService : public SymbolRatesService {
public:
    static DebugRatesService* createWithOddsType(OddsType type);

    void setAllLines(bool on) { _allLines = on; }
    void setMoreLeprechauns(bool on) { _moreLeprechauns = on; }
    void setMoreRotatingSanta(bool on) { _moreRotatingSanta = on; }
    void setMoreBehindReels(bool on) { _moreBehindReels = on; }
    void setMoreGenies(bool on) { _moreGenies = on; }
    void setMoreFlyingSack(bool on) { _moreFlyingSack = on; }
    void setMoreFlyingDiamond(bool on) { _moreFlyingDiamond = on; }
    void setMoreScatter(bool on) { _moreScatter = on; }
    void setMoreBonus(bool on) { _moreBonus = on; }
    void setMoreMystery(bool on) { _moreMystery = on; }
    void setMoreJackpot(bool on) { _moreJackpot = on; }
    void setMoreWilds(bool on) { _moreWilds = on; }
    void setMoreMagicalChest(bool on) { _moreMagicalChest = on; }

    virtual bool returnWinAllLines() const { return _allLines; }

    int returnScatterSymbolRate() const override;
    int returnBonusSymbolRate() const override;
    int returnWildSymbolRate() const override;
    int returnJackpotSymbolRate() const override;
    int returnMysteryboxSymbolRate() const override;
    int returnRateTotalNum() const override;
    int returnMagicalChestAppearanceOdds() const override;
    int returnFlyingSackProbability() const override;
    int returnSpinsWithoutFlyingSack() const override;
    int returnFlyingDiamondProbability() const override;
    int returnSpinsWithoutFlyingDiamond() const override;
    int returnGenieProbability() const override;
    int returnSpinsWithoutGenie() const override;
    int returnLeprechaunProbability() const override;
    int returnSpinsWithoutLeprechaun() const override;
    int returnBehindReelsProbability() const override;
    int returnSpinsWithoutBehindReels() const override;
    // With the switch on: 1 once, and the switch goes off (the Santa is wanted once, not every spin).
    int returnRotatingSantaProbability() const override;
    int returnSpinsWithoutRotatingSanta() const override;

private:
    DebugRatesService() = default;

    bool _allLines = false;
    bool _moreLeprechauns = false;
    mutable bool _moreRotatingSanta = false;
    bool _moreBehindReels = false;
    bool _moreGenies = false;
    bool _moreFlyingSack = false;
    bool _moreFlyingDiamond = false;
    bool _moreScatter = false;
    bool _moreBonus = false;
    bool _moreMystery = false;
    bool _moreJackpot = false;
    bool _moreWilds = false;
    bool _moreMagicalChest = false;
};
