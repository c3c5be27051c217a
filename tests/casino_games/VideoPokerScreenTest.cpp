// The video-poker screen: what the factory opens, what shows at entry, the touch lock, the light sweep of the
// deal button, the buy-button glow, the back key and the road back to the lobby, and Instance() once the table
// is gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "casino_games/VideoPokerFixture.h"
#include "casino_games/video_poker/VideoPokerDeck.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

qx::Vec2 worldOf(const qx::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

class VideoPokerScreenTest : public videopokertest::TableTest {
protected:
    void TearDown() override {
        qx::NotificationCenter::getInstance()->removeAllObservers(states.get());
        TableTest::TearDown();
    }
    // The "BASESTAGE_SET_BTN_STATES" states posted from now on, read in the frame they come.
    struct StateObserver : qx::Ref {
        std::vector<bool> states;
        void on(qx::Ref* object) {
            auto* info = dynamic_cast<qx::Dictionary*>(object);
            auto* value = info ? dynamic_cast<qx::Bool*>(info->objectForKey("state")) : nullptr;
            if (value) states.push_back(value->getValue());
        }
    };
    void observeButtonStates() {
        states = new StateObserver();
        states->release();
        qx::NotificationCenter::getInstance()->addObserver(states.get(), notification_selector(StateObserver::on),
                                                           "BASESTAGE_SET_BTN_STATES");
    }
    qx::RefPtr<StateObserver> states;
};

TEST_F(VideoPokerScreenTest, TheFactoryOpensTheTableAsAScreenOfItsOwn) {
    Tools::trasitToStage("video_poker");
    advanceSeconds(0.6);
    qx::Scene* running = qx::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    VideoPokerLayer* poker = nullptr;
    for (qx::Node* child : running->getChildren()) {
        if (auto* layer = dynamic_cast<VideoPokerLayer*>(child)) poker = layer;
    }
    ASSERT_NE(poker, nullptr);
    EXPECT_EQ(VideoPokerLayer::Instance(), poker);
    EXPECT_EQ(g_nPageState, VideoPokerLayer::kPageState);
    EXPECT_EQ(g_eBetCurrencyType, 0) << "always coins";
    EXPECT_NE(poker->getDeck(), nullptr) << "the table owns its deck";
}

// At entry: the deal button, bet plus and the five card backs show, draw, take win, double and bet minus do
// not; the banner asks for a deal; the touches are on and were announced.
TEST_F(VideoPokerScreenTest, TheTableAtEntry) {
    g_nLevel = 20;
    observeButtonStates();
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    EXPECT_TRUE(poker->areTouchesEnabled());
    EXPECT_TRUE(poker->areMenuAndBetButtonsEnabled());
    EXPECT_EQ(states->states, (std::vector<bool>{false, true})) << "locked while built, then on";
    EXPECT_TRUE(poker->getDealButton()->isVisible());
    EXPECT_FALSE(poker->getDrawButton()->isVisible());
    EXPECT_FALSE(poker->getTakeWinButton()->isVisible());
    EXPECT_FALSE(poker->getDoubleButton()->isVisible());
    EXPECT_FALSE(poker->getBetMinusButton()->isVisible());
    EXPECT_TRUE(poker->getBetPlusButton()->isVisible());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(poker->getCardCover(i)->isVisible()) << i;
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    EXPECT_NEAR(worldOf(poker->getCardCover(2)).x, win.width / 2.f, 0.5f);
    EXPECT_LT(worldOf(poker->getCardCover(0)).x, worldOf(poker->getCardCover(4)).x);
    EXPECT_TRUE(poker->getBannerBg()->isVisible());
    ASSERT_NE(poker->getBannerLabel(), nullptr);
    EXPECT_EQ(poker->getBannerLabel()->getString(), "TAP DEAL TO PLAY");
    ASSERT_NE(poker->getBetLabel(), nullptr);
    EXPECT_EQ(poker->getBetLabel()->getString(), "5,000");
    EXPECT_EQ(poker->getThemeTag(), "video_poker");
    EXPECT_FALSE(logged("LobbyFontBig cannot be read")) << "the table's own font";
    // (A picture missing logs "a stand-in of"; the odds request asks the Java half, which has no stand-ins here.)
    EXPECT_FALSE(logged("a stand-in of")) << "every picture of the table is in its package";

    poker->disableTouches();
    EXPECT_FALSE(poker->areTouchesEnabled());
    EXPECT_EQ(states->states.back(), false);
}

// A deal sweep shows the frames numbered 2 to 28 one per step and ends with every frame hidden and the index
// back at 0; with the touches locked it steps but shows nothing.
TEST_F(VideoPokerScreenTest, TheDealSweepShowsItsFramesOnceEach) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    for (bool touches : {true, false}) {
        SCOPED_TRACE(touches);
        advanceSeconds(1.0);
        ASSERT_EQ(poker->getDealFrameIndex(), 0);
        if (!touches) poker->disableTouches();
        poker->runDealButtonAnimation();
        std::vector<int> shown(VideoPokerLayer::kDealFrameCount, 0);
        for (int step = 0; step < 40; ++step) {
            advance(0.011f);
            for (int i = 0; i < VideoPokerLayer::kDealFrameCount; ++i) {
                shown[static_cast<size_t>(i)] += poker->getDealButtonFrame(i)->isVisible() ? 1 : 0;
            }
        }
        EXPECT_EQ(shown[0], 0) << "the first frame is never shown";
        for (int i = 1; i < VideoPokerLayer::kDealFrameCount; ++i) {
            EXPECT_EQ(shown[static_cast<size_t>(i)], touches ? 1 : 0) << "frame " << i + 1;
        }
        EXPECT_EQ(poker->getDealFrameIndex(), 0);
        for (int i = 0; i < VideoPokerLayer::kDealFrameCount; ++i)
            EXPECT_FALSE(poker->getDealButtonFrame(i)->isVisible());
    }
}

