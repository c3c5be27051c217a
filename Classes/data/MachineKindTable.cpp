// Which machines belong to which stage family or feature. A tag missing here makes a machine open as the
// wrong kind or bet in the wrong currency, so the sets are checked by size and spot values in the tests.

#include "data/MachineKindTable.h"

#include <map>

namespace {

using TagSet = std::set<std::string>;

// This vector is the one list of lounge machines: kinds() fills the VipLoungeMachine set from it
// and vipLoungeMachines() hands it out, so a tag added here reaches both the order and the
// membership test. A tag written twice would stand twice in the vector but once in the set, and
// the two sizes would differ.
const std::vector<std::string>& loungeOrder() {
    // Being local to the function, the list is built on the first call, so kinds() can use it
    // while building its own table without depending on the order in which globals are
    // initialised. It is not changed afterwards, and the returned reference stays valid while the
    // program runs.
    static const std::vector<std::string> kLounge = {"romance_of_three_kingdoms",
                                                     "tiger_blizzard_2",
                                                     "peking_opera",
                                                     "vegas_victory",
                                                     "glamorous_70",
                                                     "enchanted_india",
                                                     "royal_garden",
                                                     "tsars_wealth",
                                                     "ski_style",
                                                     "pyramid_princess",
                                                     "richaliens",
                                                     "epic_zeus",
                                                     "kitties"};
    return kLounge;
}

// A tag may sit in several rows: "aztec" is in CascadingReels, BetWithGems,
// PurchaseDependentBarFreeSpins, GemBetCurrency, ConstantOddsCascadingListed and
// ConstantOddsWithClassicEvents. Apart from VipLoungeMachine, which is filled from loungeOrder(),
// the rows are spelled out by hand, so a new machine must be entered in each set that applies.
// NotASlot, for instance, repeats the four AdventureMap tags; a fifth one added to AdventureMap
// alone would not be in NotASlot. Give a kind one row only: of two equal keys std::map keeps the
// first and silently drops the second with its tags.
const std::map<MachineKind, TagSet>& kinds() {
    // clang-format off
    static const std::map<MachineKind, TagSet> kTable = {
        {MachineKind::GuaranteedWilds, {"arabian", "circus", "french", "saintpatrick"}},
        {MachineKind::VipLoungeEntry, {"vip_lounge"}},
        {MachineKind::VipLoungeMachine, TagSet(loungeOrder().begin(), loungeOrder().end())},
        {MachineKind::ExpandingWilds, {"japan", "ladybug", "texas"}},
        {MachineKind::TallWilds, {
            "divinebattle", "dragon", "gladiator", "glamorous_70", "mermaid", "new_orleans", "richaliens",
            "royal_garden", "ski_style", "tsars_wealth", "valhalla"}},
        {MachineKind::CascadingReels, {
            "alien_spinvasion", "atlantis", "australia", "aztec", "baseball", "birds", "bluestreef", "cabaret",
            "classroom", "desert_night", "dogs", "electric", "enchanted_india", "epic_zeus", "everest", "fishbowl",
            "fishing", "flowers", "football", "four_seasons", "goblins", "golf", "hidden_forest", "howlingwolves",
            "jungle_adventure", "kitties", "kronos_mystery", "lostinca", "lucky_ladies", "luxury_cruise",
            "monster_trucks", "mysterymanor", "pirateslegends", "primal_age", "pyramid_princess",
            "robinson_crusoe", "spy", "super_heroes", "themepark", "tiger", "winning_spell", "witch"}},
        {MachineKind::ConstantReels, {
            "four_pandas", "lucky_leprechauns", "mighty_zeus", "phoenix_synergy", "purple_magic",
            "romance_of_three_kingdoms", "space_adventures", "three_dragons"}},
        {MachineKind::CascadingWithSideExperiences, {
            "arcade", "cavemen", "chess", "elemental", "jungle_fever", "lady_claus", "mushroom_story",
            "tesla_coil", "tiger_blizzard_2", "valor_and_glory", "wolfpack"}},
        {MachineKind::SpinWithSideExperiences, {
            "christmas2016", "dxball", "latino", "luxurious_ladies", "mad_scatter", "medusa", "mermaids_tale",
            "scrabble", "spin_of_fortune", "sushi_machine", "underwater_mystery", "winner"}},
        {MachineKind::ExplodingReels, {"Africa", "American", "medieval", "reel_sweet", "treasure"}},
        {MachineKind::SuperFast, {"aviator", "heroes"}},
        {MachineKind::Shuffle, {"fairytale"}},
        {MachineKind::MatchAny, {"casino_match", "christmas_2015_match", "dragon_match"}},
        {MachineKind::DiagonalReelSquare, {"gears_of_fortune"}},
        {MachineKind::RetroStyleReels, {"red_yellow_blue"}},
        {MachineKind::ReSpin, {"christmas_star", "double_dragon", "street_racer", "wonderland"}},
        {MachineKind::InstantJackpot, {"neon_stars"}},
        {MachineKind::AdventureMap, {"adventure_world", "adventure_space", "adventure_easter", "adventure_halloween"}},
        {MachineKind::VideoPoker, {"video_poker"}},
        {MachineKind::HauntedHouse, {"haunted"}},
        {MachineKind::Christmas, {"christmas_2014"}},
        {MachineKind::Bar, {
            "auction", "cats", "floating_islands", "football_fever", "german", "golden_totem", "jolly_easter",
            "spooky_treats", "ultras_fantastic", "zombie"}},
        {MachineKind::NotASlot, {
            "vip_lounge", "video_poker", "tournaments", "dragon_match", "casino_match", "christmas_2014",
            "adventure_world", "adventure_space", "adventure_easter", "adventure_halloween",
            "christmas_2015_match"}},
        {MachineKind::Tournament, {"tournaments"}},
        {MachineKind::DefaultSpinReels, {
            "alien", "aroundworld", "bingo", "candy", "casino", "christmas", "christmas_nights", "classic_slot",
            "cleopatra", "comic", "crafting", "custom", "diamonds", "diner", "dino_den", "egytian",
            "enchanted_india", "fairy", "farm", "forestanimals", "frozen_christmas", "halloween", "irish",
            "jungle", "leopards_secret", "mafia", "magic", "mermaids_tale", "monkey", "mythology", "northpole",
            "panda", "peking_opera", "pets", "pirates", "prehistoric", "retro", "rich", "richdogs", "rocknroll",
            "scientist", "scrabble", "surfing", "tropical", "underwater", "valentine", "vampires",
            "vegas_victory", "wildwest"}},
        {MachineKind::RotatingJackpotDisabled, {"romance_of_three_kingdoms"}},
        {MachineKind::OnePieceBackground, {"underwater_mystery"}},
        {MachineKind::VipTheme, {
            "atlantis", "auction", "classic_slot", "diamonds", "divinebattle", "double_dragon", "electric",
            "four_seasons", "gladiator", "golf", "kitties", "luxury_cruise", "primal_age", "rich", "richdogs",
            "super_heroes", "tiger"}},
        {MachineKind::HundredLines, {
            "electric", "enchanted_india", "epic_zeus", "flowers", "golf", "heroes", "kitties", "peking_opera",
            "pyramid_princess", "super_heroes", "tesla_coil"}},
        {MachineKind::BetWithGems, {
            "arcade", "aztec", "casino_match", "chess", "dogs", "double_dragon", "elemental", "gears_of_fortune",
            "reel_sweet", "street_racer", "tesla_coil", "tiger_blizzard_2", "valor_and_glory", "wonderland"}},
        {MachineKind::SlotNetworkOdds, {"mad_scatter"}},
        {MachineKind::ExtraFreeSpinForRegularSpinOnly, {"luxurious_ladies", "spin_of_fortune"}},
        {MachineKind::AutoRaiseMinimumBetGemBar, {"floating_islands", "golden_totem", "ultras_fantastic"}},
        {MachineKind::AutoRaiseMinimumBetCoinBar, {"cats", "football_fever", "spooky_treats"}},
        {MachineKind::BetDependentBar, {
            "auction", "cats", "floating_islands", "football_fever", "golden_totem", "jolly_easter",
            "ultras_fantastic", "zombie"}},
        {MachineKind::MegaFreeSpins, {"frozen_christmas", "leopards_secret"}},
        {MachineKind::PurchaseDependentBarMultiplier, {"dogs", "fishbowl"}},
        {MachineKind::PurchaseDependentBarFreeSpins, {"aztec", "hidden_forest"}},
        {MachineKind::GemBetCurrency, {
            "arcade", "aztec", "casino_match", "chess", "christmas_star", "dogs", "double_dragon", "elemental",
            "fishbowl", "floating_islands", "golden_totem", "hidden_forest", "lady_claus", "mushroom_story",
            "reel_sweet", "tesla_coil", "tiger_blizzard_2", "ultras_fantastic", "valor_and_glory", "wonderland"}},
        {MachineKind::BlackDiamondBetCurrency, {
            "dxball", "gears_of_fortune", "mermaids_tale", "phoenix_synergy", "scrabble", "spin_of_fortune",
            "sushi_machine", "underwater_mystery", "winner", "wolfpack"}},
        {MachineKind::ConstantOddsListed, {
            "arcade", "cats", "christmas2016", "christmas_2014", "fairytale", "firefighter", "floating_islands",
            "football_fever", "gears_of_fortune", "goaltime", "golden_totem", "lady_claus", "latino",
            "luxurious_ladies", "mad_scatter", "mermaids_tale", "spin_of_fortune", "spooky_treats",
            "sushi_machine", "ultras_fantastic", "underwater_mystery", "winner"}},
        {MachineKind::ConstantOddsCascadingListed, {
            "aztec", "dogs", "fishbowl", "frozen_christmas", "hidden_forest", "leopards_secret"}},
        {MachineKind::ConstantOddsWithClassicEvents, {
            "alien_spinvasion", "aztec", "birds", "cats", "cavemen", "christmas_2014", "christmas_star",
            "cleopatras_dream", "dogs", "double_dragon", "fairytale", "fishbowl", "floating_islands",
            "football_fever", "frozen_christmas", "golden_totem", "hidden_forest", "howlingwolves",
            "jungle_adventure", "jungle_fever", "leopards_secret", "lucky_ladies", "mad_scatter",
            "monster_trucks", "neon_stars", "spooky_treats", "street_racer", "ultras_fantastic",
            "valor_and_glory", "wonderland"}},
        {MachineKind::NormalJackpotDisabledListed, {
            "christmas2016", "four_pandas", "latino", "lucky_leprechauns", "luxurious_ladies", "mad_scatter",
            "mighty_zeus", "neon_stars", "phoenix_synergy", "purple_magic", "romance_of_three_kingdoms",
            "space_adventures", "three_dragons", "video_poker"}},
        {MachineKind::MovesJackpotHeaderListed, {
            "auction", "cats", "cavemen", "christmas_2014", "floating_islands", "football_fever", "german",
            "golden_totem", "jolly_easter", "mushroom_story", "tesla_coil", "tiger_blizzard_2",
            "ultras_fantastic", "zombie"}},
    };
    // clang-format on
    return kTable;
}

}  // namespace

