// The interactive-video offer: the wheel's weights and stop angles, the prize it draws after a completed
// video, the win screen of that prize with the package's art, the lights, shake and sounds that end, and
// the ways out when no prize comes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bonus/FeaturePackage.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "social/AdManager.h"
#include "sprites/Sprite.h"
#include "store/inbox/InteractiveVideoPromoData.h"
#include "store/promotions/InteractiveVideoPromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"
#include "support/ScreenPictures.h"
#include "support/VideoAdStandIn.h"
#include "tools/BalanceTool.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// One prize as a reply would carry it. Amount and odds are doubles so that a row can hold a
// fraction such as 250.7 or odds too small to weigh anything.
struct PrizeRow {
    const char* currency;
    double amount;
    double odds;
};

// Brings an angle into 0 to 360 so that two rotations differing by whole turns compare equal. fmod
// keeps the sign of its first argument, so a negative rest needs one more turn: -225 stays -225
// and becomes 135.
float turn(float degrees) {
    const float rest = std::fmod(degrees, 360.f);
    return rest < 0.f ? rest + 360.f : rest;
}

// Builds the array of dictionaries the promo data is made from, with the keys currency, amount and
// odds. Row order matters: the index of the drawn prize counts entries of this list, including
// those that weigh nothing.
qx::Array* prizeList(std::initializer_list<PrizeRow> rows) {
    qx::Array* prizes = qx::Array::create();
    for (const PrizeRow& row : rows) {
        qx::Dictionary* entry = qx::Dictionary::create();
        entry->setObject(qx::String::create(row.currency), "currency");
        entry->setObject(qx::Number::create(row.amount), "amount");
        entry->setObject(qx::Number::create(row.odds), "odds");
        prizes->addObject(entry);
    }
    return prizes;
}

class InteractiveVideoPromoTest : public offertest::OfferPopupFixture {
protected:
    void TearDown() override {
        // The scripted draws and the playable flag are set through static calls and not through
        // the fixture, so they would carry over into the next test if they were not put back here.
        RandomSource::clearScriptedSequence();
        qxtest::setVideoAdPlayable(false);
        OfferPopupFixture::TearDown();
    }
    InteractiveVideoPromoLayer* popupOf(qx::Array* prizes) {
        // Goes straight to the popup, without a server reply or the promotions manager. The result
        // may be null, which is why the tests assert it before use; otherwise the popup becomes a
        // child of the scene.
        auto* popup = InteractiveVideoPromoLayer::createWithPromoData(
            InteractiveVideoPromoData::createWithPromoId("77", "lobby", prizes));
        if (popup) scene->addChild(popup, 17);
        return popup;
    }
    // The hub's tap and the 1.6 s before the video starts.
    void tapHub(InteractiveVideoPromoLayer* popup) {
        popup->onWatchAdClicked();
        // A tenth of a second more than the delay, so the wait is surely over when the caller
        // reports on the video.
        advanceSeconds(1.7);
    }
    // The video of the tapped hub watched to the end and closed: the wheel spins.
    static void watchToTheEnd() {
        AdManager* ads = AdManager::sharedManager();
        // Completion is reported before the close, and the prize is drawn by the time both calls
        // have returned. A close without a completion earns nothing, as the tests of the early
        // close show.
        ads->onCompleteVideoAd(AdManager::kInteractivePromoPlacement);
        ads->onCloseVideoAd(AdManager::kInteractivePromoPlacement);
    }
    // Log lines of files of the package that could not be read.
    std::vector<std::string> missingFromPackage() const {
        // A line counts when it names the feature and also holds one of the three failure phrases.
        // If the wording of those log messages changes, this list stays empty and the check on it
        // passes without testing anything.
        std::vector<std::string> missing;
        for (const std::string& line : logLines()) {
            if (line.find(InteractiveVideoPromoLayer::kFeature) == std::string::npos) continue;
            if (line.find("cannot") != std::string::npos || line.find("no picture") != std::string::npos ||
                line.find("not found") != std::string::npos)
                missing.push_back(line);
        }
        return missing;
    }
    // The effects of the popup's steps the audio engine was asked for.
    std::vector<qx::AudioEvent> wheelSounds() const {
        // The audio record keeps growing through a test, so a caller that runs several popups
        // notes the size beforehand and looks only at what was added.
        std::vector<qx::AudioEvent> found;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind != qx::AudioEventKind::PLAY_EFFECT) continue;
            for (const char* name : {"btn_watch_clicked", "wheel_spin", "filling", "currency_burst", "win_screen"}) {
                // The leading slash makes the whole file name match, so a longer name that merely
                // ends in one of these is not counted.
                if (event.path.find(std::string("/") + name + ".mp3") != std::string::npos) found.push_back(event);
            }
        }
        return found;
    }
    static std::string textureOf(qx::Node* node) {
        // A null node, a node that is no sprite and a sprite without a texture all give an empty
        // string. Searching that for a picture's name finds nothing, so the expectation fails with
        // a message instead of crashing.
        auto* sprite = dynamic_cast<qx::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : std::string();
    }
    // Searches the node and everything below it, depth first, and stops at the first panel found.
    // The node passed in must not be null.
    static bool holdsBalancePanel(qx::Node* node) {
        if (dynamic_cast<BalanceTool*>(node)) return true;
        for (qx::Node* child : node->getChildren()) {
            if (holdsBalancePanel(child)) return true;
        }
        return false;
    }

    // A new one for each test. Only the tests about art and decoding install it; the others run
    // the popup without the package's pictures.
    bonustest::FeaturePackage package;
};