TEST_F(VideoPokerScreenTest, TheBuyButtonsGlowOnce) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    const auto glows = [poker] {
        int count = 0;
        for (qx::MenuItem* button :
             {poker->getBuyCoinsButton(), poker->getBuyGemsButton(), poker->getBuyBlackDiamondsButton()}) {
            auto* item = dynamic_cast<qx::MenuItemSprite*>(button);
            qx::Node* normal = item ? item->getNormalImage() : nullptr;
            if (!normal) continue;
            for (qx::Node* child : normal->getChildren()) count += child->getTag() == VideoPokerLayer::kBuyGlowTag;
        }
        return count;
    };
    poker->animateBuyBtns();
    const int first = glows();
    EXPECT_EQ(first, 3);
    poker->animateBuyBtns();
    advanceSeconds(11.0);
    EXPECT_EQ(glows(), first) << "later calls find the glow and add none";
}

TEST_F(VideoPokerScreenTest, TheBackKeyOnlyOpensTheExitDialog) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    pressBack();
    size_t dialogs = 0;
    for (const qx::JniCall& call : jniCalls()) dialogs += call.methodName == "showBackDialog" ? 1 : 0;
    EXPECT_EQ(dialogs, 1u);
    EXPECT_FALSE(poker->isLeaving());
    EXPECT_EQ(VideoPokerLayer::Instance(), poker);
}

