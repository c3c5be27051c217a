// The adventure challenge and its four kinds: the factory's choice of kind, the definition and server-change
// readers, what each kind counts of the machine's events, completion and failure, the state rules, the
// progress record and the progress percentage.

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>

#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "support/GameTest.h"

namespace {

// Definitions name this symbol as "WILD_SYMBOL", which the challenge reads as 15. The events carry
// it as the text key "15", so a change to either numbering breaks the symbol count cases.
constexpr int kWild = 15;  // the wild symbol's index

using Texts = std::initializer_list<std::pair<const char*, const char*>>;

// The helpers chain together: texts() builds a definition or event, make() sends the definition
// through the factory, and started() also narrows the result to its kind and starts it. Tests that
// need a locked challenge call make() and cast the result themselves, because events count only
// once a challenge has been started. Except for symbol lists, positions and the winning flag, the
// values are strings, so the tests also exercise the parsing of numbers and booleans from text.
class AdventureModeChallengeTest : public qxtest::GameTest {
protected:
    // Each value is stored as a String, whatever it stands for. The list is read within the call
    // and must not be kept, since an initializer_list does not own its elements beyond the
    // expression that made it.
    static qx::Dictionary* texts(Texts entries) {
        qx::Dictionary* dictionary = qx::Dictionary::create();
        for (const auto& entry : entries) dictionary->setObject(qx::String::create(entry.second), entry.first);
        return dictionary;
    }
    // The factory's challenge, released with the fixture's pool.
    static AdventureModeChallenge* make(qx::Dictionary* definition) {
        AdventureModeChallenge* challenge = AdventureModeChallenge::parseChallengeInfoDictionary(definition);
        // The factory gives its caller a reference to release, and handing that to the pool spares
        // the tests from doing it. The null check matters because an unsupported type makes
        // nothing, and the factory test passes several of those through here.
        if (challenge) challenge->autorelease();
        return challenge;
    }
    // Returns null when the factory made nothing or made a kind other than the one asked for. In
    // that case start() is skipped, and the ASSERT_NE in the calling test reports the mismatch
    // instead of a crash here.
    template <class Kind>
    static Kind* started(Texts definition) {
        auto* challenge = dynamic_cast<Kind*>(make(texts(definition)));
        if (challenge) challenge->start();
        return challenge;
    }
    // An end-of-spin event with `copies` positions of each listed symbol.
    static qx::Dictionary* spin(std::initializer_list<std::pair<int, int>> copies, bool winning, bool cascade,
                                bool withWinningFlag = true) {
        // The count of a symbol is the length of its position array, stored under the symbol's
        // index as text. For example, {{15, 3}, {2, 4}} gives three positions under "15" and four
        // under "2". The coordinates are the same for each copy because the counts checked here
        // depend on how many positions there are.
        qx::Dictionary* symbols = qx::Dictionary::create();
        for (const auto& symbol : copies) {
            qx::Array* positions = qx::Array::create();
            for (int n = 0; n < symbol.second; ++n) {
                positions->addObject(texts({{"x_pos", "10.000000"}, {"y_pos", "20.000000"}}));
            }
            symbols->setObject(positions, std::to_string(symbol.first));
        }
        qx::Dictionary* event = texts({{"notificationName", "BASESTAGE_END_OF_SPIN_EVENT"}});
        event->setObject(symbols, "symbolsCountDictionary");
        // With withWinningFlag false the key is left out altogether and the value of `winning` has
        // no effect. This lets a test tell an event without the flag from one that says false.
        if (withWinningFlag) event->setObject(qx::Bool::create(winning), "isWinningSpin");
        // A cascade machine is marked by this entry. An event without it stands for a reel
        // machine, which follows different counting rules when only winning spins count.
        if (cascade) event->setObject(qx::String::create("MACHINE_TYPE_CASCADE"), "MACHINE_TYPE");
        return event;
    }
};

// The rows with two names show that the order in which the kinds are tried decides, not the
// position in the text: "findItem_eventCount" begins with findItem yet makes an event count
// challenge. Together these rows fix eventCount before findItem, bonusScore before symbolCount and
// symbolCount before findItem, so reordering the factory's tests can change the result.
TEST_F(AdventureModeChallengeTest, TheFactoryTakesTheFirstKindWhoseNameTheTypeContains) {
    const struct {
        const char* type;  // nullptr: no "challengeType" at all
        int kind;          // -1: nothing made
    } cases[] = {
        {"eventCount", AdventureModeChallengeTypeEventCount},
        {"bonusScore", AdventureModeChallengeTypeBonusScore},
        {"symbolCount", AdventureModeChallengeTypeSymbolCount},
        {"findItem", AdventureModeChallengeTypeFindItem},
        {"mySymbolCountX", -1},  // the match is case-sensitive
        {"xxsymbolCountyy", AdventureModeChallengeTypeSymbolCount},
        {"findItem_eventCount", AdventureModeChallengeTypeEventCount},
        {"bonusScore+symbolCount", AdventureModeChallengeTypeBonusScore},
        {"symbolCount findItem", AdventureModeChallengeTypeSymbolCount},
        {"spinCount", -1},
        {"", -1},
        {nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "<absent>");
        qx::Dictionary* definition = c.type ? texts({{"challengeType", c.type}}) : texts({});
        AdventureModeChallenge* challenge = make(definition);
        if (c.kind < 0) {
            EXPECT_EQ(challenge, nullptr);
            // An empty type and an absent one log the same message, with nothing between the two
            // spaces around the name.
            EXPECT_TRUE(logged(std::string("Challenge type ") + (c.type ? c.type : "") + " is not supported!"));
            continue;
        }
        ASSERT_NE(challenge, nullptr);
        EXPECT_EQ(challenge->getChallengeType(), c.kind);
    }
}

TEST_F(AdventureModeChallengeTest, DefinitionsFillTheRecordAndMissingKeysKeepTheInitialValues) {
    // This definition gives the shared fields together with the two that belong to an event count
    // challenge, so one object shows both readers at work. The limit "120s" checks that parsing
    // stops at the first character that is not a digit and keeps 120.
    AdventureModeChallenge* full = make(texts({{"challengeType", "eventCount"},
                                               {"UUID", "w-1-1"},
                                               {"themeTag", "retro"},
                                               {"stageTitle", "anything"},
                                               {"chapterTitle", "The Plains"},
                                               {"objectiveDescription", "GET 5 BIG WINS"},
                                               {"rewardDescription", "1,500 COINS"},
                                               {"timeLimited", "true"},
                                               {"timeLimitInSeconds", "120s"},
                                               {"mark", "Gold"},
                                               {"MinBetIndex", "3"},
                                               {"eventType", "MegaWinChallengeEventType"},
                                               {"targetEventCount", "5"}}));
    auto* events = dynamic_cast<AdventureModeEventCountChallenge*>(full);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->getUUID(), "w-1-1");
    EXPECT_EQ(events->getThemeTag(), "retro");
    EXPECT_EQ(events->getChapterTitle(), "The Plains");
    EXPECT_EQ(events->getObjectiveDescription(), "GET 5 BIG WINS");
    EXPECT_EQ(events->getRewardDescription(), "1,500 COINS");
    EXPECT_TRUE(events->getTimeLimited());
    EXPECT_EQ(events->getTimeLimitInSeconds(), 120) << "the leading integer of the text";
    EXPECT_EQ(events->getMark(), AdventureModeChallengeMarkGold);
    EXPECT_EQ(events->getMinBetIndex(), 3);
    EXPECT_EQ(events->getEventType(), AdventureModeChallengeEventTypeMegaWin);
    EXPECT_EQ(events->getTargetEventCount(), 5);
    // Reading a definition leaves the challenge locked. Opening it takes a later unlock() or
    // start(), or a progress record that carries another state.
    EXPECT_EQ(events->getState(), AdventureModeChallengeStateLocked);