// From the wheel's stop to the win screen, and the win screen's entrance (the wheel shrinks away in 1.5 s).
constexpr double kWheelTurns = 9.75;
// The 1.6 s are the wheel's 1.5 s of shrinking plus a tenth to spare. Tests that stop partway
// through the reveal subtract the seconds already passed, so the total since the wheel stopped
// stays the same.
constexpr double kUntilWinScreenSettles = InteractiveVideoPromoLayer::kRevealSeconds + 1.6;

// Checks the three pure conversions behind the offer without building a popup: odds to a whole
// weight, entry index to the wheel's resting angle, and the amount sent to the amount paid.
TEST_F(InteractiveVideoPromoTest, WeightsStopAnglesAndCreditedAmounts) {
    struct Weight {
        double odds;
        int weight;
    };
    // NaN needs rows of its own: each ordered comparison with it is false, so a plain test for
    // "below zero" lets it through, and converting it to an integer is undefined in C++.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Weights are hundredths of the odds, so 50 gives 5000 and 0.004, being 0.4 of a unit, gives
    // 0. Negative, NaN and huge odds give 0 as well, which takes the entry out of the draw rather
    // than letting it dominate.
    for (const Weight& w : {Weight{50, 5000}, Weight{30, 3000}, Weight{20, 2000}, Weight{0.004, 0}, Weight{-3, 0},
                            Weight{nan, 0}, Weight{1e12, 0}}) {
        SCOPED_TRACE(w.odds);
        EXPECT_EQ(InteractiveVideoPromoLayer::prizeWeight(w.odds), w.weight);
    }
    struct Angle {
        int k;
        float degrees;
    };
    // The rows fit 90 - 45 * k: entry 2 rests at 90 - 90 = 0 and entry 7 at 90 - 315 = -225. The
    // angle is not brought into 0 to 360, hence the negative value.
    for (const Angle& a : {Angle{0, 90.f}, Angle{2, 0.f}, Angle{7, -225.f}}) {
        EXPECT_FLOAT_EQ(InteractiveVideoPromoLayer::stopAngleFor(a.k), a.degrees) << a.k;
    }
    struct Amount {
        double amount;
        int64_t credited;
    };
    // The fraction is dropped, so 250.7 pays 250. An amount beyond the range of int64_t, such as
    // 1e30, pays nothing instead of overflowing.
    for (const Amount& a : {Amount{250.7, 250}, Amount{-5, 0}, Amount{nan, 0}, Amount{1e30, 0}}) {
        EXPECT_EQ(InteractiveVideoPromoLayer::creditedAmount(a.amount), a.credited) << a.amount;
    }
}