// The menu button leaves once however often it is pressed: the spin id cleared, the wallet stored, the cover
// for 0.3 s, then the lobby through a 0.4 s fade; the table is gone and Instance() answers nothing.
TEST_F(VideoPokerScreenTest, TheMenuButtonLeadsBackToTheLobby) {
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    app()->setSpinId("SPIN-IN-PLAY");
    const qx::Vec2 menu = worldOf(poker->getMenuButton());
    tap(menu);
    EXPECT_TRUE(poker->isLeaving());
    tap(menu, 2);
    poker->onBackHome();
    EXPECT_EQ(app()->getSpinId(), "EMPTY_SPIN_ID");
    qxtest::expectWalletStored();
    EXPECT_EQ(poker->getMenuButton(), nullptr) << "the bars are taken down at once";
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr) << "behind the cover first";
    size_t covers = 0;
    for (qx::Node* child : poker->getChildren()) covers += child->getZOrder() == VideoPokerLayer::kTransitionZOrder;
    EXPECT_EQ(covers, 1u) << "one way out";
    advanceSeconds(0.35);
    ASSERT_NE(StageSelectLayer::Instance(), nullptr);
    auto* fade = dynamic_cast<qx::TransitionFade*>(qx::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
    advanceSeconds(1.0);
    EXPECT_EQ(StageSelectLayer::Instance()->getParent(), qx::Director::getInstance()->getRunningScene());
    EXPECT_EQ(VideoPokerLayer::Instance(), nullptr);
}

// The menu is ignored while a hand withdraws it or the touches are locked: no leaving mid-hand.
TEST_F(VideoPokerScreenTest, TheMenuButtonWaitsForTheHand) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    poker->toggleMenuAndBetButtons(false);
    poker->onBackHome();
    EXPECT_FALSE(poker->isLeaving());
    poker->toggleMenuAndBetButtons(true);
    poker->disableTouches();
    poker->onBackHome();
    EXPECT_FALSE(poker->isLeaving());
    poker->enableTouches();
    poker->onBackHome();
    EXPECT_TRUE(poker->isLeaving());
}

// Instance() answers nothing once the table has left its scene, even while something still holds it, and
// once it is freed; a newer table is the one answered.
TEST_F(VideoPokerScreenTest, InstanceAnswersNothingOnceTheTableIsGone) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    ASSERT_EQ(VideoPokerLayer::Instance(), poker);
    {
        qx::RefPtr<VideoPokerLayer> held(poker);
        poker->removeFromParentAndCleanup(true);
        EXPECT_EQ(VideoPokerLayer::Instance(), nullptr);
    }
    EXPECT_EQ(VideoPokerLayer::Instance(), nullptr);
    VideoPokerLayer* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(VideoPokerLayer::Instance(), second);
    scene->removeAllChildrenWithCleanup(true);
    advance();
    EXPECT_EQ(VideoPokerLayer::Instance(), nullptr);
}

// What a deal, a draw, a hold, the buy buttons' shine and a take win show in their frames is decoded as the table
// shows and kept, past the cache's bound, while it is open; leaving the table lets it go.
TEST_F(VideoPokerScreenTest, TheCardsAndThePlaysPicturesStayDecodedWhileTheTableIsOpen) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    std::vector<std::string> kept;
    for (const std::string& name : VideoPokerLayer::playPictures()) {
        if (qx::FileUtils::getInstance()->isFileExist(name)) kept.push_back(name);
    }
    ASSERT_GE(kept.size(), 54u) << "the 52 cards, the hold mark and the glow";
    const auto trim = [this, textures] {
        textures->waitForAsyncLoads();
        runFrames(qx::TextureCache::kTrimIntervalFrames + 1);
    };
    textures->setByteLimit(1);
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    trim();
    for (const std::string& name : kept) {
        EXPECT_NE(textures->textureForKey(qx::FileUtils::getInstance()->fullPathForFilename(name)), nullptr) << name;
    }
    poker->removeFromParentAndCleanup(true);
    trim();
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
    EXPECT_EQ(textures->textureForKey(qx::FileUtils::getInstance()->fullPathForFilename(kept.front())), nullptr)
        << "let go with the table";
}

// A table taken off the screen before the cover's step opens no lobby.
TEST_F(VideoPokerScreenTest, ATableGoneBeforeTheCoverEndsOpensNothing) {
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    poker->onBackHome();
    poker->removeFromParentAndCleanup(true);
    advanceSeconds(1.0);
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr);
    EXPECT_EQ(VideoPokerLayer::Instance(), nullptr);
}

}  // namespace
