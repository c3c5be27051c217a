// The adventure challenge's completion and failed cards: what each kind of challenge shows and reports, the
// medal and the map's pictures, the reward's text and its analytics notation, the Easter card, the show's
// timeline, and each button asking its callback once.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCompletionPopup.h"
#include "adventure/AdventureModeChallengeFailedPopup.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "collections/DragonEggsFixture.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

using Texts = std::initializer_list<std::pair<const char*, const char*>>;
using Completion = AdventureModeChallengeCompletionPopup;
using Failed = AdventureModeChallengeFailedPopup;

// A completion card whose reward is the test's.
class PricedCompletionPopup : public Completion {
public:
    // Builds the card without a parent: the caller adds it to a scene, as the Easter test does, or
    // leaves it to the autorelease pool. The label and the completion report already exist when
    // this returns, so a test can read both without advancing time.
    static PricedCompletionPopup* create(AdventureModeChallenge* challenge, const std::string& mapTag, double reward) {
        auto* popup = new PricedCompletionPopup();
        // Must be set before the init call below, which writes the reward's label and sends the
        // report from rewardForChallenge().
        popup->_reward = reward;
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        if (!popup->initAsChildOfNode(nullptr, challenge, kOptionsDefault, mapTag,
                                      qx::Vec2(0.5f * window.width, 0.5f * window.height))) {
            // The popup has not joined the autorelease pool yet, so a failed init is cleaned up
            // directly.
            delete popup;
            return nullptr;
        }
        // From here on the pool holds the creating reference; a caller that needs the card longer
        // has to retain it or add it to a node.
        popup->autorelease();
        return popup;
    }

protected:
    // Takes the place of the manager's calculation, so the amount on the card does not depend on
    // stage, mark or active challenge.
    double rewardForChallenge() const override { return _reward; }

private:
    double _reward = 0.0;
};

// Counts the callbacks a card makes. It is reference counted like other callback targets, and the
// tests that make one with new release it after they release the card.
class Calls : public qx::Ref {
public:
    void onGoToMap() {
        // Counted before the nested press, so a card that answered that press too would leave a
        // count of 2 here, or a restart count of 1. The expected counts hold only if the card
        // marks itself as answered before it calls back.
        ++goToMap;
        // A press of the other button while this one's callback runs.
        if (failed) failed->onRestartChallenge();
        if (completion) completion->onGoToMap();
    }
    void onRestart() { ++restart; }
    int goToMap = 0;
    int restart = 0;
    // Plain back pointers without a retain. While both are null, onGoToMap() does nothing but
    // count.
    Failed* failed = nullptr;
    Completion* completion = nullptr;
};