TEST_F(InteractiveVideoPromoTest, ACompletedVideoSpinsTheDrawnPrizeUnderThePointerAndPaysIt) {
    struct Case {
        uint32_t draw;  // below the weights' total 10000
        int index;
        const char* currency;
    };
    // Odds 0.004 weigh nothing: the draw walks 5000, 0, 3000, 2000.
    for (const Case& c : {Case{0, 0, "coins"}, Case{5000, 2, "gems"}, Case{9999, 3, "black_diamonds"}}) {
        SCOPED_TRACE(c.index);
        qxtest::putWallet(1000, 10, 5);
        InteractiveVideoPromoLayer* popup = popupOf(
            prizeList({{"coins", 250.7, 50}, {"coins", 9e6, 0.004}, {"gems", 12, 30}, {"black_diamonds", 3, 20}}));
        ASSERT_NE(popup, nullptr);
        AdManager* ads = AdManager::sharedManager();
        qxtest::setVideoAdPlayable(true);
        // Set before the tap, so that the value is waiting whenever the popup draws.
        RandomSource::setScriptedSequence({c.draw});
        tapHub(popup);
        // While the video is awaited the player cannot close the popup, which would lose the prize
        // of a video being watched.
        EXPECT_FALSE(popup->getCloseButton()->isVisible());
        // Index -1 stands for no prize chosen yet.
        EXPECT_EQ(popup->getChosenPrize().index, -1) << "nothing is drawn before the video";
        ads->onCompleteVideoAd(AdManager::kInteractivePromoPlacement);
        ads->onCloseVideoAd(AdManager::kInteractivePromoPlacement);
        EXPECT_EQ(popup->getChosenPrize().index, c.index);
        EXPECT_EQ(popup->getChosenPrize().currency, c.currency);
        // Just past the 9.75 s the wheel turns, so its rotation is final but the reveal is still
        // running. That is why the collect button must not exist yet.
        advanceSeconds(10.0);
        // The wheel rests at the prize's angle (whole turns aside).
        EXPECT_FLOAT_EQ(turn(popup->getWheel()->getRotation()),
                        turn(InteractiveVideoPromoLayer::stopAngleFor(c.index)));
        EXPECT_EQ(popup->getCollectButton(), nullptr);
        advanceSeconds(6.6);
        ASSERT_NE(popup->getCollectButton(), nullptr);
        popup->collectPromoPrize();
        // The second call stands for a double tap and must not pay again; the wallet below would
        // show it.
        popup->collectPromoPrize();
        EXPECT_TRUE(popup->isPrizeCollected());
        const bool coins = c.index == 0, gems = c.index == 2;
        // From 1000, 10 and 5 only the drawn currency moves: 250.7 coins make 1250, 12 gems make
        // 22, and 3 black diamonds make 8.
        expectWallet(coins ? 1250 : 1000, gems ? 22 : 10, coins || gems ? 5 : 8);
        advanceSeconds(1.0);
    }
}

