#pragma once
// The compiled-in tag sets behind AppSettings' machine-kind predicates. A machine's kind is decided by an
// exact, case-sensitive match of its whole tag against the set of that kind.

#include <set>
#include <string>

enum class MachineKind {
    GuaranteedWilds,
    VipLoungeEntry,  // the lobby's entry to the VIP lounge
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
};

class MachineKindTable {
public:
    MachineKindTable() = delete;

    // The tags of that kind; an empty set for a kind without machines.
    static const std::set<std::string>& tagsOfKind(MachineKind kind);
};