    // No UUID, event type or target is given here, and the mark is one the table does not know.
    // The result must still be a usable object with empty text, a target of 0 and the None event
    // type, not a failure of the factory.
    auto* bare = dynamic_cast<AdventureModeEventCountChallenge*>(
        make(texts({{"challengeType", "eventCount"}, {"timeLimited", "false"}, {"mark", "Platinum"}})));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getUUID(), "");
    EXPECT_FALSE(bare->getTimeLimited());
    EXPECT_EQ(bare->getMark(), AdventureModeChallengeMarkBronze) << "an unknown mark reads Bronze";
    EXPECT_EQ(bare->getEventType(), AdventureModeChallengeEventTypeNone) << "no event type: one no event carries";
    EXPECT_EQ(bare->getTargetEventCount(), 0);

    // The flag is given as "1" here, while the full definition above uses "true" for its time
    // limit, so both spellings must read as true.
    auto* symbols = dynamic_cast<AdventureModeSymbolCountChallenge*>(make(texts({{"challengeType", "symbolCount"},
                                                                                 {"symbol", "WILD_SYMBOL"},
                                                                                 {"targetSymbolCount", "30"},
                                                                                 {"countOnlyInWinningSpins", "1"}})));
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(symbols->getSymbol(), 15);
    EXPECT_EQ(symbols->getTargetSymbolCount(), 30);
    EXPECT_TRUE(symbols->getCountOnlyInWinningSpins());

    auto* bonus = dynamic_cast<AdventureModeBonusScoreChallenge*>(
        make(texts({{"challengeType", "bonusScore"}, {"bonusGameTag", "pickBonus"}, {"scoreToBeat", "2500"}})));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getBonusGameTag(), "pickBonus");
    EXPECT_EQ(bonus->getScoreToBeat(), 2500);
}

