// The adventure challenge on its machine: the bar's counter and percentage by kind (a target of 0 or below
// reading 100 %), its gauge moving once per change, its medal, its touch, its see-through pictures on the board
// and bar machines and its absence for a bonus score; the opening card's layout by kind and its go button
// closing it once; the symbol flight's callbacks per counted symbol and its end.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeBrief.h"
#include "adventure/AdventureModeChallengeProgressBar.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "adventure/AdventureModeSymbolCountExperience.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/GameBoardStage.h"
#include "machines/reels/BarStage.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

using Bar = AdventureModeChallengeProgressBar;
using Brief = AdventureModeChallengeBrief;
using Texts = std::initializer_list<std::pair<const char*, const char*>>;

// Turns name and value pairs into a dictionary of strings, the form in which this file writes
// challenge definitions, progress records and the spin event. Numbers are passed as text, so a
// target of 10 is written "10".
qx::Dictionary* texts(Texts entries) {
    qx::Dictionary* dictionary = qx::Dictionary::create();
    for (const auto& entry : entries) dictionary->setObject(qx::String::create(entry.second), entry.first);
    return dictionary;
}

// The factory's challenge of that definition with that progress record, released with the fixture's pool.
AdventureModeChallenge* challengeOf(qx::Dictionary* definition, qx::Dictionary* progress = nullptr) {
    // The result is null when the factory returns no challenge, so callers assert it before use. A
    // progress record is read in after the definition: a target of 10 from the one and a count of
    // 3 from the other read 3/10.
    AdventureModeChallenge* challenge = AdventureModeChallenge::parseChallengeInfoDictionary(definition);
    if (!challenge) return nullptr;
    challenge->autorelease();
    if (progress) challenge->deserializeProgressFromDictionary(progress);
    return challenge;
}

// A find-item challenge of that many eggs, the first `found` of them found.
AdventureModeChallenge* eggsChallenge(int eggs, int found) {
    // The symbols are named egg1, egg2 and so on, and an item found is reported as the collection
    // tag, an underscore and that name, such as dragonEggsCollection_egg1. The tag here and the
    // prefix in the second loop have to change together.
    qx::Dictionary* definition = texts({{"challengeType", "findItem"}, {"collectionTag", "dragonEggsCollection"}});
    qx::Array* symbols = qx::Array::create();
    for (int n = 1; n <= eggs; ++n) symbols->addObject(qx::String::create("egg" + std::to_string(n)));
    definition->setObject(symbols, "symbols");
    // The cast gives null if the factory returned another kind of challenge. The loop below then
    // does nothing and the caller receives null.
    auto* challenge = dynamic_cast<AdventureModeFindItemChallenge*>(challengeOf(definition));
    for (int n = 1; challenge && n <= found; ++n)
        challenge->setItemFound("dragonEggsCollection_egg" + std::to_string(n));
    return challenge;
}

// Looks for a part of the texture's name, so the folder and the file ending don't matter. A
// missing sprite or texture gives false instead of a crash, while an empty part would match any
// loaded picture.
bool showsPicture(const qx::Sprite* sprite, const std::string& part) {
    return sprite && sprite->getTexture() && sprite->getTexture()->getName().find(part) != std::string::npos;
}

// A target of the bar's and flight's callbacks.
class Calls : public qx::Ref {
public:
    // Counts the calls made when the bar is touched.
    void onBar() { ++bar; }
    // Counts the calls made once the brief has closed.
    void onClosed() { ++closed; }
    // Counts the calls made as a counted symbol's flight starts.
    void onStart() { ++started; }
    // Counts a landing and, when a bar is set, has it read the challenge again, so several
    // landings in a row ask for the same value.
    void onLanded() {
        ++landed;
        if (barToUpdate) barToUpdate->updateProgress();
    }
    int bar = 0;
    int closed = 0;
    int started = 0;
    int landed = 0;
    // Not owned. It stays null in the tests that need no bar updated on landing, and then onLanded
    // just counts.
    Bar* barToUpdate = nullptr;
};