// The sets iterate in byte order, not in the order typed in the table, and capitals sort before
// small letters: ExplodingReels gives "Africa" and "American" ahead of "medieval". For
// VipLoungeMachine "enchanted_india" therefore comes first, so code that needs the lounge's own
// order must take vipLoungeMachines() instead.
const std::set<std::string>& MachineKindTable::tagsOfKind(MachineKind kind) {
    // The result is a reference, so the empty answer has to outlive the call too; without static
    // the caller would hold a dangling one. Each enumerator has a row at present, which leaves
    // this as the answer for a kind added to the enum before it gets its tags.
    static const TagSet kNone;
    auto it = kinds().find(kind);
    return it == kinds().end() ? kNone : it->second;
}

// The answer covers just the set asked for, and related kinds can disagree about one tag.
// "street_racer" is in BetWithGems but in neither GemBetCurrency nor BlackDiamondBetCurrency,
// "gears_of_fortune" is in BetWithGems and in BlackDiamondBetCurrency, and "fishbowl" is in
// GemBetCurrency but not in BetWithGems. Ask for the very kind that is meant rather than inferring
// it from another.
bool MachineKindTable::isOfKind(MachineKind kind, const std::string& tag) {
    // Tags that share a beginning stay apart: "tiger" is in CascadingReels, while
    // "tiger_blizzard_2" is not and is found under CascadingWithSideExperiences. An unknown or
    // empty tag is in no set and gives false for every kind, so a misspelt tag shows up as a
    // missing feature and not as an error.
    return tagsOfKind(kind).count(tag) != 0;
}

// Hands out the shared vector itself, not a copy, running from "romance_of_three_kingdoms" to
// "kitties". To test a single tag, isOfKind() with VipLoungeMachine looks it up in the set without
// walking this list.
const std::vector<std::string>& MachineKindTable::vipLoungeMachines() {
    return loungeOrder();
}