TEST_F(AdventureModeChallengeTest, MarkAndEventTypeNamesFollowTheirTables) {
    const struct {
        int mark;
        const char* name;
        const char* image;
    } marks[] = {{0, "Bronze", "bronze"}, {1, "Silver", "silver"}, {2, "Gold", "gold"}, {5, "", ""}, {-1, "", ""}};
    // Reading a mark from its name is called on an instance, unlike the static lookup in the other
    // direction, so any challenge will do for it.
    AdventureModeChallenge* any = AdventureModeChallenge::create("u", "retro");
    for (const auto& m : marks) {
        EXPECT_EQ(AdventureModeChallenge::getMarkNameForMark(m.mark), m.name) << m.mark;
        EXPECT_EQ(getMarkImageNameForMark(m.mark), m.image) << m.mark;
        // The marks 5 and -1 lie outside the table and give empty texts instead of an out-of-range
        // read. They are left out of the way back because they have no name to look up.
        if (*m.name) {
            EXPECT_EQ(any->getMarkFromMarkName(m.name), m.mark);
        }
    }
    EXPECT_EQ(any->getMarkFromMarkName("gold"), AdventureModeChallengeMarkBronze) << "names are case-sensitive";

    // Each row pairs a machine notification with the name a definition uses for the same type.
    // Three notifications, the end of a spin and the two cascade results, lead to the one
    // spin-ended type, which is how cascade steps reach the challenges that count spins. The last
    // row pairs two unknown texts: "BigWin" without the rest of its name must give None and not
    // the big win type.
    const struct {
        const char* notification;
        const char* definition;
        AdventureModeChallengeEventType type;
    } events[] = {
        {"BASESTAGE_BIG_WIN_EVENT", "BigWinChallengeEventType", AdventureModeChallengeEventTypeBigWin},
        {"BASESTAGE_MEGA_WIN_EVENT", "MegaWinChallengeEventType", AdventureModeChallengeEventTypeMegaWin},
        {"BASESTAGE_VELLORA_WIN_EVENT", "VelloraWinChallengeEventType", AdventureModeChallengeEventTypeVelloraWin},
        {"BONUS_COMPLETED_EVENT", "BonusCompletedChallengeEventType", AdventureModeChallengeEventTypeBonusCompleted},
        {"BASESTAGE_END_OF_SPIN_EVENT", "SpinEndedChallengeEventType", AdventureModeChallengeEventTypeSpinEnded},
        {"CASCADE_INITIAL_SYMBOL_RESULT_EVENT", "SpinEndedChallengeEventType",
         AdventureModeChallengeEventTypeSpinEnded},
        {"CASCADE_ADDITIONAL_SYMBOL_RESULT_EVENT", "SpinEndedChallengeEventType",
         AdventureModeChallengeEventTypeSpinEnded},
        {"BASESTAGE_GENIE_EVENT", "GenieChallengeEventType", AdventureModeChallengeEventTypeGenie},
        {"BASESTAGE_FLYING_SACK_COLLECT_EVENT", "FlyingSackCollectChallengeEventType",
         AdventureModeChallengeEventTypeFlyingSackCollect},
        {"BASESTAGE_FLYING_DIAMOND_COLLECT_EVENT", "FlyingDiamondCollectChallengeEventType",
         AdventureModeChallengeEventTypeFlyingDiamondCollect},
        {"BASESTAGE_COLLECTION_ITEM_FOUND", "CollectionItemChallengeEventType",
         AdventureModeChallengeEventTypeCollectionItem},
        {"BASESTAGE_BONUS_START", "BigWin", AdventureModeChallengeEventTypeNone},
    };
    for (const auto& e : events) {
        EXPECT_EQ(AdventureModeChallenge::getChallengeEventTypeFromNotificationName(e.notification), e.type)
            << e.notification;
        EXPECT_EQ(AdventureModeChallenge::getChallengeEventTypeFromString(e.definition), e.type) << e.definition;
    }
}