// Opens the machines and installs the picture packages for the tests below. The test framework
// builds a new fixture for each test, so the counters in calls start at 0 every time.
class AdventureModeChallengeBarTest : public stagetest::StageFixture {
protected:
    // The base fixture is set up first. The bar's package is installed here because a bar takes
    // its gauge and counter pictures from it on any map.
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        viptest::installPackage("Images/Big/Stage/Adventure_world", Tools::getAssetsPathByStage(Bar::kAssetStage));
    }

    // Opens the plain machine that most tests put their bar or brief on, and drains the requests
    // opening it left pending. The result is null if the machine did not open, so callers assert
    // it.
    BaseStage* machine() {
        BaseStage* stage = open("casino");
        if (stage) drainRequests();
        return stage;
    }

    // A fatal assertion leaves just the function it stands in. With a null item the tap is skipped
    // and the failure recorded, but the calling test runs on.
    void tapItem(qx::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        tapCentreOf(item);
    }

    Calls calls;
};

// Bars are built for one challenge after another on the same machine, comparing the value before
// the first update, after it, and once the gauge has come to rest.
TEST_F(AdventureModeChallengeBarTest, TheCounterAndPercentageFollowTheKindAndANonPositiveTargetReadsFull) {
    const struct {
        const char* what;
        // A function instead of a finished challenge: the challenges are autoreleased, and the
        // frames run for one case would drain the pool before a later case got to use its own.
        std::function<AdventureModeChallenge*()> make;
        const char* counter;
        float percentage;
    } cases[] = {
        {"events",
         [] {
             return challengeOf(texts({{"challengeType", "eventCount"}, {"targetEventCount", "10"}}),
                                texts({{"eventCount", "3"}}));
         },
         "3/10", 30.f},
        {"symbols past the target",
         [] {
             return challengeOf(texts({{"challengeType", "symbolCount"}, {"targetSymbolCount", "10"}}),
                                texts({{"symbolCount", "12"}}));
         },
         "12/10", 120.f},
        {"eggs", [] { return eggsChallenge(4, 1); }, "1/4", 25.f},
        {"bonus score: no counter",
         [] {
             return challengeOf(texts({{"challengeType", "bonusScore"}, {"scoreToBeat", "1000"}}),
                                texts({{"score", "500"}}));
         },
         "0/0", 50.f},
        {"a target of 0",
         [] {
             return challengeOf(texts({{"challengeType", "eventCount"}, {"targetEventCount", "0"}}));
         },
         "0/0", 100.f},
        {"a negative target",
         [] {
             return challengeOf(texts({{"challengeType", "symbolCount"}, {"targetSymbolCount", "-5"}}),
                                texts({{"symbolCount", "2"}}));
         },
         "2/-5", 100.f},
        {"no eggs to find", [] { return eggsChallenge(0, 0); }, "0/0", 100.f},
        {"a score to beat of 0",
         [] {
             return challengeOf(texts({{"challengeType", "bonusScore"}, {"scoreToBeat", "0"}}));
         },
         "0/0", 100.f},
    };
    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdventureModeChallenge* challenge = c.make();
        ASSERT_NE(challenge, nullptr);
        // Created and added by hand instead of through showAsChildOfNode, which leaves a bonus
        // score's bar without a parent. This way the bonus score cases go through the same steps
        // as the others.
        Bar* bar = Bar::create(stage, challenge, 0, "adventure_world");
        ASSERT_NE(bar, nullptr);
        stage->addChild(bar, Bar::kZOrder);
        ASSERT_NE(bar->getCounterLabel(), nullptr);
        // The first value comes in after half a second.
        EXPECT_EQ(bar->getCounterLabel()->getString(), "0/0");
        // Nothing has been read yet, even for a challenge that starts with progress.
        EXPECT_EQ(bar->getPercentage(), 0.f);
        advanceSeconds(0.5);
        EXPECT_EQ(bar->getCounterLabel()->getString(), c.counter);
        // The bar's own percentage is not capped: 12 of 10 gives 120. A target of 0 or below gives
        // 100 instead of a division, so a count of 2 with a target of -5 reads 100 while the
        // counter still shows 2/-5.
        EXPECT_NEAR(bar->getPercentage(), c.percentage, 1e-4);
        // Long enough for the gauge to finish moving to its value.
        advanceSeconds(2.1);
        ASSERT_NE(bar->getGauge(), nullptr);
        // The gauge stops at full, so 120 % shows as 100 while 30 % shows as 30.
        EXPECT_NEAR(bar->getGauge()->getPercentage(), std::min(c.percentage, 100.f), 1e-3);
        // Taken off so that the next case starts with no other bar on the machine.
        bar->removeFromParentAndCleanup(true);
    }
}