// The watched video earns the prize drawn: owed from the draw, so a stop while the wheel turns, during the
// reveal or on the win screen pays it once at the next launch, and the collect then pays nothing more.
TEST_F(InteractiveVideoPromoTest, APrizeDrawnBeforeAStopIsPaidOnce) {
    struct Case {
        const char* what;
        double stopAfter;  // seconds after the draw; < 0: no stop
    };
    const Case cases[] = {
        {"collected", -1.0},
        {"stopped while the wheel turns", 2.0},
        {"stopped during the reveal", 12.0},
        {"stopped on the win screen", 17.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qxtest::putWallet(1000, 10, 5);
        // Gems come first, so the scripted draw of 0 falls in their range, 0 to 2999 of a total of
        // 8000.
        InteractiveVideoPromoLayer* popup = popupOf(prizeList({{"gems", 12, 30}, {"coins", 250.7, 50}}));
        ASSERT_NE(popup, nullptr);
        // Holds a reference of its own, so the popup can still be called after the relaunch and
        // after the collect, which takes it out of the scene.
        qx::RefPtr<InteractiveVideoPromoLayer> kept(popup);
        qxtest::setVideoAdPlayable(true);
        RandomSource::setScriptedSequence({0});
        tapHub(popup);
        watchToTheEnd();
        ASSERT_EQ(popup->getChosenPrize().currency, "gems");
        // The draw records the debt under the popup's prize id but leaves the wallet alone. The
        // two checks together tell an owed prize from one already paid.
        EXPECT_EQ(OwedPrizes::owedCredit(popup->getPrizeId()).gems, 12);
        expectWallet(1000, 10, 5);
        double waited = 0.0;
        if (c.stopAfter >= 0.0) {
            advanceSeconds(c.stopAfter);
            waited = c.stopAfter;
            qxtest::relaunchAfterAStop();
            // The relaunch has settled the debt: 10 gems and the 12 owed make 22. From here on the
            // collect must find nothing left to pay.
            expectWallet(1000, 22, 5);
        }
        // Brings each case to 17 s after the draw, when the win screen is up: a stop at 2 s waits
        // 15 more, one at 12 s waits 5, and one at 17 s none.
        if (waited < 17.0) advanceSeconds(17.0 - waited);
        ASSERT_NE(popup->getCollectButton(), nullptr);
        popup->collectPromoPrize();
        popup->collectPromoPrize();
        // The same 22 gems in each case. In the case without a stop the first collect paid them;
        // in the others the relaunch did.
        expectWallet(1000, 22, 5);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        advanceSeconds(1.0);
    }
}

// Four ways to end without a prize. In each the wheel must stay still, the close button must come
// back, and neither the wallet nor the list of owed prizes may change.
TEST_F(InteractiveVideoPromoTest, NoPrizeComesWithoutACompletedVideoOrSomethingToDraw) {
    struct Case {
        const char* what;
        bool playable;
        bool completed;
        bool closeReported;
        bool zeroOdds;
    };
    const Case cases[] = {
        {"no video to play", false, false, false, false},
        {"a video closed early", true, false, true, false},
        {"a video that never reports its close", true, false, false, false},
        {"all odds zero", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qxtest::putWallet(1000, 10, 5);
        // Odds of 0.001 are a tenth of a weight unit and come to 0, so this list has entries but a
        // total weight of 0. The completed video then has nothing to draw from.
        InteractiveVideoPromoLayer* popup =
            popupOf(c.zeroOdds ? prizeList({{"coins", 100, 0.001}, {"gems", 4, 0}}) : prizeList({{"coins", 100, 1}}));
        ASSERT_NE(popup, nullptr);
        AdManager* ads = AdManager::sharedManager();
        qxtest::setVideoAdPlayable(c.playable);
        tapHub(popup);
        if (c.completed) ads->onCompleteVideoAd(AdManager::kInteractivePromoPlacement);
        if (c.closeReported) ads->onCloseVideoAd(AdManager::kInteractivePromoPlacement);
        // With no close reported, the popup has to give up waiting by itself. The button is still
        // hidden after 29 s and back after 30.5 s, so a change of the wait beyond that window
        // fails here.
        if (c.playable && !c.closeReported) {
            advanceSeconds(29.0);
            EXPECT_FALSE(popup->getCloseButton()->isVisible());
            advanceSeconds(1.5);
        }
        EXPECT_TRUE(popup->getCloseButton()->isVisible());
        EXPECT_TRUE(popup->getCloseButton()->isEnabled());
        EXPECT_FLOAT_EQ(popup->getWheel()->getRotation(), 0.f) << "the wheel does not spin";
        // Longer than a whole spin, so a spin that was merely delayed would show up in the second
        // check.
        advanceSeconds(17.0);
        EXPECT_FLOAT_EQ(popup->getWheel()->getRotation(), 0.f) << "nor later";
        EXPECT_EQ(popup->getCollectButton(), nullptr);
        expectWallet(1000, 10, 5);
        EXPECT_TRUE(OwedPrizes::owed().empty()) << "nothing is owed for a later launch either";
        // Closing takes the popup out of the scene, which may hold the last reference. The extra
        // one keeps it valid for the check of its parent and is given back at the end of the row.
        popup->retain();
        popup->onClose();
        advanceSeconds(1.0);
        EXPECT_EQ(popup->getParent(), nullptr);
        expectWallet(1000, 10, 5);
        popup->release();
    }
}

// Runs each currency through to its win screen with the package installed, and checks that
// texture, font and amount belong to the drawn prize. A log line about an unreadable package file
// fails the test too.
TEST_F(InteractiveVideoPromoTest, TheWinScreenShowsTheDrawnPrizeInItsCurrencysArtFromThePackage) {
    struct Case {
        const char* currency;
        double amount;
        const char* shown;
        const char* font;
        const char* picture;
        const char* reveal;
    };
    // The shown text follows the amount credited, so 250.7 reads 250, with thousands separated by
    // commas. Each currency has its own font, win picture and reveal picture.
    const Case cases[] = {
        {"coins", 250.7, "250", "win_BodegaYellowCoin", "win_coins", "inside_coins_noframe"},
        {"gems", 12000, "12,000", "win_BodegaPinkGem", "win_gems", "inside_gems_noframe"},
        {"black_diamonds", 3, "3", "win_BodegaBlueBD", "win_bds", "inside_bd_noframe"},
    };
    ASSERT_TRUE(package.install(InteractiveVideoPromoLayer::kFeature, "Interactive_watch_video_promo"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        // Entry 0 weighs nothing: the drawn prize is entry 1, not the first one.
        InteractiveVideoPromoLayer* popup = popupOf(prizeList({{"coins", 9e6, 0}, {c.currency, c.amount, 10}}));
        ASSERT_NE(popup, nullptr);
        qxtest::setVideoAdPlayable(true);
        RandomSource::setScriptedSequence({0});
        tapHub(popup);
        watchToTheEnd();
        // Two seconds into the reveal: the currency's picture is up, and the win screen has not
        // been shown yet.
        advanceSeconds(kWheelTurns + 2.0);
        EXPECT_NE(textureOf(popup->getCurrencyReveal()).find(c.reveal), std::string::npos);
        EXPECT_FALSE(popup->getWinBackground()->isVisible()) << "the win screen waits for the reveal";
        advanceSeconds(kUntilWinScreenSettles - 2.0);

        ASSERT_TRUE(popup->getWinBackground()->isVisible());
        EXPECT_NE(textureOf(popup->getWinPicture()).find(c.picture), std::string::npos);
        qx::LabelBMFont* amount = popup->getWinAmountLabel();
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), c.shown);
        EXPECT_NE(amount->getFntFile().find(std::string("/") + c.font + "_interactive_watch_video_promo-hd.fnt"),
                  std::string::npos)
            << amount->getFntFile();
        // Full size and full opacity mean the entrance has finished. Checked any earlier, these
        // could catch a value halfway through.
        EXPECT_FLOAT_EQ(amount->getScale(), 1.f);
        EXPECT_EQ(amount->getOpacity(), 255);
        EXPECT_FLOAT_EQ(popup->getContentNode()->getScale(), 0.f) << "the wheel gave way to the win screen";
        ASSERT_NE(popup->getCollectButton(), nullptr);
        EXPECT_TRUE(popup->getCollectButton()->isVisible());
        EXPECT_TRUE(popup->getCollectButton()->isEnabled());
        EXPECT_EQ(missingFromPackage(), std::vector<std::string>());

        popup->collectPromoPrize();
        // The search starts at the scene and not at the popup, so the panel is found wherever it
        // was attached.
        EXPECT_TRUE(holdsBalancePanel(scene)) << "the balance panel counts the prize up";
        advanceSeconds(2.0);
    }
}

// Blinking, shaking and sounds are started at different steps, so each way out has to stop what
// was running by then. An action left behind would keep the popup moving or its bulbs flickering.
TEST_F(InteractiveVideoPromoTest, TheLightsTheShakeAndTheSoundsEndWhicheverWayTheVideoGoes) {
    struct Case {
        const char* what;
        bool completed;
        bool closeReported;
        bool somethingToDraw;
    };
    const Case cases[] = {
        {"a video watched to the end", true, true, true},
        {"a video closed early", false, true, true},
        {"a video that never reports its close", false, false, true},
        {"nothing to draw", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InteractiveVideoPromoLayer* popup =
            popupOf(prizeList({{"coins", 500, c.somethingToDraw ? 10.0 : 0.0}, {"gems", 5, 0}}));
        ASSERT_NE(popup, nullptr);
        popup->retain();
        // Taken before the tap, as the shake moves the popup itself and must bring it back to
        // exactly this position.
        const qx::Vec2 rest = popup->getPosition();
        const size_t soundsBefore = wheelSounds().size();
        AdManager* ads = AdManager::sharedManager();
        qxtest::setVideoAdPlayable(true);
        RandomSource::setScriptedSequence({0});
        tapHub(popup);
        EXPECT_NE(popup->getActionByTag(InteractiveVideoPromoLayer::kBlinkingTag), nullptr) << "the bulbs blink";
        if (c.completed) ads->onCompleteVideoAd(AdManager::kInteractivePromoPlacement);
        if (c.closeReported) ads->onCloseVideoAd(AdManager::kInteractivePromoPlacement);
        // A spin needs both a completed video and a total weight above 0; each of the other three
        // cases lacks one of them.
        const bool spins = c.completed && c.somethingToDraw;
        // A reported close is given the length of a spin even when nothing spins. Without one, the
        // popup's own waiting time has to run out first, with a second to spare.
        advanceSeconds(spins || c.closeReported ? kWheelTurns + 0.1
                                                : InteractiveVideoPromoLayer::kVideoWaitSeconds + 1);

        // Once the wheel stops, or the close comes back, the bulbs stay lit.
        EXPECT_EQ(popup->getActionByTag(InteractiveVideoPromoLayer::kBlinkingTag), nullptr);
        EXPECT_TRUE(popup->getWheelLights(1)->isVisible());
        EXPECT_TRUE(popup->getWheelLights(2)->isVisible());
        if (spins) {
            // Lands in the middle of the shake, when the position is displaced. If the timing of
            // the reveal changes, this moment may need to move with it.
            advanceSeconds(3.5);
            EXPECT_NE(popup->getPosition(), rest) << "the screen shakes while the wheel fills";
            advanceSeconds(kUntilWinScreenSettles - 3.5);
            EXPECT_EQ(popup->getPosition(), rest) << "and comes back to rest";
            EXPECT_NE(popup->getActionByTag(InteractiveVideoPromoLayer::kWinBlinkingTag), nullptr);
            popup->collectPromoPrize();
            // Collecting must stop the win screen's blinking at once, not when the popup leaves a
            // moment later.
            EXPECT_EQ(popup->getActionByTag(InteractiveVideoPromoLayer::kWinBlinkingTag), nullptr);
            advanceSeconds(1.0);
            EXPECT_EQ(popup->getParent(), nullptr);
        } else {
            // Long enough for a late step to start, so a count of zero running actions means that
            // nothing was still scheduled as one.
            advanceSeconds(20.0);
            EXPECT_EQ(popup->getNumberOfRunningActions(), 0u) << "nothing of the popup runs on";
            EXPECT_EQ(popup->getPosition(), rest);
        }
        // Each sound of the steps reached plays once, none of them looping.
        const std::vector<qx::AudioEvent> sounds = wheelSounds();
        // A spin reaches all five steps in the list; without one a single sound has been asked
        // for. The earlier rows' sounds are subtracted.
        EXPECT_EQ(sounds.size() - soundsBefore, spins ? 5u : 1u);
        for (size_t i = soundsBefore; i < sounds.size(); ++i) EXPECT_FALSE(sounds[i].loop) << sounds[i].path;
        // After a collect the popup has already left the scene, so for that row this also checks
        // that a further close does no harm.
        popup->onClose();
        advanceSeconds(1.0);
        EXPECT_EQ(popup->getParent(), nullptr);
        popup->release();
    }
}

// The offer passes through the manager here: first with no video to play, when it must be neither
// shown nor reported as displayed, then again with one.
TEST_F(InteractiveVideoPromoTest, TheManagerShowsTheOfferOnlyWhileAVideoCanPlay) {
    // An empty directory is enough for the offer to be read; the manager does not need the
    // pictures for that.
    qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByFeature(InteractiveVideoPromoLayer::kFeature));
    answer(R"({"interactivevideopromotion":[{"promoid":"iv9","prizes":[{"currency":"gems","amount":2,"odds":1}]}]})");
    handOverDecodes();
    ASSERT_EQ(promotions()->getInteractiveVideoPromoLayers().size(), 1u);
    InteractiveVideoPromoLayer* popup = promotions()->getInteractiveVideoPromoLayers()[0];
    qxtest::setVideoAdPlayable(false);
    // Keeps the popup valid for the check below, whether or not the manager lets go of it when it
    // cannot be shown.
    popup->retain();
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    EXPECT_TRUE(reports("PROMOTION_DISPLAYED").empty());

    qxtest::setVideoAdPlayable(true);
    answer(R"({"interactivevideopromotion":[{"promoid":"iv9","prizes":[{"currency":"gems","amount":2,"odds":1}]}]})");
    handOverDecodes();
    ASSERT_EQ(promotions()->getInteractiveVideoPromoLayers().size(), 1u);
    // Fetched anew, as the popup from the first reply has been released and may be gone.
    popup = promotions()->getInteractiveVideoPromoLayers()[0];
    promotions()->dequeuePromotionsUnder(scene, 17);
    ASSERT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getZOrder(), 17);
    // Exactly one report after both attempts, so the attempt without a video added none.
    ASSERT_EQ(reports("PROMOTION_DISPLAYED").size(), 1u);
    EXPECT_NE(reports("PROMOTION_DISPLAYED")[0].find("interactive_watch_video_promo"), std::string::npos);
    // Once shown, the popup belongs to the scene and leaves the manager's list, so it is not
    // offered a second time.
    EXPECT_TRUE(promotions()->getInteractiveVideoPromoLayers().empty());
}

