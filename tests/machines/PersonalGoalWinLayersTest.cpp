// The personal-goal popups show their prize whole and at the scale its size asks, and pay through the stage
// they stand on once; the Valentine stage pays only while its goal is reached and shows the result it held;
// the clipped frame clips to its region.

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/Wallet.h"
#include "events/ValentineBaseStage.h"
#include "events/ValentinePersonalWinLayer.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BarStageWinLayer.h"
#include "machines/reels/BetDependentBarStageWinLayer.h"
#include "renderer/TextureCache.h"
#include "stage/StageFixture.h"
#include "tools/ClippedFrame.h"

namespace {

// Opens up two inherited stage flags, so that a test can put the Valentine stage in the middle of
// a spin that has just reached its goal without playing one. The tests around it create prize
// popups, set a win and collect it, then compare the label, the wallet balance and the stage's
// state. Popups are tried alone, under a plain node and on their own stage, since the payment goes
// through the stage. The last two tests cover the prize font's decoding and the clipped frame's
// bounds.
class ProbeValentineStage : public ValentineBaseStage {
public:
    static ProbeValentineStage* create() { return qx::createWith(new (std::nothrow) ProbeValentineStage()); }
    using BaseStage::m_bSpinFlag;
    using ValentineBaseStage::m_bGoalReachedThisSpin;
};

class PersonalGoalWinLayersTest : public stagetest::StageFixture {};

TEST_F(PersonalGoalWinLayersTest, ThePrizeShowsWholeAtTheScaleItsSizeAsks) {
    // The label is rounded to whole coins with thousands separators, and from 10,000 on it shrinks
    // to 0.7 of the popup's base scale. So 1346.57 reads 1,347 at full scale, while 9999.4 rounds
    // down to 9,999 and stays just below the limit.
    struct Case {
        double prize;
        const char* text;
        float scaleOfBase;
    };
    const Case cases[] = {
        {1346.57, "1,347", 1.f},
        {9999.4, "9,999", 1.f},
        {10000.0, "10,000", 0.7f},
        {2500000.0, "2,500,000", 0.7f},
    };
    g_sCurrentTheme = "german";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BarStageWinLayer* popup = BarStageWinLayer::create();
        ASSERT_NE(popup, nullptr);
        popup->setWin(c.prize);
        // Only the text is rounded: the amount kept for the payment still has its fraction.
        EXPECT_DOUBLE_EQ(popup->getWinAmount(), c.prize) << "paid in full";
        ASSERT_NE(popup->getWinLabel(), nullptr);
        EXPECT_EQ(popup->getWinLabel()->getString(), c.text);
        EXPECT_FLOAT_EQ(popup->getWinLabel()->getScale(), popup->getBaseScale() * c.scaleOfBase);
    }
    // The Valentine popup is given a whole number, so just the two values on either side of the
    // limit are tried.
    struct ValentineCase {
        int prize;
        const char* text;
        float scaleOfBase;
    };
    g_sCurrentTheme = "valentine";
    for (const ValentineCase& c : {ValentineCase{9999, "9,999", 1.f}, ValentineCase{10000, "10,000", 0.7f}}) {
        SCOPED_TRACE(c.text);
        ValentinePersonalWinLayer* popup = ValentinePersonalWinLayer::create();
        ASSERT_NE(popup, nullptr);
        popup->setWin(c.prize);
        ASSERT_NE(popup->getWinLabel(), nullptr);
        EXPECT_EQ(popup->getWinLabel()->getString(), c.text);
        EXPECT_FLOAT_EQ(popup->getWinLabel()->getScale(), popup->getBaseScale() * c.scaleOfBase);
    }
}

TEST_F(PersonalGoalWinLayersTest, APopupAwayFromItsStagePaysNothing) {
    g_sCurrentTheme = "cats";
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        qx::Node* parent = qx::Node::create();
        // A bare node stands in for the stage, so the popup's parent is not one that can pay the
        // prize.
        scene()->addChild(parent);
        if (kind == 0) {
            BarStageWinLayer* popup = BarStageWinLayer::create();
            ASSERT_NE(popup, nullptr);
            popup->setWin(500.0);
            parent->addChild(popup);
            popup->onCollect(nullptr);
        } else {
            BetDependentBarStageWinLayer* popup = BetDependentBarStageWinLayer::create();
            ASSERT_NE(popup, nullptr);
            popup->setWin(500.0);
            parent->addChild(popup);
            popup->onCollect(nullptr);
            EXPECT_TRUE(popup->isCollected());
        }
        // The popup does not have to vanish within the collect call; it gets a second of frames to
        // remove itself.
        advanceSeconds(1.0);
        EXPECT_EQ(parent->getChildrenCount(), 0u) << "the popup is gone";
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
        parent->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(logged("not on a bar stage"));
}