// Shared helpers for the card tests. The challenge builders are static because the case tables
// call them from lambdas without captures, which have no fixture object to call through.
class AdventureModeChallengePopupsTest : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        // Put at the path Tools gives for the Easter map, which the adventure_easter cases need
        // for pictures of their own.
        viptest::installPackage("Images/Big/Stage/Adventure_easter",
                                Tools::getAssetsPathByStage(Completion::kEasterMap));
        // The manager is shared by the whole process, so a challenge left active by an earlier
        // test would carry over into this one. TearDown clears it again for whatever runs next.
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
    }
    void TearDown() override {
        // Cleared while the base fixture is still up, in the reverse order of SetUp.
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
        eggstest::DragonEggsFixture::TearDown();
    }

    // A challenge of the definition with the progress record's values (state 3 unless given).
    static AdventureModeChallenge* challenge(Texts definition, Texts progress = {}) {
        qx::Dictionary* texts = qx::Dictionary::create();
        // Every value travels as text, numbers and booleans included, for example "5" or "true";
        // turning it into a type is the parser's work.
        for (const auto& entry : definition) texts->setObject(qx::String::create(entry.second), entry.first);
        AdventureModeChallenge* made = AdventureModeChallenge::parseChallengeInfoDictionary(texts);
        if (!made) return nullptr;
        // The parser's result is treated as owned by this function; autorelease hands it on, so
        // the tests never release a challenge themselves.
        made->autorelease();
        made->setChapterTitle("The Plains");
        made->setStageTitle("Stage 3");
        qx::Dictionary* record = qx::Dictionary::create();
        // The record carries the challenge's own UUID, read back after parsing, so the two match
        // even when the definition names none.
        record->setObject(qx::String::create(made->getUUID()), "UUID");
        record->setObject(qx::String::create("3"), "state");
        // Written after the default state, so an entry with the same key replaces it: {"state",
        // "4"} in the failed cases turns the 3 into a 4.
        for (const auto& entry : progress) record->setObject(qx::String::create(entry.second), entry.first);
        made->deserializeProgressFromDictionary(record);
        return made;
    }
    // A find-item challenge of two eggs, the second one found.
    static AdventureModeChallenge* findItem() {
        // This already reads a first record, one without items. The items need a second record
        // because challenge() takes flat texts and itemsFound is a dictionary of its own.
        AdventureModeChallenge* made = challenge({{"challengeType", "findItem"}, {"UUID", "find"}});
        qx::Dictionary* items = qx::Dictionary::create();
        items->setObject(qx::String::create("false"), "dragonEggsCollection_dragonEggsCollectionItem01");
        // One "true" among two entries is what the cards show as progress 1 of target 2, and this
        // item's name is the one expected in the egg's picture.
        items->setObject(qx::String::create("true"), "dragonEggsCollection_dragonEggsCollectionItem02");
        qx::Dictionary* record = qx::Dictionary::create();
        record->setObject(qx::String::create("find"), "UUID");
        record->setObject(qx::String::create("3"), "state");
        record->setObject(items, "itemsFound");
        made->deserializeProgressFromDictionary(record);
        return made;
    }

    // The texts of the labels below the node, in order.
    static std::vector<std::string> texts(qx::Node* node) {
        // Walks depth first: a label's own text comes before the texts below it, and the starting
        // node's own text is left out. A null node gives an empty list, so a missing layer shows
        // up as missing texts and not as a crash.
        std::vector<std::string> found;
        if (!node) return found;
        for (qx::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) found.push_back(label->getString());
            for (const std::string& text : texts(child)) found.push_back(text);
        }
        return found;
    }
    // Finds the first label, depth first, whose text matches exactly, spaces included. When two
    // labels read the same, the earlier one wins, so callers narrow the search by passing a
    // smaller node.
    static qx::LabelBMFont* label(qx::Node* node, const std::string& text) {
        if (!node) return nullptr;
        for (qx::Node* child : node->getChildren()) {
            auto* found = dynamic_cast<qx::LabelBMFont*>(child);
            if (found && found->getString() == text) return found;
            // The assignment is intended: it keeps the hit from the subtree and stops the walk
            // over the remaining siblings.
            if ((found = label(child, text))) return found;
        }
        return nullptr;
    }
    static bool contains(const std::vector<std::string>& all, const std::string& text) {
        for (const std::string& each : all) {
            if (each == text) return true;
        }
        return false;
    }
    // The analytics parameters sent under the tag, in order.
    std::vector<std::string> reports(const std::string& tag) const {
        // The log keeps growing during a test, so callers either compare the count before and
        // after a step or look at the last entry.
        std::vector<std::string> found;
        // Has to match the logged line character for character, including the two spaces between
        // the brackets; otherwise every list of reports comes back empty.
        const std::string head = "AnalyticX::sendToAnalytic - [eventTag: " + tag + "]  [parameters: ";
        for (const std::string& line : logLines()) {
            const size_t at = line.find(head);
            if (at == std::string::npos) continue;
            const std::string rest = line.substr(at + head.size());
            // Cuts at the last bracket, so a bracket inside the parameters would survive. A line
            // ending in [parameters: parameters={"reward":1500}] yields
            // parameters={"reward":1500}.
            found.push_back(rest.substr(0, rest.rfind(']')));
        }
        return found;
    }
    // A missing sprite or texture gives an empty name, which fails the comparison with a readable
    // message.
    static std::string pictureOf(const qx::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : std::string();
    }
    static bool endsWith(const std::string& text, const std::string& ending) {
        // The length is compared first because the subtraction is unsigned and would wrap around
        // for a text shorter than the ending.
        return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
    }
    // Adds the card to the fixture's scene. A fatal assertion cannot be used in a function that
    // returns a value, so this one only records the failure and callers assert again before using
    // the pointer.
    Completion* openCompletion(AdventureModeChallenge* shown, const std::string& mapTag = "adventure_world") {
        Completion* popup = Completion::showAsChildNode(scene, shown, Completion::kOptionsDefault, mapTag);
        EXPECT_NE(popup, nullptr);
        return popup;
    }
};