TEST_F(InteractiveVideoPromoTest, ThePopupIsMadeTheFrameAfterItsPicturesAreDecodedOnTheWorkers) {
    ASSERT_TRUE(package.install(InteractiveVideoPromoLayer::kFeature, "Interactive_watch_video_promo"));
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Drops pictures left over from earlier tests. With those still cached, the decoding this test
    // is about might not happen.
    cache->removeUnusedTextures();
    const uint64_t inPlace = cache->decodesInPlace();
    answer(R"({"interactivevideopromotion":[{"promoid":"iv1","prizes":[{"currency":"gems","amount":2,"odds":1}]}]})");
    EXPECT_TRUE(promotions()->getInteractiveVideoPromoLayers().empty()) << "not in the reply's frame";
    EXPECT_FALSE(promotions()->isPromoReady(PromoKind::InteractiveVideo));
    handOverDecodes();
    ASSERT_EQ(promotions()->getInteractiveVideoPromoLayers().size(), 1u);
    EXPECT_TRUE(promotions()->isPromoReady(PromoKind::InteractiveVideo));
    // An unchanged counter means that making the popup found its pictures already in the cache and
    // decoded none of them on the spot.
    EXPECT_EQ(cache->decodesInPlace(), inPlace);
    // Each picture the popup uses must be in pictures(), the list it declares. One that is missing
    // there cannot be prepared in advance.
    EXPECT_EQ(qxtest::undeclaredPictures(promotions()->getInteractiveVideoPromoLayers()[0],
                                         InteractiveVideoPromoLayer::pictures()),
              std::vector<std::string>());
}