// Counts the gauge's animations through repeated and changed values, then checks where the spark
// and bubbles end up on a full gauge.
TEST_F(AdventureModeChallengeBarTest, OnlyAChangedPercentageMovesTheGaugeAndTheSparkRidesTheFill) {
    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    auto* challenge = dynamic_cast<AdventureModeEventCountChallenge*>(
        challengeOf(texts({{"challengeType", "eventCount"}, {"targetEventCount", "4"}})));
    ASSERT_NE(challenge, nullptr);
    // Set before the bar is shown, so its first update finds 1 of 4, or 25 %, and that makes the
    // first animation.
    challenge->setEventCount(1);
    Bar* bar = Bar::showAsChildOfNode(stage, challenge, 0, "adventure_world");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), stage);
    EXPECT_EQ(bar->getZOrder(), Bar::kZOrder);
    advanceSeconds(0.5);
    EXPECT_EQ(bar->getAnimationCount(), 1);
    // The count has not changed, so 25 % is compared with 25 % and no further animation may start.
    bar->updateProgress();
    bar->updateProgress();
    EXPECT_EQ(bar->getAnimationCount(), 1);
    EXPECT_FALSE(bar->isReady());
    challenge->setEventCount(6);  // past the target: 150 %
    bar->updateProgress();
    EXPECT_EQ(bar->getAnimationCount(), 2);
    // The gauge has to come to rest before the positions below are compared, as they belong to the
    // full gauge.
    advanceSeconds(2.1);
    qx::ProgressTimer* gauge = bar->getGauge();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getPercentage(), 100.f);
    ASSERT_NE(bar->getSpark(), nullptr);
    const float height = gauge->getContentSize().height;
    EXPECT_NEAR(bar->getSpark()->getPositionY(), gauge->getPositionY() + height, 1e-3);  // above the full gauge
    ASSERT_NE(bar->getBubbles(), nullptr);
    // The bubbles' offset and their vertical spread add up to one gauge height: 0.25 + 0.75 = 1.
    // Changing one without the other would move their upper limit away from the top of the fill.
    EXPECT_NEAR(bar->getBubbles()->getPositionY(), gauge->getPositionY() + 0.25f * height, 1e-3);
    EXPECT_NEAR(bar->getBubbles()->getPosVar().y, 0.75f * height, 1e-3);
}

// Checks the words for the marks first, then the medal's picture and place for two maps.
TEST_F(AdventureModeChallengeBarTest, TheMedalIsTheMarksPictureOfTheMap) {
    const struct {
        // Marks 0 to 2 have a word. Numbers on either side of that range give an empty string.
        int mark;
        const char* word;
    } names[] = {{0, "bronze"}, {1, "silver"}, {2, "gold"}, {3, ""}, {-1, ""}};
    for (const auto& n : names) EXPECT_EQ(Bar::getMarkImageNameForMark(n.mark), n.word) << n.mark;

    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    const struct {
        const char* mark;
        const char* map;
        const char* folder;
        const char* picture;
    } cases[] = {
        {"Bronze", "adventure_world", "Adventure_world", "progress_medal-bronze_adventure_world"},
        {"Gold", "adventure_easter", "Adventure_easter", "progress_medal-gold_adventure_easter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        AdventureModeChallenge* challenge =
            challengeOf(texts({{"challengeType", "eventCount"}, {"targetEventCount", "3"}, {"mark", c.mark}}));
        // The medal comes from the package of the case's own map, so that package must be in place
        // before the bar is created.
        viptest::installPackage(std::string("Images/Big/Stage/") + c.folder, Tools::getAssetsPathByStage(c.map));
        Bar* bar = Bar::showAsChildOfNode(stage, challenge, 0, c.map);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->getMedal(), nullptr);
        EXPECT_TRUE(showsPicture(bar->getMedal(), c.picture));
        // The bar's counter and gauge come from the world map's package whatever the map.
        EXPECT_TRUE(showsPicture(bar->getBackground(), "progress_bg_adventure_world"));
        // A node's position is relative to its parent, so it is converted through the medal's
        // parent to compare with the mark position, which the flight test uses as its destination.
        const qx::Vec2 medal = bar->getMedal()->getParent()->convertToWorldSpace(bar->getMedal()->getPosition());
        EXPECT_EQ(bar->getChallengeMarkPosition(), medal);
        // The y axis points up, so the smaller value means the medal hangs below the background's
        // position.
        EXPECT_LT(bar->getChallengeMarkPosition().y, bar->getBackgroundPosition().y);
        EXPECT_LT(bar->getBackgroundPosition().x, 200.f);  // at the left edge
        bar->removeFromParentAndCleanup(true);
    }
}

