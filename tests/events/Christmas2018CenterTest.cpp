// The Christmas 2018 gift tree: where each gift stands, what a tap pays (through the wallet, once, "+N" cut to
// whole 32-bit units) and which counter it opens; closing with gifts left asks first; the last gift brings the
// visit-tomorrow frame whose sign plays its sound once from the package; a gift's click and the last one decode
// nothing in their frames; one copy of each light loop runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "events/Christmas2018Fixture.h"
#include "events/christmas/Christmas2018CenterLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/BalanceTool.h"

namespace {

using christmastest::Manager;

// Counts the centre's close calls.
class CloseListener : public qx::Ref {
public:
    void onClosed() { ++calls; }
    int calls = 0;
};

struct GiftSpec {
    int type;
    const char* rewardType;
    double value;
    bool claimed = false;
};

class Christmas2018CenterTest : public christmastest::Christmas2018Fixture {
protected:
    void SetUp() override {
        christmastest::Christmas2018Fixture::SetUp();
        ASSERT_TRUE(installPackage());
        online = false;  // no poll: the case gives the manager its records
        manager = Manager::sharedManager();
        ASSERT_NE(manager, nullptr);
        manager->m_didLobbySantaLeave = true;
        scene = runScene();
    }
    void giveGifts(const std::vector<GiftSpec>& gifts) {
        manager->clearGifts();
        for (const GiftSpec& spec : gifts) {
            qx::Dictionary* data = qx::Dictionary::create();
            data->setObject(qx::Integer::create(spec.type), "type");
            data->setObject(qx::String::create(spec.rewardType), "reward_type");
            data->setObject(qx::Double::create(spec.value), "reward_value");
            data->setObject(qx::Bool::create(spec.claimed), "is_claimed");
            Christmas2018Gift* gift = Christmas2018Gift::createWithParameters(data);
            gift->retain();
            manager->m_gifts.push_back(gift);
        }
    }
    Christmas2018CenterLayer* openCenter() {
        Christmas2018CenterLayer* center =
            Christmas2018CenterLayer::createWithCallbackTarget(&closer, callfunc_selector(CloseListener::onClosed));
        EXPECT_NE(center, nullptr);
        if (center) scene->addChild(center, Manager::kCenterZOrder);
        return center;
    }
    static std::vector<std::string> labelsOn(qx::Node* node) {
        std::vector<std::string> texts;
        for (qx::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }
    static int countersOn(qx::Node* node) {
        int count = 0;
        for (qx::Node* child : node->getChildren()) count += dynamic_cast<BalanceTool*>(child) != nullptr;
        return count;
    }
    size_t signSounds() const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind != qx::AudioEventKind::PLAY_EFFECT) continue;
            if (event.path.find("christmas_center_collect_gift_") == std::string::npos) continue;
            EXPECT_FALSE(event.loop) << event.path;
            EXPECT_EQ(event.path.rfind(Tools::getAssetsPathByFeature(Manager::kFeatureTag), 0), 0u) << event.path;
            ++count;
        }
        return count;
    }

    Manager* manager = nullptr;
    qx::Scene* scene = nullptr;
    CloseListener closer;
};

TEST_F(Christmas2018CenterTest, GiftsStandInTheSlotOfTheirTypeAndOpenedOnesAreHidden) {
    giveGifts({{1, "coins", 10}, {5, "gems", 1}, {10, "coins", 1, true}, {3, "coins", 1}, {3, "gems", 2}});
    Christmas2018CenterLayer* center = openCenter();
    ASSERT_NE(center, nullptr);
    const auto& items = center->getGiftItems();
    ASSERT_EQ(items.size(), 5u);
    const bool onTree[] = {false, true, true, false, false};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        auto* gift = static_cast<Christmas2018Gift*>(items[i]->getUserData());
        EXPECT_EQ(gift, manager->m_gifts[i]);
        EXPECT_EQ(items[i]->getParent(), onTree[i] ? center->getTreeMenu() : center->getBackgroundMenu());
        EXPECT_EQ(items[i]->getZOrder(), gift->m_type - 1);
        EXPECT_EQ(items[i]->isVisible(), !gift->m_isClaimed);
        const Christmas2018CenterLayer::Slot* slot = Christmas2018CenterLayer::slotForType(gift->m_type);
        const qx::Size parent = (onTree[i] ? center->getTree() : center->getBackground())->getContentSize();
        EXPECT_FLOAT_EQ(items[i]->getPositionX(), parent.width * slot->x);
        EXPECT_FLOAT_EQ(items[i]->getPositionY(), parent.height * slot->y);
    }
    // Two gifts of one type share the slot.
    EXPECT_EQ(items[3]->getPosition(), items[4]->getPosition());
    EXPECT_EQ(Christmas2018CenterLayer::slotForType(0), nullptr);
    EXPECT_EQ(Christmas2018CenterLayer::slotForType(11), nullptr);
}