// Feeds replies to the manager and looks at what it holds, without running the popups. The package
// is a bare directory, as reading the offer asks for no more.
class InteractiveVideoReplyTest : public offertest::OfferPopupTest<> {
protected:
    static void putPackage() {
        qx::FileUtils::getInstance()->createDirectory(
            Tools::getAssetsPathByFeature(InteractiveVideoPromoLayer::kFeature));
    }
    static size_t held() { return promotions()->getInteractiveVideoPromoLayers().size(); }
};

// One unreadable prize is dropped and the rest of the offer stays. The offer as a whole is refused
// when its promo id or prize list is unusable, or when no readable prize remains.
TEST_F(InteractiveVideoReplyTest, TheOfferIsReadOnlyWithItsPackageAndReadablePrizes) {
    const std::string good = R"({"currency":"coins","amount":250.7,"odds":50})";
    struct Case {
        const char* what;
        std::string offer;
        size_t prizes;  // the popup's; 0: no popup
    };
    const std::vector<Case> cases = {
        {"two prizes", R"({"promoid":"iv1","prizes":[)" + good + R"(,{"currency":"gems","amount":3,"odds":0.5}]})", 2},
        {"no promo id", R"({"prizes":[)" + good + "]}", 0},
        {"promo id an object", R"({"promoid":{},"prizes":[)" + good + "]}", 0},
        {"no prize list", R"({"promoid":"iv1"})", 0},
        {"prize list a text", R"({"promoid":"iv1","prizes":"many"})", 0},
        {"empty prize list", R"({"promoid":"iv1","prizes":[]})", 0},
        {"a prize not an object", R"({"promoid":"iv1","prizes":[3,)" + good + "]}", 1},
        {"odds as text", R"({"promoid":"iv1","prizes":[{"currency":"coins","amount":5,"odds":"50"},)" + good + "]}", 1},
        {"amount missing", R"({"promoid":"iv1","prizes":[{"currency":"coins","odds":50}]})", 0},
        {"currency a number", R"({"promoid":"iv1","prizes":[{"currency":1,"amount":5,"odds":50}]})", 0},
    };
    putPackage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share the promo id iv1 and an offer already held is not taken again, so the
        // previous row's popup has to go first.
        promotions()->resetAllPromotions();
        answer(R"({"interactivevideopromotion":[)" + c.offer + "]}");
        handOverDecodes();
        ASSERT_EQ(held(), c.prizes ? 1u : 0u);
        if (!c.prizes) continue;
        EXPECT_TRUE(promotions()->isPromoReady(PromoKind::InteractiveVideo));
        InteractiveVideoPromoData* record = promotions()->getInteractiveVideoPromoLayers()[0]->getPromoData();
        EXPECT_EQ(record->promoId, "iv1");
        // The replies name no placement; the reader fills in this one.
        EXPECT_EQ(record->placement, "lobby");
        EXPECT_EQ(record->prizes->count(), c.prizes);
        // The same offer again is not held twice.
        answer(R"({"interactivevideopromotion":[)" + c.offer + "]}");
        handOverDecodes();
        EXPECT_EQ(held(), 1u);
    }
}