// Taps the bar enabled, disabled and invisible in turn. The count moves from 1 to 2 only when both
// states are on again.
TEST_F(AdventureModeChallengeBarTest, TouchingTheBarCallsItsFunctionWhileEnabled) {
    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    Bar* bar = Bar::showAsChildOfNode(
        stage, challengeOf(texts({{"challengeType", "eventCount"}, {"targetEventCount", "3"}})), 0, "adventure_world");
    ASSERT_NE(bar, nullptr);
    bar->registerOnButtonTarget(&calls, callfunc_selector(Calls::onBar));
    ASSERT_NE(bar->getTouchItem(), nullptr);
    EXPECT_EQ(bar->getTouchItem()->getTag(), Bar::kTouchItemTag);
    tapItem(bar->getTouchItem());
    EXPECT_EQ(calls.bar, 1);
    // The tap that follows still hits the item's place, but the count has to stay at 1.
    bar->setEnabledState(false);
    EXPECT_FALSE(bar->getEnabledState());
    tapItem(bar->getTouchItem());
    EXPECT_EQ(calls.bar, 1);
    // Enabled again before the visible state is turned off, so that the missing call below can
    // come from the visible state alone.
    bar->setEnabledState(true);
    bar->setVisibleState(false);
    EXPECT_FALSE(bar->getVisibleState());
    EXPECT_TRUE(bar->isVisible());  // the gauge still shows
    tapItem(bar->getTouchItem());
    EXPECT_EQ(calls.bar, 1);
    bar->setVisibleState(true);
    tapItem(bar->getTouchItem());
    EXPECT_EQ(calls.bar, 2);
}

// A bonus score still gets a bar object, but one outside the stage. The second half compares the
// opacity of the bar's parts on three kinds of machine.
TEST_F(AdventureModeChallengeBarTest, ABonusScoreHasNoBarAndTheBoardAndBarMachinesSeeThroughIt) {
    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    Bar* hidden = Bar::showAsChildOfNode(
        stage, challengeOf(texts({{"challengeType", "bonusScore"}, {"scoreToBeat", "10"}})), 0, "adventure_world");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->getParent(), nullptr);
    EXPECT_FALSE(hidden->isVisible());
    // Callers need not ask whether the bar is shown: updating or disabling one without a parent
    // has to do no harm. It is used here at once, before the next machine is opened.
    hidden->updateProgress();
    hidden->setEnabledState(false);
    EXPECT_NEAR(hidden->getPercentage(), 0.f, 1e-6);

    const struct {
        const char* what;
        // Opened in the loop, so that each machine is the current one while its bar is built and
        // checked.
        std::function<BaseStage*()> open;
        int opacity;
    } cases[] = {
        {"a plain machine", [this] { return open("casino"); }, 255},
        {"a bar machine", [this] { return openAs<BarStage>("german"); }, Bar::kSeeThroughOpacity},
        {"a board machine", [this] { return openAs<GameBoardStage>("easter"); }, Bar::kSeeThroughOpacity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BaseStage* machineStage = c.open();
        ASSERT_NE(machineStage, nullptr);
        Bar* bar = Bar::showAsChildOfNode(
            machineStage, challengeOf(texts({{"challengeType", "eventCount"}, {"targetEventCount", "3"}})), 0,
            "adventure_world");
        ASSERT_NE(bar, nullptr);
        // The four pictures and the counter share the machine's opacity. The frame bar checked
        // after them stays at 255 on all three machines.
        for (qx::Sprite* picture : {bar->getBackground(), bar->getFrame(), bar->getBarFrame(), bar->getMedal()}) {
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getOpacity(), c.opacity);
        }
        EXPECT_EQ(bar->getCounterLabel()->getOpacity(), c.opacity);
        EXPECT_EQ(bar->getFrameBar()->getOpacity(), 255);
        // Pending requests are drained before the next case opens another machine.
        drainRequests();
    }
}