TEST_F(Christmas2018CenterTest, ATapPaysTheGiftOnceInWholeUnits) {
    struct Case {
        GiftSpec gift;
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
        const char* label;
    };
    const std::vector<Case> cases = {
        {{1, "coins", 2500.9}, 2500.0, 0, 0, "+2500"}, {{2, "black_diamonds", 3}, 0.0, 0, 3, "+3"},
        {{5, "gems", 30.7}, 0.0, 30, 0, "+30"},        {{7, "Gems", 12}, 12.0, 0, 0, "+12"},
        {{9, "coins", 5e9}, 5e9, 0, 0, "+2147483647"}, {{4, "gems", 0}, 0.0, 0, 0, "+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        qxtest::putWallet(1000.0, 10, 20);
        // A second gift, so that the tap leaves one and the centre stays.
        giveGifts({c.gift, {6, "coins", 1}});
        Christmas2018CenterLayer* center = openCenter();
        ASSERT_NE(center, nullptr);
        qx::MenuItemSprite* item = center->getGiftItems().at(0);
        center->onGiftClicked(item);
        EXPECT_TRUE(manager->m_gifts[0]->m_isClaimed);
        EXPECT_FALSE(item->isEnabled());
        EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0 + c.coins);
        EXPECT_EQ(g_rMyGems, 10 + c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, 20 + c.blackDiamonds);
        qxtest::expectWalletStored();
        EXPECT_EQ(labelsOn(center), std::vector<std::string>{c.label});
        EXPECT_EQ(countersOn(center), (c.coins > 0) + (c.gems > 0) + (c.blackDiamonds > 0));
        // A second tap on the same gift pays nothing.
        center->onGiftClicked(item);
        EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0 + c.coins);
        EXPECT_EQ(g_rMyGems, 10 + c.gems);
        // The item leaves 1.95 s later; the centre stays with a gift left.
        advanceSeconds(2.1);
        EXPECT_EQ(item->getParent(), nullptr);
        EXPECT_EQ(center->getVisitTomorrowFrame(), nullptr);
        center->removeFromParentAndCleanup(true);
    }
}

TEST_F(Christmas2018CenterTest, NoTapCountsUntilTheLobbySantaHasLeft) {
    giveGifts({{1, "coins", 100}, {2, "coins", 100}});
    manager->m_didLobbySantaLeave = false;
    Christmas2018CenterLayer* center = openCenter();
    ASSERT_NE(center, nullptr);
    const double before = g_rMyBalance;
    center->onGiftClicked(center->getGiftItems()[0]);
    center->onCloseButtonClicked();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before);
    EXPECT_FALSE(manager->m_gifts[0]->m_isClaimed);
    EXPECT_EQ(center->getBeforeExitPopup(), nullptr);
    EXPECT_EQ(closer.calls, 0);
}

TEST_F(Christmas2018CenterTest, ClosingWithGiftsLeftAsksFirst) {
    giveGifts({{1, "coins", 100}, {2, "coins", 100}, {3, "coins", 100}});
    Christmas2018CenterLayer* center = openCenter();
    ASSERT_NE(center, nullptr);
    center->retain();
    center->onCloseButtonClicked();
    EXPECT_EQ(center->getBeforeExitPopup(), nullptr) << "built the frame after, its pictures decoded ahead";
    advance();
    ASSERT_NE(center->getBeforeExitPopup(), nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(center->getBeforeExitPopup(), Christmas2018CenterLayer::beforeExitPictures()),
              std::vector<std::string>());
    for (qx::Menu* menu : {center->getBackgroundMenu(), center->getTreeMenu(), center->getCloseMenu()})
        EXPECT_FALSE(menu->isTouchEnabled());
    EXPECT_EQ(closer.calls, 0);

    center->removeBeforeExitPopup();
    EXPECT_EQ(center->getBeforeExitPopup(), nullptr);
    for (qx::Menu* menu : {center->getBackgroundMenu(), center->getTreeMenu(), center->getCloseMenu()})
        EXPECT_TRUE(menu->isTouchEnabled());
    center->onGiftClicked(center->getGiftItems()[0]);
    EXPECT_TRUE(manager->m_gifts[0]->m_isClaimed);

    center->onCloseButtonClicked();
    advance();
    ASSERT_NE(center->getBeforeExitPopup(), nullptr);
    center->onClose();
    EXPECT_EQ(closer.calls, 1);
    EXPECT_EQ(center->getParent(), nullptr);
    EXPECT_FALSE(manager->m_gifts[1]->m_isClaimed);
    EXPECT_FALSE(manager->m_gifts[2]->m_isClaimed);
    center->release();
}