// The target is compared after a matching event has been counted, so a target of 0 or -3 still
// needs one event and the count ends at 1. With a target of 5 the state is checked before each
// event, which shows the challenge still in progress after four and completed after the fifth.
TEST_F(AdventureModeChallengeTest, AnEventCountChallengeCountsItsOwnTypeWhileInProgress) {
    const struct {
        const char* target;
        int eventsToComplete;
    } cases[] = {{"0", 1}, {"1", 1}, {"5", 5}, {"-3", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto* challenge = started<AdventureModeEventCountChallenge>({{"challengeType", "eventCount"},
                                                                     {"eventType", "BigWinChallengeEventType"},
                                                                     {"targetEventCount", c.target}});
        ASSERT_NE(challenge, nullptr);
        // With the target "0" the count of 0 already meets the target, yet the challenge is still
        // in progress at the first check of the loop below. An event of another type must
        // therefore return before the comparison, not merely add nothing.
        challenge->handleEvent(AdventureModeChallengeEventTypeMegaWin, texts({}));
        EXPECT_EQ(challenge->getEventCount(), 0) << "another type counts nothing";
        for (int n = 1; n <= c.eventsToComplete; ++n) {
            EXPECT_EQ(challenge->getState(), AdventureModeChallengeStateInProgress) << n;
            challenge->handleEvent(AdventureModeChallengeEventTypeBigWin, texts({}));
        }
        EXPECT_EQ(challenge->getState(), AdventureModeChallengeStateCompleted);
        EXPECT_EQ(challenge->getEventCount(), c.eventsToComplete);
        challenge->handleEvent(AdventureModeChallengeEventTypeBigWin, texts({}));
        EXPECT_EQ(challenge->getEventCount(), c.eventsToComplete) << "a completed challenge counts no more";
    }
    // Made without start(), so it is still locked. Its target is absent and reads 0, which means
    // that a single counted event would be enough to complete it if the state were not checked
    // first.
    auto* locked = dynamic_cast<AdventureModeEventCountChallenge*>(
        make(texts({{"challengeType", "eventCount"}, {"eventType", "GenieChallengeEventType"}})));
    locked->handleEvent(AdventureModeChallengeEventTypeGenie, texts({}));
    EXPECT_EQ(locked->getEventCount(), 0) << "not started";
}

TEST_F(AdventureModeChallengeTest, ASymbolCountChallengeCountsVisibleCopiesAsItsMachineAndFlagSay) {
    struct Case {
        const char* what;
        const char* onlyWinning;
        // A function and not a finished dictionary, so that each event is built when its own row
        // runs. The lambdas in the table capture nothing, which is what lets them convert to this
        // plain function pointer.
        qx::Dictionary* (*event)();
        int count;
        bool completes;  // target 3
    };
    const Case cases[] = {
        {"3 wilds add 3", "false",
         [] {
             // Seven positions are visible, but just the three under the wild's key count. They
             // meet the target of 3 exactly, and equality is enough to complete.
             return spin({{kWild, 3}, {2, 4}}, false, false);
         },
         3, true},
        {"a losing spin of a reel machine, winning spins only", "true",
         [] {
             return spin({{kWild, 2}}, false, false);
         },
         0, false},
        {"a winning spin, winning spins only", "true",
         [] {
             return spin({{kWild, 2}}, true, false);
         },
         2, false},
        {"no winning flag counts as losing", "true",
         [] {
             // The last argument leaves the flag out, so the `true` before it does not reach the
             // event. Four wilds would pass the target of 3 if a missing flag were taken as a win.
             return spin({{kWild, 4}}, true, false, false);
         },
         0, false},
        {"a cascade step counts losing spins too", "true",
         [] {
             // The definition asks for winning spins only and this step is a losing one, yet its 3
             // wilds count, because the cascade mark takes precedence over that condition.
             return spin({{kWild, 3}}, false, true);
         },
         3, true},
        {"another symbol only", "false",
         [] {
             return spin({{2, 5}}, true, false);
         },
         0, false},
        {"no symbols dictionary", "false",
         [] {
             return texts({{"notificationName", "BASESTAGE_END_OF_SPIN_EVENT"}});
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* challenge = started<AdventureModeSymbolCountChallenge>({{"challengeType", "symbolCount"},
                                                                      {"symbol", "WILD_SYMBOL"},
                                                                      {"targetSymbolCount", "3"},
                                                                      {"countOnlyInWinningSpins", c.onlyWinning}});
        ASSERT_NE(challenge, nullptr);
        challenge->handleEvent(AdventureModeChallengeEventTypeSpinEnded, c.event());
        EXPECT_EQ(challenge->getSymbolCount(), c.count);
        EXPECT_EQ(challenge->isCompletedSuccessfully(), c.completes);
    }

    // Each cascade step counts again; a big win with symbols is no spin end.
    auto* cascades = started<AdventureModeSymbolCountChallenge>(
        {{"challengeType", "symbolCount"}, {"symbol", "NORMAL_SYMBOL3"}, {"targetSymbolCount", "5"}});
    // "NORMAL_SYMBOL3" is index 2, since the indices start at 0. The nine copies would pass the
    // target of 5 at once, so the count of 0 shows that the event's type is checked before its
    // symbols are read.
    cascades->handleEvent(AdventureModeChallengeEventTypeBigWin, spin({{2, 9}}, true, true));
    EXPECT_EQ(cascades->getSymbolCount(), 0);
    cascades->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin({{2, 2}}, false, true));
    // The steps add up across events: 2 + 2 = 4 stays below the target of 5, and the single copy
    // in the next step brings the count to 5 and completes the challenge.
    cascades->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin({{2, 2}}, false, true));
    EXPECT_FALSE(cascades->isCompletedSuccessfully());
    cascades->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin({{2, 1}}, false, true));
    EXPECT_EQ(cascades->getSymbolCount(), 5);
    EXPECT_TRUE(cascades->isCompletedSuccessfully());

    // A target lowered by the server to what is held completes at the next cascade step without the symbol.
    auto* lowered = started<AdventureModeSymbolCountChallenge>(
        {{"challengeType", "symbolCount"}, {"symbol", "WILD_SYMBOL"}, {"targetSymbolCount", "10"}});
    lowered->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin({{kWild, 4}}, true, false));
    // The count held is 4 of 10. Lowering the target to 4 does not complete the challenge by
    // itself; the comparison waits for an event that reaches it.
    lowered->updateChallengeTarget(texts({{"targetSymbolCount", "4"}}));
    lowered->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin({{2, 1}}, true, false));
    EXPECT_FALSE(lowered->isCompletedSuccessfully()) << "a reel machine compares only when the symbol shows";
    // The event holds no wild, so the count stays at 4, but a cascade step compares even when it
    // adds nothing, and 4 against the lowered target of 4 completes the challenge.
    lowered->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin({{2, 1}}, true, true));
    EXPECT_TRUE(lowered->isCompletedSuccessfully());
}