// Shows the brief for four definitions and checks which parts exist. Symbol challenges add a
// square with a picture in it, and a time limit adds a clock.
TEST_F(AdventureModeChallengeBarTest, TheBriefShowsTheObjectiveAndForASymbolItsPicture) {
    const struct {
        const char* what;
        // This list type refers to its pairs without owning them. They live as long as this array
        // because it is initialized with braces in place; copying the cases into a container that
        // outlives it would leave the lists dangling.
        Texts definition;
        bool symbol;
        // Left empty for the event case, where it is not looked at: an empty part would match any
        // picture.
        const char* picture;  // part of the symbol's picture name
        bool clock;
    } cases[] = {
        {"events", {{"challengeType", "eventCount"}, {"objectiveDescription", "Get 3 big wins"}}, false, "", false},
        {"a symbol",
         {{"challengeType", "symbolCount"}, {"symbol", "NORMAL_SYMBOL3"}, {"objectiveDescription", "Collect 20"}},
         true,
         "item_03",
         false},
        {"a timed wild",
         {{"challengeType", "symbolCount"},
          {"symbol", "WILD_SYMBOL"},
          {"timeLimited", "true"},
          {"timeLimitInSeconds", "300"},
          {"objectiveDescription", "Collect 9 wilds"}},
         true,
         "wild",
         true},
        {"the mystery box",
         {{"challengeType", "symbolCount"}, {"symbol", "MYSTERYBOX_SYMBOL"}},
         true,
         "mysterybox",
         false},
    };
    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdventureModeChallenge* challenge = challengeOf(texts(c.definition));
        ASSERT_NE(challenge, nullptr);
        Brief* brief = Brief::showAsChildOfNode(stage, challenge);
        ASSERT_NE(brief, nullptr);
        EXPECT_EQ(brief->getParent(), stage);
        EXPECT_EQ(brief->getZOrder(), Brief::kZOrder);
        EXPECT_NE(brief->getChildByTag(Tools::kOverlayTag), nullptr);  // the window's dark cover
        ASSERT_NE(brief->getObjectiveLabel(), nullptr);
        // Compared with the challenge's own text instead of a literal, which also covers the
        // mystery box case, whose definition gives no description.
        EXPECT_EQ(brief->getObjectiveLabel()->getString(), challenge->getObjectiveDescription());
        // The text stands at 65 % of the window's height when a symbol is shown and at 45 % when
        // it is alone.
        EXPECT_FLOAT_EQ(brief->getObjectiveLabel()->getPositionY(), window.height * (c.symbol ? 0.65f : 0.45f));
        // The square and the symbol come as a pair, and both are null for a challenge that counts
        // events.
        EXPECT_EQ(brief->getSquare() != nullptr, c.symbol);
        EXPECT_EQ(brief->getSymbol() != nullptr, c.symbol);
        if (c.symbol) {
            EXPECT_TRUE(showsPicture(brief->getSymbol(), c.picture)) << brief->getSymbol()->getTexture()->getName();
            EXPECT_EQ(brief->getSymbol()->getPosition(), brief->getSquare()->getPosition());
        }
        EXPECT_EQ(brief->getClock() != nullptr, c.clock);
        if (c.clock) {
            // As a child of the symbol, the clock moves and goes away with it.
            EXPECT_EQ(brief->getClock()->getParent(), brief->getSymbol());
        }
        ASSERT_NE(brief->getGoButton(), nullptr);
        EXPECT_EQ(brief->getGoButton()->getTag(), Brief::kGoButtonTag);
        brief->removeFromParentAndCleanup(true);
    }
}