TEST_F(AdventureModeChallengePopupsTest, TheCompletionCardShowsEachKind) {
    const float margin = Tools::getLeftMargin();
    // Each challenge is made inside the loop through a function pointer, so it is created just
    // before its card. A null bonusReport means no bonus result may be sent, and shift is the
    // card's offset from the middle of the window.
    const struct {
        const char* name;
        AdventureModeChallenge* (*make)();
        int target;
        int progress;
        const char* frame;
        bool egg;
        float shift;
        const char* bonusReport;
    } cases[] = {
        {"event count",
         [] {
             return challenge({{"challengeType", "eventCount"}, {"targetEventCount", "5"}}, {{"eventCount", "5"}});
         },
         5, 5, "completed_reward-frame_adventure_world", false, margin, nullptr},
        {"bonus score",
         [] {
             return challenge({{"challengeType", "bonusScore"}, {"scoreToBeat", "2500"}}, {{"score", "3100"}});
         },
         2500, 3100, "completed_reward-frame_adventure_world", false, 0.f,
         R"(parameters={"passed":true,"score":3100})"},
        {"symbol count",
         [] {
             // One above the target: the card is expected to show 31 and not a value capped at 30.
             return challenge({{"challengeType", "symbolCount"}, {"targetSymbolCount", "30"}}, {{"symbolCount", "31"}});
         },
         30, 31, "completed_reward-frame_adventure_world", false, margin, nullptr},
        {"find item", [] { return findItem(); }, 2, 1, "completed_reward-frame_no_coin_adventure_world", true, margin,
         nullptr},
    };
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the card opens, since earlier cases may already have logged a result.
        const size_t bonusReports = reports("BONUS_CHALLENGE_RESULT").size();
        AdventureModeChallenge* made = c.make();
        Completion* popup = openCompletion(made);
        ASSERT_NE(popup, nullptr);
        // Past the pop-in, which the timeline test finds finished after 0.55 seconds, so scales
        // and positions have settled.
        advanceSeconds(0.6);
        // Its opener has every picture it shows decoded first, the find-item frame's coin and egg too.
        EXPECT_EQ(qxtest::undeclaredPictures(popup, Completion::pictures(made, "adventure_world")),
                  std::vector<std::string>());
        EXPECT_EQ(popup->getTarget(), c.target);
        EXPECT_EQ(popup->getProgress(), c.progress);
        EXPECT_TRUE(endsWith(pictureOf(popup->getRewardFrame()), std::string(c.frame) + "-hd.png"))
            << pictureOf(popup->getRewardFrame());
        // The find-item frame carries the coin and the egg found.
        const size_t frameChildren = popup->getRewardFrame() ? popup->getRewardFrame()->getChildren().size() : 0;
        EXPECT_EQ(frameChildren, c.egg ? 2u : 0u);
        if (c.egg) {
            // The egg is read as the last child, so the frame must add it after the coin.
            auto* egg = static_cast<qx::Sprite*>(popup->getRewardFrame()->getChildren().back());
            EXPECT_TRUE(
                endsWith(pictureOf(egg), "dragonEggsCollection_dragonEggsCollectionItem02_adventure_world-hd.png"));
        }
        const std::vector<std::string> shown = texts(popup->getTextLayer());
        for (const char* text :
             {"Challenge", "Complete", "The Plains", "Stage 3", "YOUR SCORE: ", "SCORE REQUIRED: "}) {
            EXPECT_TRUE(contains(shown, text)) << text;
        }
        // Searched in the score group alone. The event count case has 5 as both progress and
        // target, so the text by itself would not tell the two apart.
        qx::LabelBMFont* score = label(popup->getScoreGroup(), std::to_string(c.progress));
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->getColor(), qx::Color3B(0, 255, 0));
        EXPECT_TRUE(popup->isScoreResultShown());
        popup->hideScoreResult();
        EXPECT_FALSE(popup->isScoreResultShown());
        // Over a machine the card stands right of the margin the manager moves it back by.
        EXPECT_FLOAT_EQ(popup->getContentLayer()->getPositionX(), 0.5f * window.width + c.shift);
        EXPECT_FLOAT_EQ(popup->getTextLayer()->getPositionX(), 0.5f * window.width + c.shift);
        const std::vector<std::string> bonus = reports("BONUS_CHALLENGE_RESULT");
        // An exact count catches both a missing and a doubled report, and being fatal it protects
        // the back() below from an empty list.
        ASSERT_EQ(bonus.size(), bonusReports + (c.bonusReport ? 1 : 0));
        if (c.bonusReport) {
            EXPECT_EQ(bonus.back(), c.bonusReport);
        }
        // Takes the card off the scene so that the next case does not open on top of it.
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureModeChallengePopupsTest, TheMedalFollowsTheMarkAndTheMapsPictures) {
    // The space and halloween maps are expected to fall back to the adventure_world pictures,
    // while the Easter map has its own medal and bubble.
    const struct {
        const char* mark;
        const char* mapTag;
        const char* medal;
        const char* bubble;
    } cases[] = {
        {"Bronze", "adventure_world", "completed_medal-Bronze_adventure_world",
         "completed_popup-bubble_adventure_world"},
        {"Silver", "adventure_space", "completed_medal-Silver_adventure_world",
         "completed_popup-bubble_adventure_world"},
        {"Gold", "adventure_halloween", "completed_medal-Gold_adventure_world",
         "completed_popup-bubble_adventure_world"},
        {"Silver", "adventure_easter", "completed_medal-Silver_adventure_easter",
         "completed_popup-bubble_adventure_easter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mark) + " on " + c.mapTag);
        AdventureModeChallenge* shown = challenge({{"challengeType", "eventCount"}, {"mark", c.mark}});
        Completion* popup = openCompletion(shown, c.mapTag);
        ASSERT_NE(popup, nullptr);
        // A card without pictures would also have nothing undeclared, so the number of pictures
        // found is checked against a floor.
        size_t pictures = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(popup, Completion::pictures(shown, c.mapTag), &pictures),
                  std::vector<std::string>());
        EXPECT_GE(pictures, 4u) << "the bubble, the medal, the reward's frame and the button";
        EXPECT_TRUE(endsWith(pictureOf(popup->getMedal()), std::string(c.medal) + "-hd.png"))
            << pictureOf(popup->getMedal());
        EXPECT_TRUE(endsWith(pictureOf(popup->getBubble()), std::string(c.bubble) + "-hd.png"));
        // The ten shine frames are cached before the card has grown.
        for (int i = 0; i < 10; ++i) {
            // Gives names ending in _00 to _09. The stage is adventure_world even for the Easter
            // case, and no time has been advanced, so the frames must be cached by the opening
            // itself.
            const std::string frame = Tools::imageNameByStageWithStage(
                qx::String::createWithFormat("completed_medal-%s_%02d", c.mark, i)->getString(), "adventure_world");
            EXPECT_NE(qx::SpriteFrameCache::getInstance()->findSpriteFrame(frame), nullptr) << frame;
        }
        popup->removeFromParentAndCleanup(true);
    }
    // Values outside the known marks give an empty name.
    EXPECT_EQ(Completion::getMarkImageNameForMark(3), "");
    EXPECT_EQ(Completion::getMarkImageNameForMark(-1), "");
}