// Sends the same reply twice, without and then with the package, to show that the two-pack offer
// is read only when the video offer was skipped.
TEST_F(InteractiveVideoReplyTest, WithoutItsPackageTheOfferIsSkippedAndTheTwoPackOfferRead) {
    const std::string body =
        R"({"interactivevideopromotion":[{"promoid":"iv1","prizes":[{"currency":"coins","amount":5,"odds":1}]}],)"
        R"("doublepackpromos":[{"coin_pack_id_right":"coinpack5","coin_pack_id_left":"gempack2",)"
        R"("image":"https://cdn/o/double.png","promoid":"dp1","right_pack_amount":5000,"left_pack_amount":40,)"
        R"("right_currency_type":"coins","left_currency_type":"gems"}]})";
    answer(body);
    handOverDecodes();
    EXPECT_EQ(held(), 0u);
    EXPECT_TRUE(logged("interactiveVideoPromo not downloaded yet. skipping."));
    EXPECT_EQ(promotions()->getDoublePackPromoLayers().size(), 1u);
    // Clears the two-pack popup of the first reply, so the empty list at the end speaks for the
    // second reply alone.
    promotions()->resetAllPromotions();
    putPackage();
    answer(body);
    handOverDecodes();
    EXPECT_EQ(held(), 1u);
    EXPECT_TRUE(promotions()->getDoublePackPromoLayers().empty()) << "the offer ends the reply";
}

}  // namespace
