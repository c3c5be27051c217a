// The machine-kind predicates: the size of every tag set and spot values (a machine missing from its set
// opens as the wrong kind), exact and case-sensitive matching, and the tags that are no slot machine.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/MachineKindTable.h"
#include "machines/reels/PurchaseDependantManager.h"
#include "support/GameTest.h"

namespace {

// Checks the yes-or-no questions AppSettings answers about a machine tag against the tag sets in
// MachineKindTable and the catalogue in GameConstants. One table-driven test ties each listed
// predicate to its set. The later tests take the answers that combine several lists, such as
// constant odds, classic events, simulator support and jackpots, by running a predicate over the
// union of known tags and checking the resulting set's size and members. The expected counts are
// literals, so a machine added to or taken from a counted list needs its number changed here too.
// The fixture adds nothing to GameTest.
class MachineKindTest : public qxtest::GameTest {};

TEST_F(MachineKindTest, EveryKindHoldsItsMachines) {
    // One row ties a predicate to the table set it must mirror. The name only labels failures, so
    // a broken row can be told from the others in the shared loop.
    struct KindCase {
        const char* name;
        std::function<bool(const std::string&)> predicate;
        MachineKind kind;
        // The exact number of tags in the set. It has to change with the set, which makes every
        // addition or removal a deliberate step.
        size_t size;
        // Spot values, not the whole set: they pin a few tags by name, so swapping one of them for
        // another tag fails even though the size stays the same.
        std::vector<std::string> members;
    };
    // Rows may share tags, because a machine can be of several kinds at once:
    // romance_of_three_kingdoms is in the constant reels, lounge machines and no rotating jackpot
    // rows. Moving a tag into one set is therefore no reason to take it out of another.
    const std::vector<KindCase> cases = {
        {"guaranteed wilds",
         AppSettings::isGuaranteedWilds,
         MachineKind::GuaranteedWilds,
         4,
         {"arabian", "saintpatrick"}},
        {"lounge entry", AppSettings::isVIPLounge, MachineKind::VipLoungeEntry, 1, {"vip_lounge"}},
        {"expanding wilds", AppSettings::isExpandingWilds, MachineKind::ExpandingWilds, 3, {"japan", "texas"}},
        {"tall wilds", AppSettings::isTallWilds, MachineKind::TallWilds, 11, {"glamorous_70", "valhalla"}},
        {"cascading",
         AppSettings::isCascadingReels,
         MachineKind::CascadingReels,
         42,
         {"alien_spinvasion", "bluestreef", "kitties", "pyramid_princess", "witch"}},
        {"constant reels",
         AppSettings::isConstantReelsStage,
         MachineKind::ConstantReels,
         8,
         {"romance_of_three_kingdoms", "three_dragons"}},
        {"cascading with side experiences",
         AppSettings::isCascadingWithSideExperiencesMachine,
         MachineKind::CascadingWithSideExperiences,
         11,
         {"arcade", "tiger_blizzard_2", "wolfpack"}},
        {"spin with side experiences",
         AppSettings::isSpinWithSideExperiencesMachine,
         MachineKind::SpinWithSideExperiences,
         12,
         {"christmas2016", "mermaids_tale", "winner"}},
        {"exploding reels", AppSettings::isExplodingReels, MachineKind::ExplodingReels, 5, {"Africa", "American"}},
        {"super fast", AppSettings::isSuperFastTheme, MachineKind::SuperFast, 2, {"aviator", "heroes"}},
        {"shuffle", AppSettings::isShuffleStage, MachineKind::Shuffle, 1, {"fairytale"}},
        {"match any", AppSettings::isMatchAnyStage, MachineKind::MatchAny, 3, {"christmas_2015_match"}},
        {"diagonal",
         AppSettings::isDiagonalReelSquareMachine,
         MachineKind::DiagonalReelSquare,
         1,
         {"gears_of_fortune"}},
        {"retro reels", AppSettings::isRetroStyleMachineReels, MachineKind::RetroStyleReels, 1, {"red_yellow_blue"}},
        {"re-spin", AppSettings::isReSpinStage, MachineKind::ReSpin, 4, {"christmas_star", "wonderland"}},
        {"instant jackpot", AppSettings::isInstantJackpotMachine, MachineKind::InstantJackpot, 1, {"neon_stars"}},
        {"adventure map",
         AppSettings::isAdventureMap,
         MachineKind::AdventureMap,
         4,
         {"adventure_world", "adventure_halloween"}},
        {"video poker", AppSettings::isVideoPoker, MachineKind::VideoPoker, 1, {"video_poker"}},
        {"haunted house", AppSettings::isHauntedHouseMachine, MachineKind::HauntedHouse, 1, {"haunted"}},
        {"christmas", AppSettings::isChristmasMachine, MachineKind::Christmas, 1, {"christmas_2014"}},
        {"bar", AppSettings::isBarMachine, MachineKind::Bar, 10, {"football_fever", "zombie"}},
        {"lounge machines",
         AppSettings::isVipLoungeTheme,
         MachineKind::VipLoungeMachine,
         13,
         {"romance_of_three_kingdoms", "kitties"}},
        {"tournament", AppSettings::isTournament, MachineKind::Tournament, 1, {"tournaments"}},
        {"default spin reels",
         AppSettings::isDefaultSpinReels,
         MachineKind::DefaultSpinReels,
         49,
         {"alien", "egytian", "mermaids_tale", "vegas_victory", "wildwest"}},
        {"no rotating jackpot",
         AppSettings::isRotatingJackpotDisable,
         MachineKind::RotatingJackpotDisabled,
         1,
         {"romance_of_three_kingdoms"}},
        {"one-piece background",
         AppSettings::isOnePieceBackgroundMachine,
         MachineKind::OnePieceBackground,
         1,
         {"underwater_mystery"}},
        {"vip", AppSettings::isVipTheme, MachineKind::VipTheme, 17, {"atlantis", "richdogs", "tiger"}},
        {"100 lines", AppSettings::is100LinesMachine, MachineKind::HundredLines, 11, {"flowers", "tesla_coil"}},
        {"bet with gems",
         AppSettings::isBetWithGemsTheme,
         MachineKind::BetWithGems,
         14,
         {"gears_of_fortune", "reel_sweet", "wonderland"}},
        {"slot network odds",
         AppSettings::isUsingSlotNetworkOddsSystem,
         MachineKind::SlotNetworkOdds,
         1,
         {"mad_scatter"}},
        {"extra free spin",
         AppSettings::shouldAddExtraFreeSpinForRegularSpinOnly,
         MachineKind::ExtraFreeSpinForRegularSpinOnly,
         2,
         {"luxurious_ladies", "spin_of_fortune"}},
        {"gem bar raising the minimum bet",
         AppSettings::isAutoRaiseMinimumBetGemBarMachine,
         MachineKind::AutoRaiseMinimumBetGemBar,
         3,
         {"floating_islands", "ultras_fantastic"}},
        {"coin bar raising the minimum bet",
         AppSettings::isAutoRaiseMinimumBetCoinBarMachine,
         MachineKind::AutoRaiseMinimumBetCoinBar,
         3,
         {"cats", "spooky_treats"}},
        {"bet-dependent bar",
         AppSettings::isBetDependentBarMachine,
         MachineKind::BetDependentBar,
         8,
         {"auction", "jolly_easter", "zombie"}},
        {"mega free spins",
         AppSettings::isMegaFreeSpinsMachine,
         MachineKind::MegaFreeSpins,
         2,
         {"frozen_christmas", "leopards_secret"}},
        {"purchase bar multiplier",
         AppSettings::isCascadingWithPurchaseDependentBarMultiplier,
         MachineKind::PurchaseDependentBarMultiplier,
         2,
         {"dogs", "fishbowl"}},
        {"purchase bar free spins",
         AppSettings::isCascadingWithPurchaseDependentBarFreeSpins,
         MachineKind::PurchaseDependentBarFreeSpins,
         2,
         {"aztec", "hidden_forest"}},
    };
    for (const KindCase& c : cases) {
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
        // kind that is off.
        EXPECT_EQ(MachineKindTable::tagsOfKind(c.kind).size(), c.size) << c.name;
        for (const std::string& tag : c.members) EXPECT_TRUE(c.predicate(tag)) << c.name << " " << tag;
        // Walks the set itself, which also reaches members the catalogue loop below cannot, such
        // as "tournaments", a tag the lobby list does not hold.
        for (const std::string& tag : MachineKindTable::tagsOfKind(c.kind)) {
            EXPECT_TRUE(c.predicate(tag)) << c.name << " " << tag;
        }
        const std::set<std::string>& tags = MachineKindTable::tagsOfKind(c.kind);
        // Compares both ways over the catalogue: a predicate that says yes to a tag outside its
        // set fails here, which the two loops over members would not notice. count on a set is 0
        // or 1, so the comparison with 1 gives the membership as a bool.
        for (const std::string& tag : GameConstants::getStageTags()) {
            EXPECT_EQ(c.predicate(tag), tags.count(tag) == 1) << c.name << " " << tag;
        }
        // Near misses every predicate must refuse. "kitties " differs from a member of the
        // cascading and lounge sets by one trailing space, so a predicate that trimmed its input
        // would fail on those two rows.
        for (const char* other : {"", "StageTagNotAvailable", "CASINO", "kitties "}) {
            EXPECT_FALSE(c.predicate(other)) << c.name << " '" << other << "'";
        }
    }
}

TEST_F(MachineKindTest, TagsMatchWholeAndCaseSensitive) {
    // The stored tag is "Africa" with a capital, so the lower-case spelling has to miss. Tags must
    // be passed on exactly as they are spelled in the sets.
    EXPECT_FALSE(AppSettings::isExplodingReels("africa"));
    EXPECT_FALSE(AppSettings::isExplodingReels("Africa "));
    EXPECT_FALSE(AppSettings::isVIPLounge("kitties")) << "a lounge machine is not the lounge's entry";
    EXPECT_TRUE(AppSettings::isVipLoungeTheme("kitties"));
    EXPECT_FALSE(AppSettings::isAllWaysTheme("casino"));
    // "fairytale" is the one shuffle machine. The added digit shows that a tag which merely begins
    // with a member does not match.
    EXPECT_FALSE(AppSettings::isShuffleStage("fairytale2"));
}

TEST_F(MachineKindTest, OnlyTheElevenNonSlotTagsAreNoMachine) {
    // The set holds the exceptions: isMachine answers no for its tags and yes for anything else,
    // the reverse of the other kinds.
    EXPECT_EQ(MachineKindTable::tagsOfKind(MachineKind::NotASlot).size(), 11u);
    int notMachines = 0;
    // The negated bool adds 1 for each catalogue tag that is no machine. Of the 11 tags in the
    // set, 4 are not in the catalogue, which leaves 7 to be counted.
    for (const std::string& tag : GameConstants::getStageTags()) notMachines += !AppSettings::isMachine(tag);
    // "tournaments" and three of the adventure maps are not in the lobby list.
    EXPECT_EQ(notMachines, 7);
    // "tournaments" has to be asked by name, since the loop over the catalogue never meets it.
    for (const char* tag : {"tournaments", "video_poker", "dragon_match", "adventure_space"}) {
        EXPECT_FALSE(AppSettings::isMachine(tag)) << tag;
    }
    // Unknown and empty tags count as machines, because only the listed exceptions are refused. A
    // yes from isMachine therefore does not prove that the tag exists.
    for (const char* tag : {"", "casino", "kitties", "no_such_machine"})
        EXPECT_TRUE(AppSettings::isMachine(tag)) << tag;
}

// Every tag any list of the game names: the catalogue, every kind and the theme lists the rules consult.
std::set<std::string> everyKnownTag() {
    std::set<std::string> tags;
    for (const std::string& tag : GameConstants::getStageTags()) tags.insert(tag);
    // Visits the kinds by number from 0 up to MovesJackpotHeaderListed, which relies on that being
    // the last enumerator and on the values having no gaps. A kind declared after it would not be
    // visited, here or in the empty-tag test, until both bounds are moved.
    for (int kind = 0; kind <= static_cast<int>(MachineKind::MovesJackpotHeaderListed); ++kind) {
        const auto& members = MachineKindTable::tagsOfKind(static_cast<MachineKind>(kind));
        tags.insert(members.begin(), members.end());
    }
    // Names added by hand so the predicates are asked about them whether or not a list above holds
    // them; repeats vanish in the set. The empty string is among them, so a predicate that accepts
    // it changes the size of its result.
    for (const char* tag : {"cleopatras_dream", "goaltime", "firefighter", "castle", "haunted", ""}) tags.insert(tag);
    return tags;
}

// Turns a predicate into the set of known tags it accepts, so a test can compare or count the
// whole answer. A tag that everyKnownTag lacks can never show up in the result, even if the
// predicate accepts it.
std::set<std::string> tagsWhere(const std::function<bool(const std::string&)>& predicate) {
    std::set<std::string> result;
    for (const std::string& tag : everyKnownTag()) {
        if (predicate(tag)) result.insert(tag);
    }
    return result;
}

TEST_F(MachineKindTest, BetCurrencyAndTheSeparateGemList) {
    EXPECT_EQ(MachineKindTable::tagsOfKind(MachineKind::GemBetCurrency).size(), 20u);
    EXPECT_EQ(MachineKindTable::tagsOfKind(MachineKind::BlackDiamondBetCurrency).size(), 10u);
    struct CurrencyCase {
        const char* tag;
        int currency;
        // Kept apart from the currency because the two answers come from different lists and
        // neither follows from the other.
        bool betWithGems;
    };
    // The rows show the lists crossing: arcade has currency 1 and is in the gem list,
    // christmas_star has currency 1 but is not, and gears_of_fortune has currency 2 and still is.
    // Tags in neither currency set, the empty one and the wrongly capitalised "Arcade" included,
    // fall back to 0.
    const std::vector<CurrencyCase> cases = {
        {"arcade", 1, true},          {"wonderland", 1, true},
        {"christmas_star", 1, false}, {"floating_islands", 1, false},
        {"lady_claus", 1, false},     {"gears_of_fortune", 2, true},
        {"wolfpack", 2, false},       {"phoenix_synergy", 2, false},
        {"casino", 0, false},         {"", 0, false},
        {"Arcade", 0, false},
    };
    for (const CurrencyCase& c : cases) {
        EXPECT_EQ(AppSettings::getCurrencyBetForTheme(c.tag), c.currency) << c.tag;
        EXPECT_EQ(AppSettings::isBetWithGemsTheme(c.tag), c.betWithGems) << c.tag;
    }
    // A machine has one bet currency, so the two sets must not overlap. Walking one of them is
    // enough to prove it.
    for (const std::string& tag : MachineKindTable::tagsOfKind(MachineKind::GemBetCurrency)) {
        EXPECT_FALSE(MachineKindTable::isOfKind(MachineKind::BlackDiamondBetCurrency, tag)) << tag;
    }
}

TEST_F(MachineKindTest, FixedAnswersForEveryTag) {
    // An empty tag, a plain machine, a constant odds machine and an unknown name all get the same
    // answers, which shows that these four functions do not depend on the tag.
    for (const std::string& tag :
         {std::string(), std::string("casino"), std::string("dxball"), std::string("no_such_machine")}) {
        EXPECT_FALSE(AppSettings::isParticleDrawLineModeMachine(tag)) << tag;
        EXPECT_TRUE(AppSettings::isDynamicLineDrawingEnabledOnTheme(tag)) << tag;
        EXPECT_FALSE(AppSettings::isAllWaysTheme(tag)) << tag;
        EXPECT_EQ(AppSettings::getSpecialAreaForThemeTag(tag), 1) << tag;
    }
}

TEST_F(MachineKindTest, ConstantOddsMachinesAreExactlyTheFiftyNine) {
    // The full list, written out rather than taken from the table, so that a change to the rule's
    // sources shows up as a difference by name.
    const std::set<std::string> expected = {"alien_spinvasion",
                                            "arcade",
                                            "auction",
                                            "aztec",
                                            "birds",
                                            "cats",
                                            "cavemen",
                                            "christmas2016",
                                            "christmas_2014",
                                            "christmas_star",
                                            "cleopatras_dream",
                                            "dogs",
                                            "double_dragon",
                                            "dxball",
                                            "fairytale",
                                            "firefighter",
                                            "fishbowl",
                                            "floating_islands",
                                            "football_fever",
                                            "four_pandas",
                                            "frozen_christmas",
                                            "gears_of_fortune",
                                            "goaltime",
                                            "golden_totem",
                                            "hidden_forest",
                                            "howlingwolves",
                                            "jolly_easter",
                                            "jungle_adventure",
                                            "jungle_fever",
                                            "lady_claus",
                                            "latino",
                                            "leopards_secret",
                                            "lucky_ladies",
                                            "lucky_leprechauns",
                                            "luxurious_ladies",
                                            "mad_scatter",
                                            "medusa",
                                            "mermaids_tale",
                                            "mighty_zeus",
                                            "monster_trucks",
                                            "neon_stars",
                                            "phoenix_synergy",
                                            "purple_magic",
                                            "romance_of_three_kingdoms",
                                            "scrabble",
                                            "space_adventures",
                                            "spin_of_fortune",
                                            "spooky_treats",
                                            "street_racer",
                                            "sushi_machine",
                                            "three_dragons",
                                            "ultras_fantastic",
                                            "underwater_mystery",
                                            "valor_and_glory",
                                            "video_poker",
                                            "winner",
                                            "wolfpack",
                                            "wonderland",
                                            "zombie"};
    // A set drops repeats, so a tag typed twice above would make it smaller than 59. ASSERT stops
    // the test there, since comparing against a faulty list would tell nothing.
    ASSERT_EQ(expected.size(), 59u);
    // Equality fails on a missing tag as well as on an extra one. It also needs everyKnownTag to
    // hold each expected name, or that name could not appear on the left side.
    EXPECT_EQ(tagsWhere(AppSettings::isConstantOddsStage), expected);

    // The constant odds machines that keep classic events are a smaller group, 33 against 59. The
    // six names checked below are in both, while mighty_zeus has constant odds without the events.
    const std::set<std::string> withClassicEvents = tagsWhere(AppSettings::isConstantOddsStageWithClassicEvents);
    EXPECT_EQ(withClassicEvents.size(), 33u);
    for (const char* tag : {"auction", "jolly_easter", "zombie", "alien_spinvasion", "wonderland", "neon_stars"}) {
        EXPECT_EQ(withClassicEvents.count(tag), 1u) << tag;
    }
    EXPECT_EQ(withClassicEvents.count("mighty_zeus"), 0u);
}

TEST_F(MachineKindTest, ClassicEventsNeverOnBlackDiamondsAndOnConstantOddsOnlyWhenKept) {
    struct ClassicCase {
        const char* tag;
        bool supported;
    };
    // The rows cover the ways to an answer. casino and the empty tag have no constant odds, so
    // they are supported; cats has constant odds but keeps the events; mighty_zeus has constant
    // odds and does not keep them; gears_of_fortune bets in currency 2 and is refused.
    const std::vector<ClassicCase> cases = {
        {"casino", true},
        {"", true},
        {"cats", true},
        {"christmas_star", true},
        {"dxball", false},
        {"mighty_zeus", false},
        {"gears_of_fortune", false},
        {"winner", false},
        {"video_poker", false},
        {"haunted", true},
        {"medusa", false},
    };
    for (const ClassicCase& c : cases) EXPECT_EQ(AppSettings::isClassicEventsSupported(c.tag), c.supported) << c.tag;
    // Covers the whole black diamond set, so a machine added to it later is held to the same rule
    // without a new row.
    for (const std::string& tag : MachineKindTable::tagsOfKind(MachineKind::BlackDiamondBetCurrency)) {
        EXPECT_FALSE(AppSettings::isClassicEventsSupported(tag)) << tag;
    }
}

TEST_F(MachineKindTest, SimulatorSupportLeavesOutBlackDiamondMachines) {
    const std::set<std::string> supported = tagsWhere(AppSettings::isThemeSupportedInSimulator);
    EXPECT_EQ(supported.size(), 130u);
    // neon_stars and zombie have constant odds and arcade bets in currency 1, so neither property
    // alone keeps a machine out of the simulator.
    for (const char* tag : {"casino", "aviator", "japan", "texas", "neon_stars", "zombie", "lostinca", "arcade"}) {
        EXPECT_EQ(supported.count(tag), 1u) << tag;
    }
    // Black diamond bets are not the only ground for being left out: haunted supports classic
    // events, which no black diamond machine does, and is still absent.
    for (const char* tag :
         {"dxball", "mermaids_tale", "scrabble", "spin_of_fortune", "sushi_machine", "underwater_mystery", "winner",
          "wolfpack", "phoenix_synergy", "gears_of_fortune", "haunted", "circus", ""}) {
        EXPECT_EQ(supported.count(tag), 0u) << tag;
    }
}

TEST_F(MachineKindTest, JackpotRulesAddTheManagersMachines) {
    // The result joins several sources, so its size of 21 can change when a list behind it
    // changes, even if the jackpot rule itself is untouched.
    const std::set<std::string> noNormalJackpot = tagsWhere(AppSettings::isNormalJackpotDisabledForTheme);
    EXPECT_EQ(noNormalJackpot.size(), 21u);
    for (const char* tag : {"cleopatras_dream", "birds", "video_poker", "three_dragons"}) {
        EXPECT_EQ(noNormalJackpot.count(tag), 1u) << tag;
    }
    EXPECT_EQ(noNormalJackpot.count("casino"), 0u);

    EXPECT_EQ(MachineKindTable::tagsOfKind(MachineKind::MovesJackpotHeaderListed).size(), 14u);
    // These four are answered by the list itself, whose size is checked just above.
    for (const char* tag : {"cats", "german", "mushroom_story", "ultras_fantastic"}) {
        EXPECT_TRUE(AppSettings::shouldMoveJackpotHeader(tag)) << tag;
    }
    // Beyond its list the answer is the purchase bar's.
    for (const char* tag : {"", "casino", "dogs", "aztec", "fishbowl"}) {
        // The expected value is asked of the manager instead of being written down, so the test
        // checks the hand-over and not the manager's own list. dogs and fishbowl are purchase bar
        // multiplier machines and aztec is a purchase bar free spins one.
        EXPECT_EQ(AppSettings::shouldMoveJackpotHeader(tag), PurchaseDependantManager::doesStageManagerHandleTheme(tag))
            << tag;
    }
}

TEST_F(MachineKindTest, NoMachineHasThePromotionalButtonYet) {
    // Requires only that the predicate and the button type agree for each catalogue tag. A machine
    // given the promotional button later still passes, provided both sides report it.
    for (const std::string& tag : GameConstants::getStageTags()) {
        EXPECT_EQ(AppSettings::isPromotionalTheme(tag),
                  GameConstants::sharedGameConstants()->returnThemeButtonTypeForStageByTag(tag) ==
                      THEME_BUTTON_TYPE_PROMOTIONAL)
            << tag;
    }
    EXPECT_FALSE(AppSettings::isPromotionalTheme(""));
}

TEST_F(MachineKindTest, TheEmptyTagIsOnlyAMachine) {
    // The loop takes in NotASlot as well. Because the empty tag is missing from that set too,
    // isMachine accepts it, while the questions below that look for a listed tag refuse it.
    for (int kind = 0; kind <= static_cast<int>(MachineKind::MovesJackpotHeaderListed); ++kind) {
        EXPECT_EQ(MachineKindTable::tagsOfKind(static_cast<MachineKind>(kind)).count(""), 0u) << kind;
    }
    EXPECT_TRUE(AppSettings::isMachine(""));
    EXPECT_FALSE(AppSettings::isConstantOddsStage(""));
    EXPECT_FALSE(AppSettings::isConstantOddsStageWithClassicEvents(""));
    EXPECT_FALSE(AppSettings::isThemeSupportedInSimulator(""));
    EXPECT_FALSE(AppSettings::isNormalJackpotDisabledForTheme(""));
    EXPECT_FALSE(AppSettings::isVipTheme(""));
    EXPECT_FALSE(AppSettings::isTournament(""));
}

TEST_F(MachineKindTest, OneMachineAnswersInEveryListThatHoldsIt) {
    // The kinds are not exclusive: cats is in the bar, bet-dependent bar and coin bar sets, and
    // also answers to the constant odds and jackpot header rules. Code that picks behaviour by
    // kind must expect more than one yes for a tag.
    EXPECT_TRUE(AppSettings::isBarMachine("cats"));
    EXPECT_TRUE(AppSettings::isBetDependentBarMachine("cats"));
    EXPECT_TRUE(AppSettings::isAutoRaiseMinimumBetCoinBarMachine("cats"));
    EXPECT_TRUE(AppSettings::isConstantOddsStage("cats"));
    EXPECT_TRUE(AppSettings::shouldMoveJackpotHeader("cats"));
    EXPECT_TRUE(AppSettings::isCascadingReels("lostinca"));
    // One letter short of a real member, so matching on a shared beginning would wrongly accept
    // it.
    EXPECT_FALSE(AppSettings::isCascadingReels("lostinc"));
    EXPECT_TRUE(AppSettings::isConstantReelsStage("phoenix_synergy"));
    // phoenix_synergy bets in currency 2, which keeps it out of the simulator although its reel
    // kind is an ordinary listed one.
    EXPECT_FALSE(AppSettings::isThemeSupportedInSimulator("phoenix_synergy"));
}

}  // namespace
