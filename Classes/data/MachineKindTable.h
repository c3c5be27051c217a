#pragma once
// The compiled-in tag sets behind AppSettings' machine-kind predicates. A machine's kind is decided by an
// exact, case-sensitive match of its whole tag against the set of that kind.

#include <set>
#include <string>
#include <vector>

enum class MachineKind {
    GuaranteedWilds,
    VipLoungeEntry,    // the lobby's entry to the VIP lounge
    VipLoungeMachine,  // the machines inside the VIP lounge
    ExpandingWilds,
    TallWilds,
    CascadingReels,
    ConstantReels,
    CascadingWithSideExperiences,
    SpinWithSideExperiences,
    ExplodingReels,
    SuperFast,
    Shuffle,
    MatchAny,
    DiagonalReelSquare,
    RetroStyleReels,
    ReSpin,
    InstantJackpot,
    AdventureMap,
    VideoPoker,
    HauntedHouse,
    Christmas,
    Bar,
    NotASlot,  // the lobby entries and games that are not slot machines
    Tournament,
    DefaultSpinReels,
    RotatingJackpotDisabled,
    OnePieceBackground,
    VipTheme,  // the VIP machines of the lobby (not the lounge's)
    HundredLines,
    BetWithGems,  // a list of its own, not derived from the bet currency
    SlotNetworkOdds,
    ExtraFreeSpinForRegularSpinOnly,
    AutoRaiseMinimumBetGemBar,
    AutoRaiseMinimumBetCoinBar,
    BetDependentBar,
    MegaFreeSpins,
    PurchaseDependentBarMultiplier,
    PurchaseDependentBarFreeSpins,
    GemBetCurrency,
    BlackDiamondBetCurrency,
    // Rule inputs: the tags that a composite predicate names itself, beside the kinds it consults.
    ConstantOddsListed,
    ConstantOddsCascadingListed,
    ConstantOddsWithClassicEvents,
    NormalJackpotDisabledListed,
    MovesJackpotHeaderListed,
};

class MachineKindTable {
public:
    MachineKindTable() = delete;

    // The tags of that kind; an empty set for a kind without machines.
    static const std::set<std::string>& tagsOfKind(MachineKind kind);
    static bool isOfKind(MachineKind kind, const std::string& tag);

    // The 13 machines of the VIP lounge in the lounge's own order (the set of VipLoungeMachine).
    static const std::vector<std::string>& vipLoungeMachines();
};