// The score text is read as a decimal number, cut to an integer and held at INT_MAX. So "2499.9"
// becomes 2499 and fails by one, "1.2e+06" becomes 1200000 and not the leading 1, and "9e+99" does
// not overflow. Text that is no number, or no score at all, reads 0. A score equal to the target
// of 2500 completes, despite the key being named "scoreToBeat".
TEST_F(AdventureModeChallengeTest, ABonusScoreAtTheTargetCompletesAndBelowItFails) {
    const struct {
        const char* score;  // nullptr: no "bonusScore"
        int read;
        int state;
    } cases[] = {
        {"2500", 2500, AdventureModeChallengeStateCompleted},
        {"2499.9", 2499, AdventureModeChallengeStateFailed},
        {"1.2e+06", 1200000, AdventureModeChallengeStateCompleted},
        {"9e+99", INT_MAX, AdventureModeChallengeStateCompleted},
        {"lots", 0, AdventureModeChallengeStateFailed},
        {nullptr, 0, AdventureModeChallengeStateFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score ? c.score : "<absent>");
        auto* bonus =
            started<AdventureModeBonusScoreChallenge>({{"challengeType", "bonusScore"}, {"scoreToBeat", "2500"}});
        ASSERT_NE(bonus, nullptr);
        // The score of 9999 is far above the target, so this event would complete the challenge if
        // its type were not checked.
        bonus->handleEvent(AdventureModeChallengeEventTypeSpinEnded, texts({{"bonusScore", "9999"}}));
        EXPECT_EQ(bonus->getState(), AdventureModeChallengeStateInProgress) << "only a completed bonus counts";
        bonus->handleEvent(AdventureModeChallengeEventTypeBonusCompleted,
                           c.score ? texts({{"bonusScore", c.score}}) : texts({}));
        EXPECT_EQ(bonus->getScore(), c.read);
        EXPECT_EQ(bonus->getState(), c.state);
        // Completed rows stop here because a restart treats them differently: a failed challenge
        // loses its score, while the state rules test shows an event count challenge keeping its
        // progress after completion. Of the failed rows, "2499.9" is the one with a score above 0
        // to clear.
        if (c.state != AdventureModeChallengeStateFailed) continue;
        bonus->start();
        EXPECT_EQ(bonus->getScore(), 0) << "a failed challenge played again starts from nothing";
        EXPECT_EQ(bonus->getState(), AdventureModeChallengeStateInProgress);
    }
}