// Follows one closing from the tap to the callback and checks that a second request to close adds
// no second call.
TEST_F(AdventureModeChallengeBarTest, TheGoButtonFadesTheBriefOutThenCallsItsFunctionOnce) {
    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    Brief* brief = Brief::showAsChildOfNode(
        stage, challengeOf(texts({{"challengeType", "symbolCount"}, {"symbol", "WILD_SYMBOL"}})));
    ASSERT_NE(brief, nullptr);
    brief->registerOnButtonTarget(&calls, callfunc_selector(Calls::onClosed));
    // While disabled, a tap on the button must not start the closing.
    brief->setEnabledState(false);
    tapItem(brief->getGoButton());
    EXPECT_FALSE(brief->isClosing());
    brief->setEnabledState(true);
    tapItem(brief->getGoButton());
    EXPECT_TRUE(brief->isClosing());
    // A second close while the first is running. The count of 1 at the end shows that it was
    // ignored.
    brief->close();
    // The two waits bracket the fade: at 0.4 s the brief is still on the stage and nothing has
    // been called, at 0.6 s it is gone and the call has been made.
    advanceSeconds(0.4);
    EXPECT_EQ(calls.closed, 0);
    EXPECT_EQ(brief->getParent(), stage);
    advanceSeconds(0.2);
    EXPECT_EQ(calls.closed, 1);
    // The brief may be destroyed by now, so its pointer is not used. The stage's children are
    // searched by type instead.
    for (qx::Node* child : stage->getChildren()) EXPECT_EQ(dynamic_cast<Brief*>(child), nullptr);
    // Leaves time for a late second call to show up.
    advanceSeconds(1.0);
    EXPECT_EQ(calls.closed, 1);
}

// Runs the whole path: the event raises the challenge's count, the flight plays from the same
// dictionary, and its landings make the bar read the new count.
TEST_F(AdventureModeChallengeBarTest, EachCountedSymbolFlashesAndItsSparkLandsOnTheMedal) {
    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    auto* challenge = dynamic_cast<AdventureModeSymbolCountChallenge*>(
        challengeOf(texts({{"challengeType", "symbolCount"}, {"symbol", "WILD_SYMBOL"}, {"targetSymbolCount", "10"}})));
    ASSERT_NE(challenge, nullptr);
    Bar* bar = Bar::showAsChildOfNode(stage, challenge, 0, "adventure_world");
    ASSERT_NE(bar, nullptr);
    // Lets the bar's first update at half a second go by, so that the number of animations taken
    // next is a settled starting point.
    advanceSeconds(0.6);
    const int animations = bar->getAnimationCount();
    calls.barToUpdate = bar;

    // A spin with three wilds and a seven: the challenge counts the wilds, the flight plays from them.
    qx::Dictionary* symbols = qx::Dictionary::create();
    qx::Array* wilds = qx::Array::create();
    for (const char* x : {"100.000000", "300.000000", "500.000000"})
        wilds->addObject(texts({{"x_pos", x}, {"y_pos", "200.000000"}}));
    // Symbols are filed under their index as text, the key the flight looks up for its challenge.
    // The positions in the list are where the sparks set out from.
    symbols->setObject(wilds, std::to_string(challenge->getSymbol()));
    // An entry for another symbol, which must be neither counted nor flown: the count below is 3,
    // not 4.
    symbols->setObject(qx::Array::createWithObject(texts({{"x_pos", "1"}, {"y_pos", "2"}})), "0");
    qx::Dictionary* event = texts({{"notificationName", "BASESTAGE_END_OF_SPIN_EVENT"}});
    event->setObject(symbols, "symbolsCountDictionary");
    challenge->start();
    challenge->handleEvent(AdventureModeChallengeEventTypeSpinEnded, event);
    // Checked before the flight so that a failure here is not mistaken for one of the animation.
    ASSERT_EQ(challenge->getSymbolCount(), 3);

    AdventureModeSymbolCountExperience* flight = AdventureModeSymbolCountExperience::create(stage, challenge);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->getParent(), stage);
    EXPECT_EQ(flight->getZOrder(), AdventureModeSymbolCountExperience::kZOrder);
    // The destination is the medal's position. The two target and selector pairs are separate: the
    // first is called as a symbol starts, the second as its spark lands.
    flight->startAnimation(bar->getChallengeMarkPosition(), symbols, &calls, callfunc_selector(Calls::onStart), &calls,
                           callfunc_selector(Calls::onLanded));
    // One frame is enough for all three starts, so the symbols flash together and not one after
    // another.
    advance();
    EXPECT_EQ(calls.started, 3);
    EXPECT_EQ(calls.landed, 0);
    // 0.3 + 0.5 = 0.8 s, with 0.05 s to spare for the last frame.
    advanceSeconds(0.85);  // 0.3 s of flash, 0.5 s of flight
    EXPECT_EQ(calls.landed, 3);
    // The first landing already finds the full count of 3, since the challenge counted the wilds
    // before the flight began. The other two find 30 % again and start no animation.
    EXPECT_EQ(bar->getCounterLabel()->getString(), "3/10");
    EXPECT_EQ(bar->getAnimationCount(), animations + 1);  // three updates to the same value, one animation
    EXPECT_EQ(flight->getParent(), stage);
    // The flight outlives its landings for a while and then takes itself off the stage. It is
    // looked for by type, as its pointer may no longer be valid.
    advanceSeconds(1.6);
    // Stays true as long as no child of the stage is a flight.
    bool flightLeft = true;
    for (qx::Node* child : stage->getChildren())
        flightLeft &= dynamic_cast<AdventureModeSymbolCountExperience*>(child) == nullptr;
    EXPECT_TRUE(flightLeft);
    EXPECT_EQ(calls.started, 3);
    EXPECT_EQ(calls.landed, 3);
}