TEST_F(Christmas2018CenterTest, TheLastGiftBringsTheFrameAndItsSignSoundsOnce) {
    giveGifts({{4, "coins", 100}, {8, "coins", 50, true}});
    Christmas2018CenterLayer* center = openCenter();
    ASSERT_NE(center, nullptr);
    center->retain();
    center->onGiftClicked(center->getGiftItems()[0]);
    ASSERT_NE(center->getVisitTomorrowFrame(), nullptr);
    EXPECT_EQ(center->getVisitTomorrowFrame()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(center->getDontForgetSign()->getRotation(), 210.f);
    advanceSeconds(3.3 + 0.7);
    EXPECT_EQ(center->getVisitTomorrowFrame()->getOpacity(), 255);
    EXPECT_NE(center->getDontForgetSign()->getRotation(), 210.f);
    advanceSeconds(20.0);
    EXPECT_EQ(signSounds(), 1u);

    // With nothing left the close button closes at once.
    center->onCloseButtonClicked();
    EXPECT_EQ(center->getBeforeExitPopup(), nullptr);
    EXPECT_EQ(closer.calls, 1);
    EXPECT_EQ(center->getParent(), nullptr);
    center->release();
}

// A gift's click shows its amount rising in the centre's own font and the balance popup over it: with the
// centre's pictures decoded as its opener has them, and the popup's as the lobby keeps them, the click decodes
// none on the game thread.
TEST_F(Christmas2018CenterTest, AGiftsClickShowsItsAmountWithoutDecodingAPicture) {
    giveGifts({{4, "coins", 100}, {5, "gems", 10}});
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->preloadImages(Christmas2018CenterLayer::pictures());
    cache->preloadImages(BalanceTool::pictures());
    qx::LabelBMFont::preloadFont(BalanceTool::font());
    cache->waitForAsyncLoads();
    advance();
    Christmas2018CenterLayer* center = openCenter();
    ASSERT_NE(center, nullptr);
    const uint64_t decodes = cache->decodesInPlace();
    center->onGiftClicked(center->getGiftItems()[0]);
    EXPECT_EQ(labelsOn(center), std::vector<std::string>{"+100"});
    EXPECT_EQ(countersOn(center), 1);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
}

// The frame the last gift brings, its sign and Santa's animation are held decoded while a gift is left: the last
// click shows them without decoding one in its frames (a first click has shown a prize's counter already).
TEST_F(Christmas2018CenterTest, TheLastGiftsFrameAndSantaAreDecodedAhead) {
    giveGifts({{4, "coins", 100}, {5, "coins", 10}, {8, "coins", 50, true}});
    Christmas2018CenterLayer* center = openCenter();
    ASSERT_NE(center, nullptr);
    center->retain();
    center->onGiftClicked(center->getGiftItems()[0]);
    EXPECT_EQ(center->getVisitTomorrowFrame(), nullptr);
    advanceSeconds(2.5);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    const uint64_t decodes = cache->decodesInPlace();
    center->onGiftClicked(center->getGiftItems()[1]);
    ASSERT_NE(center->getVisitTomorrowFrame(), nullptr);
    advanceSeconds(3.3 + 0.7);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    center->release();
}

TEST_F(Christmas2018CenterTest, OneCopyOfEachLightLoopRunsPassAfterPass) {
    giveGifts({{1, "coins", 100}});
    Christmas2018CenterLayer* center = openCenter();
    ASSERT_NE(center, nullptr);
    // A pass of the green loop is 17 s; three of them.
    for (int pass = 0; pass < 3; ++pass) {
        advanceSeconds(17.0, 0.1f);
        SCOPED_TRACE(pass);
        EXPECT_EQ(center->getRedLights()->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(center->getPurpleLights()->getNumberOfRunningActions(), 1u);
    }
}

}  // namespace