TEST_F(AdventureModeChallengeTest, AFindItemChallengeCompletesWhenEveryEggIsFoundOnce) {
    // An item is known by its collection tag, an underscore and its name from the "symbols" list.
    // The definition below gives the two parts separately, and the events must carry the joined
    // form to match.
    constexpr const char* kEgg1 = "dragonEggsCollection_dragonEggsCollectionItem01";
    constexpr const char* kEgg2 = "dragonEggsCollection_dragonEggsCollectionItem02";
    qx::Dictionary* definition = texts({{"challengeType", "findItem"},
                                        {"collectionTag", "dragonEggsCollection"},
                                        {"collectionItemAppearanceOdds", "40"},
                                        {"stageIndex", "ignored"}});
    // The item list is an array, which texts() cannot build, so it is added to the definition
    // afterwards.
    qx::Array* symbols = qx::Array::create();
    symbols->addObject(qx::String::create("dragonEggsCollectionItem01"));
    symbols->addObject(qx::String::create("dragonEggsCollectionItem02"));
    definition->setObject(symbols, "symbols");
    auto* eggs = dynamic_cast<AdventureModeFindItemChallenge*>(make(definition));
    ASSERT_NE(eggs, nullptr);
    // The "stageIndex" in the definition has no bearing on the index used. The value set here is
    // the one that reaches the manager when the last egg is found.
    eggs->setStageIndex(52);
    EXPECT_EQ(eggs->getCollectionItemAppearanceOdds(), 40);
    EXPECT_EQ(eggs->getItemsFound()->keys(), (std::vector<std::string>{kEgg1, kEgg2}));
    EXPECT_FLOAT_EQ(eggs->getProgressPercentage(), 0.f);
    eggs->start();
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // The manager is shared and outlives this challenge, so its flag is cleared before the events
    // and again near the end of the test. Otherwise a find left over from elsewhere could make the
    // checks below pass or fail wrongly.
    manager->setNewCollectionItemFound(false, -1);

    auto found = [](const char* item) {
        return texts({{"notificationName", "BASESTAGE_COLLECTION_ITEM_FOUND"}, {"collectionItem", item}});
    };
    // Three events that must count nothing: an item outside the list, an event without an item,
    // and a listed egg under the wrong event type.
    eggs->handleEvent(AdventureModeChallengeEventTypeCollectionItem, found("dragonEggsCollection_nothing"));
    eggs->handleEvent(AdventureModeChallengeEventTypeCollectionItem, texts({}));
    eggs->handleEvent(AdventureModeChallengeEventTypeSpinEnded, found(kEgg1));
    EXPECT_EQ(eggs->getNumberOfItemsFound(), 0);
    eggs->handleEvent(AdventureModeChallengeEventTypeCollectionItem, found(kEgg1));
    // Repeats the egg just found. The number found stays at 1 of 2, which gives 50 percent, and
    // the stored quantity must not rise to 2 either.
    eggs->handleEvent(AdventureModeChallengeEventTypeCollectionItem, found(kEgg1));
    EXPECT_EQ(eggs->getNumberOfItemsFound(), 1);
    EXPECT_FLOAT_EQ(eggs->getProgressPercentage(), 50.f);
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("dragonEggsCollection", kEgg1), 1) << "the same egg twice: once";
    EXPECT_EQ(eggs->getState(), AdventureModeChallengeStateInProgress);
    // A single find does not raise the manager's flag. It is raised with the find that completes
    // the set, as the checks after the second egg show.
    EXPECT_FALSE(manager->getNewCollectionItemFound());

    eggs->handleEvent(AdventureModeChallengeEventTypeCollectionItem, found(kEgg2));
    EXPECT_TRUE(eggs->didFindAllItems());
    EXPECT_TRUE(eggs->isCompletedSuccessfully());
    EXPECT_TRUE(Collections::getCollectionByTag("dragonEggsCollection")->wasItemCollected(kEgg2));
    EXPECT_TRUE(manager->getNewCollectionItemFound());
    EXPECT_EQ(manager->getNewCollectionItemStageIndex(), 52);

    // Unlike the counting kinds, whose progress goes back to 0, this kind returns to the locked
    // state but keeps its finds.
    eggs->reset();
    EXPECT_EQ(eggs->getState(), AdventureModeChallengeStateLocked);
    EXPECT_EQ(eggs->getNumberOfItemsFound(), 2) << "found eggs stay found";
    manager->setNewCollectionItemFound(false, -1);

    // Without a "symbols" list there are no items, and the question whether all were found is
    // answered yes even though the challenge was never started.
    auto* none = dynamic_cast<AdventureModeFindItemChallenge*>(make(texts({{"challengeType", "findItem"}})));
    EXPECT_TRUE(none->didFindAllItems());
    EXPECT_FLOAT_EQ(none->getProgressPercentage(), 100.f) << "no items: nothing left to find, no division by 0";
}