TEST_F(PersonalGoalWinLayersTest, TheValentinePrizeIsPaidOnceAndTheHeldResultShown) {
    ProbeValentineStage* stage = openAs<ProbeValentineStage>("valentine");
    ASSERT_NE(stage, nullptr);
    // The prize depends on the goal, here 1500 hearts, and on the player's level, so it is
    // computed rather than written as a fixed number.
    const double prize = ValentineBaseStage::personalGoalPrize(1500, g_nLevel);
    // The hearts that reach the goal, stored with the prize they owe (as the tank's fill stores them).
    Wallet::Credit owed;
    owed.coins = prize;
    OwedPrizes::owe(ValentineBaseStage::kGoalPrizeId, owed, "PersonalGoalWinLayersTest");
    // The count is set both in the stored settings and on the stage, so the two agree before the
    // collect. With 1540 hearts and a goal of 1500, 40 are left afterwards.
    AppSettings::setHeartsCollected(1540);
    stage->setHeartsCollected(1540);
    // The spin still counts as running, and with the goal reached the call to show the result must
    // leave this flag set until the prize is collected.
    stage->m_bSpinFlag = true;
    stage->m_bGoalReachedThisSpin = true;
    stage->dispPersonalGoalWinLayer();
    ASSERT_TRUE(stage->isPersonalGoalReached());
    stage->dispMatchingInfo();
    EXPECT_TRUE(stage->getSpinFlag()) << "the result display waits for the collect";
    ValentinePersonalWinLayer* popup = nullptr;
    for (qx::Node* child : stage->getChildren()) {
        if (auto* found = dynamic_cast<ValentinePersonalWinLayer*>(child)) popup = found;
    }
    ASSERT_NE(popup, nullptr);
    // The first collect takes the popup off the stage, which may hold the last reference. The
    // extra one keeps the object alive for the second collect and the parent check, and is
    // released after them.
    popup->retain();
    popup->onCollect(nullptr);
    popup->onCollect(nullptr);
    // Goes straight to the stage, past any guard in the popup. After three attempts the balance
    // must have grown by a single prize.
    stage->onPersonalGoalCollect(prize);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + prize) << "once";
    qxtest::expectWalletStored();
    EXPECT_FALSE(stage->isPersonalGoalReached());
    EXPECT_EQ(stage->getHeartsCollected(), 40) << "the goal's worth drained";
    EXPECT_FALSE(stage->getSpinFlag()) << "the held result shown";
}

// The goal popups' prize font is kept decoded while their machine is open: after the cache's bound has let go of
// what no node holds, the popup the goal opens decodes no font page in its frame.
TEST_F(PersonalGoalWinLayersTest, TheGoalPopupsPrizeFontIsDecodedWithTheMachine) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const char* tag : {"german", "valentine"}) {
        SCOPED_TRACE(tag);
        // With a limit of one byte the cache is over its bound with any texture, so whatever
        // nothing holds on to is dropped at the next trim.
        textures->setByteLimit(1);
        BaseStage* stage = std::string(tag) == "valentine" ? static_cast<BaseStage*>(openAs<ProbeValentineStage>(tag))
                                                           : static_cast<BaseStage*>(openAs<BarStage>(tag));
        ASSERT_NE(stage, nullptr);
        // Loads still under way are finished first, so that the trim and the count below see a
        // settled cache.
        textures->waitForAsyncLoads();
        // One frame more than the trim interval, so that at least one trim falls within the run.
        runFrames(qx::TextureCache::kTrimIntervalFrames + 1);
        const uint64_t decodes = textures->decodesInPlace();
        qx::LabelBMFont* label = BarStageWinLayer::createPrizeLabel("11", BarStageWinLayer::prizeFont(), "test");
        ASSERT_NE(label, nullptr);
        // Asks for the font page, so that a decode put off until first use would still show in the
        // count.
        label->getTexture();
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        // The cache is a shared instance, so the tiny limit must not carry over to the next
        // machine or to later tests.
        textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
        close();
    }
}

TEST_F(PersonalGoalWinLayersTest, TheClippedFrameClipsToItsRegion) {
    ClippedFrame* frame = ClippedFrame::createWithClippedRegion(qx::Rect(0.f, 0.f, 150.f, 420.f));
    ASSERT_NE(frame, nullptr);
    const qx::Rect clip = frame->getClippedRegion();
    EXPECT_FLOAT_EQ(clip.size.width, 150.f);
    EXPECT_FLOAT_EQ(clip.size.height, 420.f);
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 150.f);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, 420.f);
    // A region with no width or a negative height has no area to clip to, and creation returns
    // null instead of a frame.
    for (const qx::Rect& empty : {qx::Rect(0.f, 0.f, 0.f, 10.f), qx::Rect(0.f, 0.f, 10.f, -1.f)}) {
        EXPECT_EQ(ClippedFrame::createWithClippedRegion(empty), nullptr);
    }
}

}  // namespace