// Covers the inputs that give the flight nothing to play. It must make no calls and add no
// children, but unlike a flight that has played, it does not remove itself.
TEST_F(AdventureModeChallengeBarTest, AFlightWithoutItsSymbolShowsNothingAndStays) {
    BaseStage* stage = machine();
    ASSERT_NE(stage, nullptr);
    // Kept through the cases: the frames drain the pool.
    qx::RefPtr<AdventureModeChallenge> challenge =
        challengeOf(texts({{"challengeType", "symbolCount"}, {"symbol", "WILD_SYMBOL"}}));
    qx::RefPtr<AdventureModeChallenge> events = challengeOf(texts({{"challengeType", "eventCount"}}));
    qx::RefPtr<qx::Dictionary> noEntry = texts({});
    qx::RefPtr<qx::Dictionary> emptyEntry = qx::Dictionary::create();
    // The key is present but its list holds no positions, which differs from the case where the
    // key is missing.
    emptyEntry->setObject(qx::Array::create(), "15");  // the wild's index
    const struct {
        const char* what;
        qx::Dictionary* symbols;
        AdventureModeChallenge* challenge;
    } cases[] = {
        {"no entry for the symbol", noEntry.get(), challenge.get()},
        {"an empty entry", emptyEntry.get(), challenge.get()},
        {"no dictionary", nullptr, challenge.get()},
        {"not a symbol challenge", noEntry.get(), events.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdventureModeSymbolCountExperience* flight = AdventureModeSymbolCountExperience::create(stage, c.challenge);
        ASSERT_NE(flight, nullptr);
        flight->startAnimation(qx::Vec2(10.f, 10.f), c.symbols, &calls, callfunc_selector(Calls::onStart), &calls,
                               callfunc_selector(Calls::onLanded));
        // Longer than the 2.45 s or so after which the flight in the test above is gone, so a late
        // call or removal would show.
        advanceSeconds(3.0);
        EXPECT_EQ(calls.started, 0);
        EXPECT_EQ(calls.landed, 0);
        EXPECT_EQ(flight->getParent(), stage);
        EXPECT_EQ(flight->getChildrenCount(), 0u);
        // Removed by hand, because the flight stays on the stage in these cases.
        flight->removeFromParentAndCleanup(true);
    }
}

}  // namespace