TEST_F(AdventureModeChallengeTest, StartUnlockResetAndSimulatedCompletionFollowTheStateRules) {
    auto* events = dynamic_cast<AdventureModeEventCountChallenge*>(make(texts(
        {{"challengeType", "eventCount"}, {"eventType", "BigWinChallengeEventType"}, {"targetEventCount", "4"}})));
    EXPECT_TRUE(events->isLocked());
    events->unlock();
    EXPECT_EQ(events->getState(), AdventureModeChallengeStateUnlocked);
    events->start();
    // A value other than 0 is set so that the check after the second start() can show that
    // starting clears the elapsed time.
    events->setTimeInSecondsSinceChallengeStart(30);
    events->handleEvent(AdventureModeChallengeEventTypeBigWin, texts({}));
    // One event has been counted by now. The simulation sets the count to the target of 4 and does
    // not add 4 to it, which would give 5.
    events->simulateCompletion();
    EXPECT_EQ(events->getEventCount(), 4);
    EXPECT_TRUE(events->isCompletedSuccessfully());
    events->unlock();
    EXPECT_TRUE(events->isCompletedSuccessfully()) << "unlock only opens a locked challenge";
    // Starting a completed challenge puts it back in progress with its count still at 4. To play
    // it from nothing, reset() has to come first, and that also locks it again.
    events->start();
    EXPECT_EQ(events->getState(), AdventureModeChallengeStateInProgress);
    EXPECT_EQ(events->getEventCount(), 4) << "a completed challenge played again keeps its progress";
    EXPECT_EQ(events->getTimeInSecondsSinceChallengeStart(), 0);
    events->reset();
    EXPECT_TRUE(events->isLocked());
    EXPECT_EQ(events->getEventCount(), 0);

    auto* bonus = dynamic_cast<AdventureModeBonusScoreChallenge*>(
        make(texts({{"challengeType", "bonusScore"}, {"scoreToBeat", "700"}})));
    // Neither this challenge nor the symbol one below has been started. The simulation works from
    // the locked state and writes the target into the progress field of each kind.
    bonus->simulateCompletion();
    EXPECT_EQ(bonus->getScore(), 700);
    auto* symbols = dynamic_cast<AdventureModeSymbolCountChallenge*>(
        make(texts({{"challengeType", "symbolCount"}, {"targetSymbolCount", "12"}})));
    symbols->simulateCompletion();
    EXPECT_EQ(symbols->getSymbolCount(), 12);
}

TEST_F(AdventureModeChallengeTest, TheServerChangesValuesAndTargetsButNeverTheIdentity) {
    auto* symbols = dynamic_cast<AdventureModeSymbolCountChallenge*>(make(texts({{"challengeType", "symbolCount"},
                                                                                 {"UUID", "s-1"},
                                                                                 {"themeTag", "retro"},
                                                                                 {"symbol", "WILD_SYMBOL"},
                                                                                 {"targetSymbolCount", "30"},
                                                                                 {"mark", "Silver"}})));
    // The update mixes keys that must be ignored with keys that must be taken. The UUID, the
    // symbol and the winning-spin condition keep what the definition gave, while the theme, the
    // time limit, the lowest bet index and the target change. "mark" is left out to show that an
    // absent key leaves the old value, Silver, in place.
    symbols->updateChallengeTarget(texts({{"UUID", "other"},
                                          {"symbol", "BONUS_SYMBOL"},
                                          {"countOnlyInWinningSpins", "true"},
                                          {"themeTag", "farm"},
                                          {"timeLimited", "1"},
                                          {"timeLimitInSeconds", "90"},
                                          {"MinBetIndex", "2"},
                                          {"targetSymbolCount", "25"}}));
    EXPECT_EQ(symbols->getUUID(), "s-1");
    EXPECT_EQ(symbols->getSymbol(), 15);
    EXPECT_FALSE(symbols->getCountOnlyInWinningSpins());
    EXPECT_EQ(symbols->getThemeTag(), "farm");
    EXPECT_TRUE(symbols->getTimeLimited());
    EXPECT_EQ(symbols->getTimeLimitInSeconds(), 90);
    EXPECT_EQ(symbols->getMinBetIndex(), 2);
    EXPECT_EQ(symbols->getTargetSymbolCount(), 25);
    EXPECT_EQ(symbols->getMark(), AdventureModeChallengeMarkSilver) << "absent keys keep their value";

    // Each kind has its own target key on top of the shared ones. The find-item kind has no count
    // to reach, so the odds of an item appearing are what the server adjusts there.
    const struct {
        const char* type;
        const char* key;
    } targets[] = {{"eventCount", "targetEventCount"},
                   {"bonusScore", "scoreToBeat"},
                   {"findItem", "collectionItemAppearanceOdds"}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.type);
        AdventureModeChallenge* challenge = make(texts({{"challengeType", t.type}}));
        challenge->updateChallengeTarget(texts({{t.key, "77"}, {"mark", "Gold"}}));
        EXPECT_EQ(challenge->getMark(), AdventureModeChallengeMarkGold);
        // Just one of the casts below can succeed for a given challenge. If none does, -1 remains
        // and the comparison with 77 fails.
        int target = -1;
        if (auto* e = dynamic_cast<AdventureModeEventCountChallenge*>(challenge)) target = e->getTargetEventCount();
        if (auto* b = dynamic_cast<AdventureModeBonusScoreChallenge*>(challenge)) target = b->getScoreToBeat();
        if (auto* f = dynamic_cast<AdventureModeFindItemChallenge*>(challenge)) {
            target = f->getCollectionItemAppearanceOdds();
        }
        EXPECT_EQ(target, 77);
    }
}

