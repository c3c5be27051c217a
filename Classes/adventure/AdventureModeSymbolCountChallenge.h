#pragma once
// Collect a number of one symbol: every visible copy on the window at the end of a spin counts (only in
// winning spins when the definition says so), and each cascade step of a cascading machine counts again.

#include <new>

#include "adventure/AdventureModeChallenge.h"

class AdventureModeSymbolCountChallenge : public AdventureModeChallenge {
public:
    static AdventureModeSymbolCountChallenge* create() {
        return qx::createWith(new (std::nothrow) AdventureModeSymbolCountChallenge());
    }

    qx::Dictionary* serializeProgressToDictionary() const override;
    void deserializeProgressFromDictionary(qx::Dictionary* progress) override;
    void handleEvent(AdventureModeChallengeEventType type, qx::Dictionary* event) override;
    void resetProgress() override;
    void updateChallengeTarget(qx::Dictionary* changes) override;
    void setChallengeDefinitionsFromDictionary(qx::Dictionary* definition) override;
    void print() const override;
    void simulateCompletion() override;
    void reset() override;
    bool init() override;
    float getProgressPercentage() const override { return percentOf(_symbolCount, _targetSymbolCount); }

    // The symbol's index in the machine's symbol table.
    int getSymbol() const { return _symbol; }
    int getTargetSymbolCount() const { return _targetSymbolCount; }
    bool getCountOnlyInWinningSpins() const { return _countOnlyInWinningSpins; }
    int getSymbolCount() const { return _symbolCount; }

protected:
    AdventureModeSymbolCountChallenge() = default;

private:
    int _symbol = 0;
    int _targetSymbolCount = 0;
    bool _countOnlyInWinningSpins = false;
    int _symbolCount = 0;
};