// Follows one card through its show. The waits add up: the card is full size at 0.55 seconds, the
// medal at 1.1, and the last shine frame is reached by 2.2.
TEST_F(AdventureModeChallengePopupsTest, TheCardGrowsThenTheMedalShinesAndSpraysCoins) {
    Completion* popup = openCompletion(challenge({{"challengeType", "eventCount"}, {"mark", "Silver"}}));
    ASSERT_NE(popup, nullptr);
    // The opening sound plays at once, while the text and the medal are still at scale zero.
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "challenge_complete_popup.mp3"), 1u);
    EXPECT_FLOAT_EQ(popup->getTextLayer()->getScale(), 0.f);
    EXPECT_FLOAT_EQ(popup->getMedal()->getScale(), 0.f);
    advanceSeconds(0.55);
    EXPECT_FLOAT_EQ(popup->getContentLayer()->getScale(), 1.f);
    EXPECT_FLOAT_EQ(popup->getTextLayer()->getScale(), 1.f);
    // The medal's own sound must wait for the second stage; at 0.55 seconds only the card has
    // grown.
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "challenge_complete.mp3"), 0u);
    advanceSeconds(0.55);
    EXPECT_FLOAT_EQ(popup->getMedal()->getScale(), 1.f);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "challenge_complete.mp3"), 1u);
    size_t sprays = 0;
    for (qx::Node* child : popup->getContentLayer()->getChildren()) {
        // The coin spray is recognised by its type together with z-order -1, which draws it behind
        // the content layer's other children from zero up.
        if (dynamic_cast<qx::ParticleSystemQuad*>(child) && child->getZOrder() == -1) ++sprays;
    }
    EXPECT_EQ(sprays, 1u);
    advanceSeconds(1.1);
    const std::string last = Tools::imageNameByStageWithStage("completed_medal-Silver_09", "adventure_world");
    // Compares the frame objects themselves, so the medal must use the cached frame and stop on
    // number 09.
    EXPECT_EQ(popup->getMedal()->getSpriteFrame(), qx::SpriteFrameCache::getInstance()->findSpriteFrame(last));
}