TEST_F(AdventureModeChallengeTest, ProgressRecordsReadBackAndMissingCountsReadZero) {
    const char* kinds[] = {"eventCount", "bonusScore", "symbolCount"};
    // Runs parallel to `kinds`: entry k is the key under which that kind saves its progress. The
    // bonus kind saves under "score", not under its own name.
    const char* keys[] = {"eventCount", "score", "symbolCount"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kinds[k]);
        AdventureModeChallenge* saved = make(texts({{"challengeType", kinds[k]}, {"UUID", "p-1"}}));
        // This record has no UUID, and the "p-1" from the definition must survive it, as the
        // serialized record then shows. A missing count is treated differently and reads 0, as
        // checked at the end of the loop.
        saved->deserializeProgressFromDictionary(texts({{"state", "2"}, {keys[k], "17"}}));
        qx::Dictionary* record = saved->serializeProgressToDictionary();
        EXPECT_EQ(record->valueForKey("UUID")->getString(), "p-1");
        EXPECT_EQ(record->valueForKey("state")->getString(), "2");
        EXPECT_EQ(record->valueForKey(keys[k])->getString(), "17");

        // Made without a UUID, so the "p-1" found after loading can have come only from the
        // record.
        AdventureModeChallenge* loaded = make(texts({{"challengeType", kinds[k]}}));
        loaded->deserializeProgressFromDictionary(record);
        EXPECT_EQ(loaded->getUUID(), "p-1");
        EXPECT_EQ(loaded->getState(), 2);
        EXPECT_EQ(loaded->serializeProgressToDictionary()->valueForKey(keys[k])->getString(), "17");

        // The challenge holds 17 at this point. Loading a record replaces progress instead of
        // merging it, so the old count must not stay behind when the key is missing.
        loaded->deserializeProgressFromDictionary(texts({{"UUID", "p-1"}, {"state", "3"}}));
        EXPECT_EQ(loaded->serializeProgressToDictionary()->valueForKey(keys[k])->getString(), "0")
            << "a record without the count reads 0";
    }

    qx::Dictionary* definition = texts({{"challengeType", "findItem"}, {"collectionTag", "eggs"}});
    qx::Array* symbols = qx::Array::create();
    symbols->addObject(qx::String::create("a"));
    symbols->addObject(qx::String::create("b"));
    definition->setObject(symbols, "symbols");
    auto* finder = dynamic_cast<AdventureModeFindItemChallenge*>(make(definition));
    // Marks the item directly, without start() or an event, so the record holds one found item and
    // one still missing.
    finder->setItemFound("eggs_b");
    qx::Dictionary* record = finder->serializeProgressToDictionary();
    auto* restored = dynamic_cast<AdventureModeFindItemChallenge*>(make(definition));
    restored->deserializeProgressFromDictionary(texts({{"UUID", "f"}, {"state", "1"}}));
    EXPECT_EQ(restored->getNumberOfItemsFound(), 0) << "no items in the record: the definition's stay";
    restored->deserializeProgressFromDictionary(record);
    EXPECT_TRUE(restored->isItemFound("eggs_b"));
    EXPECT_FALSE(restored->isItemFound("eggs_a"));
    // If the restored challenge shared its item dictionary with the first one, this later find
    // would show up in both.
    finder->setItemFound("eggs_a");
    EXPECT_FALSE(restored->isItemFound("eggs_a")) << "the restored items are a copy of the record's";
}

// The cases guard the division and both ends of the range. A target of 0 would divide by zero, 2
// of -5 would give -40, and 9 of 4 would give 225; all three must read 100. The 199 of 200 case
// must give 99.5, which integer division would lose.
TEST_F(AdventureModeChallengeTest, AProgressPercentageOfATargetOfZeroOrBelowIsAHundred) {
    const struct {
        const char* type;
        const char* targetKey;
        const char* target;
        const char* progressKey;
        const char* progress;
        float percent;
    } cases[] = {
        {"eventCount", "targetEventCount", "4", "eventCount", "1", 25.f},
        {"eventCount", "targetEventCount", "0", "eventCount", "0", 100.f},
        {"eventCount", "targetEventCount", "-5", "eventCount", "2", 100.f},
        {"eventCount", "targetEventCount", "4", "eventCount", "9", 100.f},
        {"symbolCount", "targetSymbolCount", "200", "symbolCount", "199", 99.5f},
        {"symbolCount", "targetSymbolCount", "0", "symbolCount", "3", 100.f},
        {"bonusScore", "scoreToBeat", "1000", "score", "0", 0.f},
        {"bonusScore", "scoreToBeat", "-1", "score", "0", 100.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.target + " " + c.progress);
        AdventureModeChallenge* challenge = make(texts({{"challengeType", c.type}, {c.targetKey, c.target}}));
        // Progress is put in through a record instead of events, so a count above the target, such
        // as 9 of 4, can be set directly without the challenge completing and refusing further
        // events on the way.
        challenge->deserializeProgressFromDictionary(texts({{"state", "2"}, {c.progressKey, c.progress}}));
        EXPECT_FLOAT_EQ(challenge->getProgressPercentage(), c.percent);
    }
}

}  // namespace
