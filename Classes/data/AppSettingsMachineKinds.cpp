// Which kind of machine a theme tag names: the stage family that plays it and the features it has. The
// tag sets are in MachineKindTable; the rules here combine them with the theme lists of the jackpot
// managers and side experiences, which own those lists.

#include <string>

#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/DataHooks.h"
#include "data/FeatureThemes.h"
#include "data/GameConstants.h"
#include "data/MachineKindTable.h"

namespace {

// Shortens the table lookup for the one-line checks below. A kind that needs more than a tag set
// is put together under the composite rules instead.
bool isOfKind(MachineKind kind, const std::string& tag) {
    return MachineKindTable::isOfKind(kind, tag);
}

}  // namespace

// ---- membership -------------------------------------------------------------------------------------------

bool AppSettings::isGuaranteedWilds(const std::string& tag) {
    return isOfKind(MachineKind::GuaranteedWilds, tag);
}

// Asks about the lounge's entry kind. isVipLoungeTheme asks about the machines inside the lounge
// and isVipTheme about a third kind, so the three checks are not interchangeable.
bool AppSettings::isVIPLounge(const std::string& tag) {
    return isOfKind(MachineKind::VipLoungeEntry, tag);
}

bool AppSettings::isExpandingWilds(const std::string& tag) {
    return isOfKind(MachineKind::ExpandingWilds, tag);
}

bool AppSettings::isTallWilds(const std::string& tag) {
    return isOfKind(MachineKind::TallWilds, tag);
}

// Makes a machine eligible for the simulator but does not by itself give it constant odds.
bool AppSettings::isCascadingReels(const std::string& tag) {
    return isOfKind(MachineKind::CascadingReels, tag);
}

// Counts in two composite rules: a tag of this kind has constant odds and is also accepted by the
// simulator, unless it is played with black diamonds.
bool AppSettings::isConstantReelsStage(const std::string& tag) {
    return isOfKind(MachineKind::ConstantReels, tag);
}

bool AppSettings::isCascadingWithSideExperiencesMachine(const std::string& tag) {
    return isOfKind(MachineKind::CascadingWithSideExperiences, tag);
}

bool AppSettings::isSpinWithSideExperiencesMachine(const std::string& tag) {
    return isOfKind(MachineKind::SpinWithSideExperiences, tag);
}

bool AppSettings::isAllWaysTheme(const std::string& tag) {
    (void)tag;
    // No tag has this feature; the answer is the same whatever is passed.
    return false;
}

bool AppSettings::isExplodingReels(const std::string& tag) {
    return isOfKind(MachineKind::ExplodingReels, tag);
}

bool AppSettings::isSuperFastTheme(const std::string& tag) {
    return isOfKind(MachineKind::SuperFast, tag);
}

bool AppSettings::isShuffleStage(const std::string& tag) {
    return isOfKind(MachineKind::Shuffle, tag);
}

bool AppSettings::isMatchAnyStage(const std::string& tag) {
    return isOfKind(MachineKind::MatchAny, tag);
}

bool AppSettings::isDiagonalReelSquareMachine(const std::string& tag) {
    return isOfKind(MachineKind::DiagonalReelSquare, tag);
}

bool AppSettings::isRetroStyleMachineReels(const std::string& tag) {
    return isOfKind(MachineKind::RetroStyleReels, tag);
}

bool AppSettings::isReSpinStage(const std::string& tag) {
    return isOfKind(MachineKind::ReSpin, tag);
}

bool AppSettings::isInstantJackpotMachine(const std::string& tag) {
    return isOfKind(MachineKind::InstantJackpot, tag);
}

bool AppSettings::isAdventureMap(const std::string& tag) {
    return isOfKind(MachineKind::AdventureMap, tag);
}

// Gives a machine constant odds but, unlike the re-spin and instant jackpot kinds, does not make
// it eligible for the simulator.
bool AppSettings::isVideoPoker(const std::string& tag) {
    return isOfKind(MachineKind::VideoPoker, tag);
}

bool AppSettings::isHauntedHouseMachine(const std::string& tag) {
    return isOfKind(MachineKind::HauntedHouse, tag);
}

bool AppSettings::isChristmasMachine(const std::string& tag) {
    return isOfKind(MachineKind::Christmas, tag);
}

// This is the check the simulator rule uses. The constant-odds rules ask isBetDependentBarMachine
// instead, so a tag added to this kind does not gain constant odds through it.
bool AppSettings::isBarMachine(const std::string& tag) {
    return isOfKind(MachineKind::Bar, tag);
}

bool AppSettings::isMachine(const std::string& tag) {
    // The test is inverted: the table lists what is not a slot, and any tag outside that list
    // counts as a machine, including a misspelt one.
    return !isOfKind(MachineKind::NotASlot, tag);
}

// The popular tab's filter uses this to let lounge machines through although they are not in the
// ordered lobby list, provided the lounge's assets are available.
bool AppSettings::isVipLoungeTheme(const std::string& tag) {
    return isOfKind(MachineKind::VipLoungeMachine, tag);
}

bool AppSettings::isTournament(const std::string& tag) {
    return isOfKind(MachineKind::Tournament, tag);
}

bool AppSettings::isDefaultSpinReels(const std::string& tag) {
    return isOfKind(MachineKind::DefaultSpinReels, tag);
}

