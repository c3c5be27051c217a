// The machine kinds and the bet currency that the odds service and the stage set-up read.

#include <string>

#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/MachineKindTable.h"

// Answers whether a machine tag belongs to one kind at a time by asking MachineKindTable, so
// membership is decided in that table and not here. The bet currency is worked out from the same
// table through two more kinds, and no state is kept between calls.
bool AppSettings::isAutoRaiseMinimumBetGemBarMachine(const std::string& tag) {
    return MachineKindTable::isOfKind(MachineKind::AutoRaiseMinimumBetGemBar, tag);
}

bool AppSettings::isAutoRaiseMinimumBetCoinBarMachine(const std::string& tag) {
    return MachineKindTable::isOfKind(MachineKind::AutoRaiseMinimumBetCoinBar, tag);
}

bool AppSettings::isBetDependentBarMachine(const std::string& tag) {
    return MachineKindTable::isOfKind(MachineKind::BetDependentBar, tag);
}

bool AppSettings::isMegaFreeSpinsMachine(const std::string& tag) {
    return MachineKindTable::isOfKind(MachineKind::MegaFreeSpins, tag);
}

bool AppSettings::isCascadingWithPurchaseDependentBarMultiplier(const std::string& tag) {
    return MachineKindTable::isOfKind(MachineKind::PurchaseDependentBarMultiplier, tag);
}

bool AppSettings::isCascadingWithPurchaseDependentBarFreeSpins(const std::string& tag) {
    return MachineKindTable::isOfKind(MachineKind::PurchaseDependentBarFreeSpins, tag);
}

// The gem kind is asked first, so it wins if a tag is of both kinds. A tag of neither kind bets
// coins; there is no error value to check for.
int AppSettings::getCurrencyBetForTheme(const std::string& tag) {
    if (MachineKindTable::isOfKind(MachineKind::GemBetCurrency, tag)) return CURRENCY_GEMS;
    if (MachineKindTable::isOfKind(MachineKind::BlackDiamondBetCurrency, tag)) return CURRENCY_BLACK_DIAMONDS;
    return CURRENCY_COINS;
}
