// Which machines belong to which stage family or feature. A tag missing here makes a machine open as the
// wrong kind, so the sets are checked by size and spot values in the tests.

#include "data/MachineKindTable.h"

#include <map>

namespace {

using TagSet = std::set<std::string>;

const std::map<MachineKind, TagSet>& kinds() {
    // clang-format off
    static const std::map<MachineKind, TagSet> kTable = {
        {MachineKind::GuaranteedWilds, {"arabian", "circus", "french", "saintpatrick"}},
        {MachineKind::VipLoungeEntry, {"vip_lounge"}},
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
    };
    // clang-format on
    return kTable;
}

}  // namespace

const std::set<std::string>& MachineKindTable::tagsOfKind(MachineKind kind) {
    static const TagSet kNone;
    auto it = kinds().find(kind);
    return it == kinds().end() ? kNone : it->second;
}