TEST_F(AdventureModeChallengePopupsTest, TheRewardShowsWithCommasAndIsReportedInStreamNotation) {
    // A stream's default precision is six significant digits. 1200000 needs seven and turns into
    // 1.2e+06, while 1500 and 6090 stay plain; the label on the card uses commas throughout.
    const struct {
        double reward;
        const char* shown;
        const char* reported;
    } cases[] = {
        {1200000.0, "1,200,000", R"(parameters={"reward":1.2e+06})"},
        {1500.0, "1,500", R"(parameters={"reward":1500})"},
        {6090.0, "6,090", R"(parameters={"reward":6090})"},
        {0.0, "0", R"(parameters={"reward":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        PricedCompletionPopup* popup =
            PricedCompletionPopup::create(challenge({{"challengeType", "eventCount"}}), "adventure_world", c.reward);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getRewardLabel(), nullptr);
        EXPECT_EQ(popup->getRewardLabel()->getString(), c.shown);
        ASSERT_FALSE(reports("CHALLENGE_COMPLETE").empty());
        EXPECT_EQ(reports("CHALLENGE_COMPLETE").back(), c.reported);
        // The static formatter has to give the same text as the report that was sent, since the
        // next test uses it to build its expectation.
        EXPECT_EQ(Completion::completeEventParameters(c.reward), c.reported);
    }
}