// True means the rotating jackpot is off for the tag, so callers must read the answer the other
// way round from the feature checks.
bool AppSettings::isRotatingJackpotDisable(const std::string& tag) {
    return isOfKind(MachineKind::RotatingJackpotDisabled, tag);
}

bool AppSettings::isOnePieceBackgroundMachine(const std::string& tag) {
    return isOfKind(MachineKind::OnePieceBackground, tag);
}

bool AppSettings::isVipTheme(const std::string& tag) {
    return isOfKind(MachineKind::VipTheme, tag);
}

bool AppSettings::is100LinesMachine(const std::string& tag) {
    return isOfKind(MachineKind::HundredLines, tag);
}

bool AppSettings::isBetWithGemsTheme(const std::string& tag) {
    return isOfKind(MachineKind::BetWithGems, tag);
}

bool AppSettings::isUsingSlotNetworkOddsSystem(const std::string& tag) {
    return isOfKind(MachineKind::SlotNetworkOdds, tag);
}

bool AppSettings::shouldAddExtraFreeSpinForRegularSpinOnly(const std::string& tag) {
    return isOfKind(MachineKind::ExtraFreeSpinForRegularSpinOnly, tag);
}

// ---- fixed answers ----------------------------------------------------------------------------------------

bool AppSettings::isParticleDrawLineModeMachine(const std::string& tag) {
    (void)tag;
    return false;
}

bool AppSettings::isDynamicLineDrawingEnabledOnTheme(const std::string& tag) {
    (void)tag;
    return true;
}

int AppSettings::getSpecialAreaForThemeTag(const std::string& tag) {
    (void)tag;
    // The same area for every tag; the argument has no influence.
    return 1;
}

// ---- composite rules --------------------------------------------------------------------------------------

bool AppSettings::isConstantOddsStage(const std::string& tag) {
    // One match is enough, so a feature added to any of these lists changes the machine's odds
    // class too. That in turn turns classic events off for it, unless
    // isConstantOddsStageWithClassicEvents also holds.
    return isConstantReelsStage(tag) || isReSpinStage(tag) || isVideoPoker(tag) ||
           FeatureThemes::hasProgressiveJackpot(tag) || FeatureThemes::hasRainbowJackpot(tag) ||
           isInstantJackpotMachine(tag) || FeatureThemes::hasFactionCombat(tag) ||
           FeatureThemes::hasCascadeCountBar(tag) || FeatureThemes::hasDxball(tag) || FeatureThemes::hasTrail(tag) ||
           FeatureThemes::hasScrabble(tag) || isOfKind(MachineKind::ConstantOddsListed, tag) ||
           isBetDependentBarMachine(tag) || isOfKind(MachineKind::ConstantOddsCascadingListed, tag);
}

bool AppSettings::isConstantOddsStageWithClassicEvents(const std::string& tag) {
    // Lists the exceptions among constant-odds machines. Bet-dependent bar machines appear in both
    // rules, so they have constant odds and still keep classic events.
    return isOfKind(MachineKind::ConstantOddsWithClassicEvents, tag) || isBetDependentBarMachine(tag);
}

bool AppSettings::isClassicEventsSupported(const std::string& tag) {
    // Checked first because the currency overrules every list: a black diamonds machine gets no
    // classic events even when it is named among the exceptions.
    if (getCurrencyBetForTheme(tag) == CURRENCY_BLACK_DIAMONDS) return false;
    // Machines without constant odds pass at once. A video poker tag has constant odds, so it
    // passes only if the exception rule names it as well.
    return !isConstantOddsStage(tag) || isConstantOddsStageWithClassicEvents(tag);
}

bool AppSettings::isThemeSupportedInSimulator(const std::string& tag) {
    if (getCurrencyBetForTheme(tag) == CURRENCY_BLACK_DIAMONDS) return false;
    // The super-fast and expanding-wild machines are the simulator's remaining five.
    return isDefaultSpinReels(tag) || isCascadingReels(tag) || isConstantReelsStage(tag) ||
           isCascadingWithSideExperiencesMachine(tag) || isSpinWithSideExperiencesMachine(tag) || isReSpinStage(tag) ||
           isInstantJackpotMachine(tag) || isBarMachine(tag) || isSuperFastTheme(tag) || isExpandingWilds(tag);
}

bool AppSettings::isNormalJackpotDisabledForTheme(const std::string& tag) {
    // A rainbow or progressive jackpot switches the normal one off without the tag being listed in
    // the table; the list is for the remaining cases.
    return isOfKind(MachineKind::NormalJackpotDisabledListed, tag) || FeatureThemes::hasRainbowJackpot(tag) ||
           FeatureThemes::hasProgressiveJackpot(tag);
}

bool AppSettings::shouldMoveJackpotHeader(const std::string& tag) {
    // A listed tag is settled here, so the purchase bar hook is asked only about tags the table
    // does not name.
    if (isOfKind(MachineKind::MovesJackpotHeaderListed, tag)) return true;
    return DataHooks::get().hasPurchaseBar(tag);
}

bool AppSettings::isPromotionalTheme(const std::string& tag) {
    // Depends on the theme's button type in GameConstants and not on the machine-kind table, so
    // adding a tag to a table set does not make it promotional.
    return GameConstants::sharedGameConstants()->returnThemeButtonTypeForStageByTag(tag) ==
           THEME_BUTTON_TYPE_PROMOTIONAL;
}