// The manager answers -1 without a current challenge: the card shows what its own challenge is worth.
TEST_F(AdventureModeChallengePopupsTest, TheRewardIsTheManagersForTheChallenge) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    for (bool current : {true, false}) {
        SCOPED_TRACE(current ? "the current challenge" : "no current challenge");
        AdventureModeChallenge* shown = challenge({{"challengeType", "eventCount"}});
        shown->setStageIndex(4);
        shown->setIndexInStage(1);
        // Set before the card opens, because the reward is read during opening.
        if (current) manager->setActiveChallenge(shown);
        const double worth = manager->calculateRewardForChallenge(shown);
        // Without this, a zero or the manager's -1 could match on both sides and the comparison
        // would prove nothing.
        ASSERT_GT(worth, 0.0);
        Completion* popup = openCompletion(shown);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getRewardLabel()->getString(),
                  ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(worth));
        EXPECT_EQ(reports("CHALLENGE_COMPLETE").back(), Completion::completeEventParameters(worth));
        // Ends the first round's active challenge, so the second round really runs without one.
        manager->clearActiveChallenge();
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureModeChallengePopupsTest, TheEasterCardShowsTheBunnyWonOnTheStage) {
    // Indices run from 0 to 6; the neighbours -1 and 7 pin down that both ends give an empty
    // title.
    const struct {
        int stage;
        const char* title;
    } titles[] = {{-1, ""}, {0, "Jolly Bunny"}, {3, "Football Bunny"}, {6, "Hoppy Bunny"}, {7, ""}};
    for (const auto& t : titles) EXPECT_EQ(Completion::getBunnyTitleForStage(t.stage), t.title) << t.stage;

    AdventureModeChallenge* shown = challenge({{"challengeType", "eventCount"}});
    // The index counts from zero and the picture's number from one, so stage 6 is expected to show
    // ITEM_7.
    shown->setStageIndex(6);
    PricedCompletionPopup* popup = PricedCompletionPopup::create(shown, "adventure_easter", 2300.0);
    ASSERT_NE(popup, nullptr);
    // create() leaves the card without a parent, and its show needs to run in the scene for the
    // medal check further down.
    scene->addChild(popup, Completion::kZOrder);
    EXPECT_EQ(qxtest::undeclaredPictures(popup, Completion::pictures(shown, "adventure_easter")),
              std::vector<std::string>());
    EXPECT_TRUE(
        endsWith(pictureOf(popup->getEasterItem()), "EASTER_2015_ITEM_7_challenge_win_image_adventure_easter-hd.png"));
    // The Easter card adds the word COINS, where the other maps show the bare number.
    EXPECT_EQ(popup->getRewardLabel()->getString(), "2,300 COINS");
    ASSERT_NE(popup->getBunnyTitleLabel(), nullptr);
    EXPECT_EQ(popup->getBunnyTitleLabel()->getString(), "Hoppy Bunny");
    EXPECT_GT(popup->getBunnyTitleLabel()->getPositionY(), popup->getRewardLabel()->getPositionY());
    EXPECT_LT(popup->getEasterItem()->getPositionY(), popup->getMedal()->getPositionY());
    // The Easter medal grows without its shine frames, its spark hidden.
    advanceSeconds(2.5);
    EXPECT_FLOAT_EQ(popup->getMedal()->getScale(), 1.f);
    // No mark was given, and the medal is Bronze. After 2.5 seconds, longer than the whole shine
    // on the other maps, it still has its single picture.
    EXPECT_TRUE(endsWith(pictureOf(popup->getMedal()), "completed_medal-Bronze_adventure_easter-hd.png"));
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "challenge_complete.mp3"), 1u);
}

TEST_F(AdventureModeChallengePopupsTest, TheGoToMapButtonAsksOnceAndTheCardShrinksAway) {
    // Each wait lands in another stage of the show: 0.2 seconds while the card grows, 0.8 while
    // the medal does, and 2.5 when all has ended. A tap must close the card from any of them.
    const struct {
        const char* name;
        double waitBeforeTap;
    } cases[] = {{"after the medal show", 2.5}, {"during the pop-in", 0.2}, {"during the medal show", 0.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calls* calls = new Calls();
        Completion* popup = openCompletion(challenge({{"challengeType", "eventCount"}}));
        ASSERT_NE(popup, nullptr);
        popup->registerOnGoToMapCallback(calls, callfunc_selector(Calls::onGoToMap));
        calls->completion = popup;  // the callback presses again while it runs
        advanceSeconds(c.waitBeforeTap);
        ASSERT_NE(popup->getGoToMapButton(), nullptr);
        EXPECT_EQ(popup->getGoToMapButton()->getTag(), Completion::kGoToMapTag);
        // The card leaves its parent when it has shrunk, and the checks after that still read it,
        // so the test holds a reference of its own.
        popup->retain();
        tapItem(popup->getGoToMapButton());
        // One call, although the callback pressed the button again from inside.
        EXPECT_EQ(calls->goToMap, 1);
        EXPECT_TRUE(popup->isClosing());
        advanceSeconds(0.3);
        // Half way through closing the card is still in the scene, and a further press must not
        // reach the callback. After another 0.3 seconds it has removed itself.
        popup->onGoToMap();
        EXPECT_EQ(calls->goToMap, 1);
        EXPECT_NE(popup->getParent(), nullptr);
        advanceSeconds(0.3);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(calls->goToMap, 1);
        popup->release();
        calls->release();
    }
}

TEST_F(AdventureModeChallengePopupsTest, APopupWithoutAChallengeIsNotMade) {
    EXPECT_EQ(Completion::showAsChildNode(scene, nullptr, Completion::kOptionsGold, "adventure_world"), nullptr);
    EXPECT_EQ(Failed::showAsChildOfNode(scene, nullptr, Failed::kOptionsDefault), nullptr);
    // Returning null is not enough: a refused card must not stay behind as a child of the scene
    // either.
    for (qx::Node* child : scene->getChildren()) {
        EXPECT_EQ(dynamic_cast<Completion*>(child), nullptr);
        EXPECT_EQ(dynamic_cast<Failed*>(child), nullptr);
    }
}

TEST_F(AdventureModeChallengePopupsTest, TheFailedCardShowsWhatWasReached) {
    // The expected colours depend on the kind: a timed challenge shows progress in yellow, the
    // others in red, and the target is green in all of them. The spaces in "4 " and " 10" belong
    // to the labels and are matched exactly.
    const struct {
        const char* name;
        AdventureModeChallenge* (*make)();
        bool timed;
        std::vector<std::pair<std::string, qx::Color3B>> lines;  // label and colour
    } cases[] = {
        {"timed event count",
         [] {
             return challenge({{"challengeType", "eventCount"}, {"targetEventCount", "10"}, {"timeLimited", "true"}},
                              {{"eventCount", "4"}, {"state", "4"}});
         },
         true,
         {{"ITEMS COLLECTED:", qx::Color3B(255, 255, 255)},
          {"4 ", qx::Color3B(255, 255, 0)},
          {"/", qx::Color3B(255, 255, 255)},
          {" 10", qx::Color3B(0, 255, 0)}}},
        {"bonus score",
         [] {
             return challenge({{"challengeType", "bonusScore"}, {"scoreToBeat", "2500"}},
                              {{"score", "1800"}, {"state", "4"}});
         },
         false,
         {{"YOUR SCORE: ", qx::Color3B(255, 255, 255)},
          {"1800", qx::Color3B(255, 0, 0)},
          {"SCORE REQUIRED: ", qx::Color3B(255, 255, 255)},
          {"2500", qx::Color3B(0, 255, 0)}}},
        {"find item", [] { return findItem(); }, false, {{"1", qx::Color3B(255, 0, 0)}, {"2", qx::Color3B(0, 255, 0)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Failed* popup = Failed::showAsChildOfNode(scene, c.make(), Failed::kOptionsDefault);
        ASSERT_NE(popup, nullptr);
        advanceSeconds(0.6);
        EXPECT_EQ(popup->getHeadline() != nullptr, c.timed);
        // On a timed card the titles are hidden but still exist, and the headline takes the
        // chapter title's position, which is compared below.
        EXPECT_EQ(popup->getChapterTitleLabel()->isVisible(), !c.timed);
        EXPECT_EQ(popup->getStageTitleLabel()->isVisible(), !c.timed);
        if (c.timed) {
            EXPECT_TRUE(endsWith(pictureOf(popup->getHeadline()),
                                 "adventure_mode_challenge_time_text_out_of_time_adventure_world-hd.png"));
            EXPECT_EQ(popup->getHeadline()->getPosition(), popup->getChapterTitleLabel()->getPosition());
        }
        for (const auto& line : c.lines) {
            qx::LabelBMFont* shown = label(popup->getTextLayer(), line.first);
            ASSERT_NE(shown, nullptr) << line.first;
            EXPECT_EQ(shown->getColor(), line.second) << line.first;
        }
        EXPECT_FLOAT_EQ(popup->getTextLayer()->getScale(), 1.f);
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureModeChallengePopupsTest, TheFailureIsReportedByKind) {
    // These challenges keep the default state 3, so the report is expected from opening the card
    // and does not wait for state 4.
    const struct {
        const char* name;
        AdventureModeChallenge* (*make)();
        const char* failed;  // nullptr: no report
        const char* bonus;
    } cases[] = {
        {"event count",
         [] {
             return challenge({{"challengeType", "eventCount"}, {"targetEventCount", "10"}}, {{"eventCount", "4"}});
         },
         R"(parameters={"challengeType":"eventCount","achievedProgress":4,"target":10})", nullptr},
        {"symbol count",
         [] {
             return challenge({{"challengeType", "symbolCount"}, {"targetSymbolCount", "30"}}, {{"symbolCount", "7"}});
         },
         R"(parameters={"challengeType":"symbolCount","achievedProgress":7,"target":30})", nullptr},
        {"bonus score",
         [] {
             return challenge({{"challengeType", "bonusScore"}, {"scoreToBeat", "2500"}}, {{"score", "1800"}});
         },
         R"(parameters={"challengeType":"bonusScore","achievedProgress":1800,"target":2500})",
         R"(parameters={"passed":false,"score":1800})"},
        {"find item", [] { return findItem(); }, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t failedBefore = reports("CHALLENGE_FAILED").size();
        const size_t bonusBefore = reports("BONUS_CHALLENGE_RESULT").size();
        // The order check starts here, so lines logged by earlier cases are not mistaken for this
        // one's.
        const size_t linesBefore = logLines().size();
        Failed* popup = Failed::showAsChildOfNode(scene, c.make(), Failed::kOptionsDefault);
        ASSERT_NE(popup, nullptr);
        const std::vector<std::string> failed = reports("CHALLENGE_FAILED");
        ASSERT_EQ(failed.size(), failedBefore + (c.failed ? 1 : 0));
        if (c.failed) {
            EXPECT_EQ(failed.back(), c.failed);
        }
        const std::vector<std::string> bonus = reports("BONUS_CHALLENGE_RESULT");
        ASSERT_EQ(bonus.size(), bonusBefore + (c.bonus ? 1 : 0));
        if (c.bonus) {
            EXPECT_EQ(bonus.back(), c.bonus);
            // The result follows the failure.
            const std::vector<std::string> lines = logLines();
            // Both positions are found by the time they are compared, because the counts above
            // have already proved one new line of each kind.
            size_t failedAt = 0, bonusAt = 0;
            for (size_t k = linesBefore; k < lines.size(); ++k) {
                if (lines[k].find("[eventTag: CHALLENGE_FAILED]") != std::string::npos) failedAt = k;
                if (lines[k].find("[eventTag: BONUS_CHALLENGE_RESULT]") != std::string::npos) bonusAt = k;
            }
            EXPECT_LT(failedAt, bonusAt);
        }
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureModeChallengePopupsTest, EachFailedButtonAsksItsCallbackOnce) {
    const struct {
        const char* name;
        bool goToMap;
    } cases[] = {{"go to map", true}, {"try again", false}};
    // Both callbacks are registered in each round, so a button that reached the wrong one would
    // show in the counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calls* calls = new Calls();
        Failed* popup = Failed::showAsChildOfNode(
            scene, challenge({{"challengeType", "eventCount"}, {"timeLimited", "true"}}), Failed::kOptionsDefault);
        ASSERT_NE(popup, nullptr);
        popup->registerOnGoToMapCallback(calls, callfunc_selector(Calls::onGoToMap));
        popup->registerOnRestartChallengeCallback(calls, callfunc_selector(Calls::onRestart));
        calls->failed = popup;  // the go-to-map callback presses try-again while it runs
        advanceSeconds(0.6);
        qx::MenuItem* button = c.goToMap ? popup->getGoToMapButton() : popup->getTryAgainButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), c.goToMap ? Failed::kGoToMapTag : Failed::kTryAgainTag);
        // The tap takes the card off the scene immediately, and it is used again afterwards, so a
        // reference is held across it.
        popup->retain();
        tapItem(button);
        // Gone at once, without a closing show.
        EXPECT_EQ(popup->getParent(), nullptr);
        // Late presses of both buttons after the card has gone must change nothing.
        popup->onGoToMap();
        popup->onRestartChallenge();
        EXPECT_EQ(calls->goToMap, c.goToMap ? 1 : 0);
        // Stays 0 in the go-to-map round despite two tries to restart, one from inside the
        // callback and one after the card was removed: the first answer rules out the other button
        // too.
        EXPECT_EQ(calls->restart, c.goToMap ? 0 : 1);
        popup->release();
        calls->release();
    }
}

}  // namespace
