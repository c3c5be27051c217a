// The social-network login at start and its gift: the offer's caption and buttons (what each press posts,
// sounds and disables), and the lobby panel that pays the gift at the Collect press, once, with its
// amount rule, its coin flights and its removal. Time is the engine's deterministic clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "store/FacebookLoginGift.h"
#include "store/FacebookLoginLayer.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"

namespace {

// Each test drives the real offer layer or gift panel in one scene that stage() makes on demand,
// then reads the results from globals, the stored settings, the audio record and counted
// notifications. owedGift() first puts the stored mark back to not collected, because an earlier
// press sets it. observe() hands ownership of a counter to the caller, while the fixture keeps a
// bare pointer for stopObserving(), which therefore has to run before the caller's pointer goes
// out of scope.
class FacebookLoginTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        // A press on the connect button sets this global, so it would otherwise carry over into
        // the next test.
        g_fHasUserClickedFacebookConnect = false;
        GameTest::TearDown();
    }

    // Counts over the whole audio record. A test that wants the sounds of one press takes the
    // count before it and subtracts.
    size_t effectsPlayed(const std::string& path) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path == path) ++count;
        }
        return count;
    }

    // Counts the posts of one notification.
    struct Posts : public qx::Ref {
        int count = 0;
    };
    // A new object starts with one reference of its own and the RefPtr adds another. The release
    // gives the first one back, so the returned pointer is what keeps the counter alive.
    qx::RefPtr<Posts> observe(const char* name) {
        qx::RefPtr<Posts> posts(new Posts());
        posts->release();
        Posts* raw = posts.get();
        // The lambda holds the bare pointer and does not keep the counter alive, so a post that
        // arrives after the counter is freed would write to dead memory.
        qx::NotificationCenter::getInstance()->addObserver(raw, name, [raw](qx::Ref*) { ++raw->count; });
        observed.push_back(raw);
        return posts;
    }
    // Removes by target, then empties the list. Without the clear, the next round would pass on
    // pointers to counters that are already freed.
    void stopObserving() {
        for (Posts* posts : observed) qx::NotificationCenter::getInstance()->removeAllObservers(posts);
        observed.clear();
    }

    // A gift panel in the running scene, owed to the player, entered.
    FacebookLoginGift* owedGift(int64_t amount) {
        // The mark outlives a panel: in a test with several rounds, the Collect press of the round
        // before has set it, and the new panel would refuse to pay.
        AppSettings::setDidCollectFacebookGift(false);
        FacebookLoginGift* gift = FacebookLoginGift::createWithGift(amount);
        // An ASSERT macro returns nothing and so cannot stand in a function with a result. The
        // failure is recorded here, null goes back, and the callers assert on it.
        EXPECT_NE(gift, nullptr);
        if (!gift) return nullptr;
        gift->setPosition(qx::Vec2(300.f, 400.f));
        stage()->addChild(gift, 14);
        gift->fireFacebookLoginGift();
        return gift;
    }

    // The running scene of the test, made at the first call.
    qx::Scene* stage() {
        if (!running) running = runScene();
        return running;
    }

    // Not owning: the RefPtr returned by observe() owns each counter.
    std::vector<Posts*> observed;
    qx::Scene* running = nullptr;
};

// Both offers are built in the same scene, one after the other, and differ in the caption and in
// the share of the window width it may fill.
TEST_F(FacebookLoginTest, TheOfferCaptionFollowsThePastConnection) {
    const struct {
        bool connectedInThePast;
        const char* caption;
        float widthFactor;
    } cases[] = {
        {false, "Connect To Enjoy Your Free Gift", 0.45f},
        {true, "Connect To Facebook For Exclusive Bonuses And More!", 0.6f},
    };
    qx::Scene* scene = stage();
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const int popupsBefore = g_nNumOfOpenPopups;
        FacebookLoginLayer* layer = FacebookLoginLayer::createWithPastConnection(c.connectedInThePast);
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        EXPECT_EQ(layer->getTag(), 2134988);
        EXPECT_EQ(g_nNumOfOpenPopups, popupsBefore) << "not a popup";
        // The detour through Node makes this a run-time question about the object's real class.
        EXPECT_EQ(dynamic_cast<ModalLayer*>(static_cast<qx::Node*>(layer)), nullptr);

        qx::LabelBMFont* caption = layer->getCaption();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), c.caption);
        EXPECT_FLOAT_EQ(caption->getPositionX(), 0.5f * win.width);
        EXPECT_FLOAT_EQ(caption->getPositionY(), 0.33f * win.height);
        // An upper limit, so a caption that is narrower passes too. In a window 1000 wide, the
        // first caption may fill 450 and the second 600, each with half a unit for rounding.
        EXPECT_LE(caption->getContentSize().width * caption->getScale(), c.widthFactor * win.width + 0.5f);

        qx::Menu* menu = layer->getMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FLOAT_EQ(menu->getPositionX(), 0.5f * win.width);
        EXPECT_FLOAT_EQ(menu->getPositionY(), 0.12f * win.height);
        qx::MenuItem* connect = layer->getConnectButton();
        qx::MenuItem* guest = layer->getGuestButton();
        ASSERT_NE(connect, nullptr);
        ASSERT_NE(guest, nullptr);
        EXPECT_EQ(connect->getTag(), FacebookLoginLayer::kConnectButtonTag);
        EXPECT_EQ(guest->getTag(), FacebookLoginLayer::kGuestButtonTag);
        // Both heights are measured from the menu's origin. With buttons 100 high, connect sits at
        // 85 and guest at -35: 120 apart, which leaves 20 between them.
        EXPECT_FLOAT_EQ(connect->getPositionY(), 0.85f * connect->getContentSize().height);
        EXPECT_FLOAT_EQ(guest->getPositionY(), -0.35f * guest->getContentSize().height);
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(FacebookLoginTest, EachOfferButtonPostsItsChoiceOnceAndTheOfferStays) {
    const struct {
        const char* what;
        bool connect;
        const char* posted;
        const char* notPosted;
        bool clickSound;
        bool connectMarked;
    } cases[] = {
        {"connect", true, FacebookLoginLayer::kConnectClicked, FacebookLoginLayer::kGuestClicked, false, true},
        {"guest", false, FacebookLoginLayer::kGuestClicked, FacebookLoginLayer::kConnectClicked, true, false},
    };
    qx::Scene* scene = stage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The connect row leaves the flag set, and the guest row expects it clear.
        g_fHasUserClickedFacebookConnect = false;
        qx::RefPtr<Posts> posted = observe(c.posted);
        qx::RefPtr<Posts> notPosted = observe(c.notPosted);
        const size_t clicksBefore = effectsPlayed("Sound/AllSound/button_press.mp3");
        FacebookLoginLayer* layer = FacebookLoginLayer::createWithPastConnection(false);
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        advance();

        qx::MenuItem* button = c.connect ? layer->getConnectButton() : layer->getGuestButton();
        // The button's position is in its parent's space and a tap takes world coordinates, so the
        // parent does the conversion.
        const qx::Vec2 point = button->getParent()->convertToWorldSpace(button->getPosition());
        tap(point);
        EXPECT_EQ(posted->count, 1);
        EXPECT_EQ(notPosted->count, 0);
        EXPECT_EQ(effectsPlayed("Sound/AllSound/button_press.mp3") - clicksBefore, c.clickSound ? 1u : 0u);
        EXPECT_EQ(g_fHasUserClickedFacebookConnect, c.connectMarked);
        EXPECT_FALSE(layer->getMenu()->isEnabled()) << "both buttons are off";
        // The menu is off: neither button answers a second tap.
        tap(point);
        qx::MenuItem* other = c.connect ? layer->getGuestButton() : layer->getConnectButton();
        tap(other->getParent()->convertToWorldSpace(other->getPosition()));
        EXPECT_EQ(posted->count, 1);
        EXPECT_EQ(notPosted->count, 0);
        // A second passes so that a delayed removal would show up as well.
        advanceSeconds(1.0);
        EXPECT_EQ(layer->getParent(), scene) << "the offer leaves with the loading scene";
        layer->removeFromParentAndCleanup(true);
        // Has to come before the end of the round, where both counters are freed.
        stopObserving();
    }
}

// From 0 to 30000 the announced amount is paid as it is; outside that range 10000 is paid instead.
// So 30000 pays 30000, 30001 pays 10000 and -5 pays 10000, while 0 is in range and pays nothing,
// yet still counts as collected.
TEST_F(FacebookLoginTest, CollectPaysTheAnnouncedAmountByItsRuleAtThePress) {
    const struct {
        int64_t announced;
        int64_t paid;
    } cases[] = {
        {2500, 2500}, {30000, 30000}, {30001, 10000}, {-5, 10000}, {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced);
        // Every round starts from the same balance, so what one row pays does not add to the next.
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        // The RefPtr keeps the panel alive after it has left the scene, so that its parent can
        // still be asked for at the end of the round.
        qx::RefPtr<FacebookLoginGift> gift(owedGift(c.announced));
        ASSERT_NE(gift.get(), nullptr);
        advanceSeconds(0.6);
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance) << "nothing before the press";

        qx::MenuItem* collect = gift->getCollectButton();
        tap(collect->getParent()->convertToWorldSpace(collect->getPosition()));
        EXPECT_TRUE(gift->isCollected());
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + static_cast<double>(c.paid)) << "credited at the press";
        EXPECT_TRUE(AppSettings::getDidCollectFacebookGift());
        qxtest::expectWalletStored();

        // The whole animation plays whatever the amount, and pays nothing more.
        advanceSeconds(2.6);
        EXPECT_NE(gift->getParent(), nullptr);
        EXPECT_TRUE(gift->getCoinHit()->isVisible());
        // The checks at 2.6 s and 2.8 s after the press enclose the removal at 2.7 s, with 0.1 s
        // on either side.
        advanceSeconds(0.2);
        EXPECT_EQ(gift->getParent(), nullptr) << "gone 2.7 s after the press";
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + static_cast<double>(c.paid));
    }
}

TEST_F(FacebookLoginTest, TheGiftIsPaidOnceWhateverPressesIt) {
    qx::RefPtr<FacebookLoginGift> first(owedGift(5000));
    ASSERT_NE(first.get(), nullptr);
    // The handler is called directly, past the menu that the first press disables, so the second
    // call tests the handler's own guard.
    first->onCollectClicked();
    first->onCollectClicked();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);
    EXPECT_FALSE(first->getCollectMenu()->isEnabled());

    // A second panel of the same gift (a second lobby) finds it collected.
    FacebookLoginGift* second = FacebookLoginGift::createWithGift(5000);
    ASSERT_NE(second, nullptr);
    stage()->addChild(second);
    second->onCollectClicked();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);
    EXPECT_TRUE(logged("FacebookLoginGift::onCollectClicked - already collected"));
}

TEST_F(FacebookLoginTest, ThePanelEntersHiddenPartsFirstAndWaitsForThePress) {
    FacebookLoginGift* gift = FacebookLoginGift::createWithGift(5000);
    ASSERT_NE(gift, nullptr);
    qx::Sprite* panel = gift->getPanel();
    const qx::Size size = panel->getContentSize();
    ASSERT_GT(size.height, 0.f);
    // The coins and the coin-hit mark, hidden until the press, where the table puts them.
    for (int i = 0; i < FacebookLoginGift::kCoins; ++i) {
        ASSERT_NE(gift->getCoin(i), nullptr);
        EXPECT_FALSE(gift->getCoin(i)->isVisible());
        // All coins wait at the same spot: in a panel of 400 by 200 that is 260, 60.
        EXPECT_FLOAT_EQ(gift->getCoin(i)->getPositionX(), 0.65f * size.width);
        EXPECT_FLOAT_EQ(gift->getCoin(i)->getPositionY(), 0.3f * size.height);
    }
    ASSERT_NE(gift->getCoinHit(), nullptr);
    EXPECT_FALSE(gift->getCoinHit()->isVisible());
    EXPECT_FLOAT_EQ(gift->getCoinHit()->getPositionY(), size.height + 10.f);
    EXPECT_FLOAT_EQ(gift->getCollectButton()->getPositionY(), panel->getPositionY() - 0.53f * size.height);
    EXPECT_EQ(gift->getCollectButton()->getTag(), FacebookLoginGift::kCollectButtonTag);

    AppSettings::setDidCollectFacebookGift(false);
    stage()->addChild(gift);
    // Read before the gift is fired, because firing moves the panel up at once by its full height.
    const qx::Vec2 home = panel->getPosition();
    gift->fireFacebookLoginGift();
    EXPECT_FLOAT_EQ(panel->getPositionY(), home.y + size.height) << "dropped in from its own height above";
    EXPECT_EQ(effectsPlayed("Sound/AllSound/buy_diamonds.mp3"), 1u);
    advanceSeconds(1.5);
    EXPECT_FLOAT_EQ(panel->getPositionY(), home.y);
    advanceSeconds(60.0);
    EXPECT_NE(gift->getParent(), nullptr) << "stays without a press";
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
    EXPECT_FALSE(AppSettings::getDidCollectFacebookGift());
}

// The coins start 0.1 s apart and fly for 0.8 s. Coin 4 thus leaves at 0.3 s, lands at 1.1 s and
// hides at 1.15 s, after the mark has appeared at 1.0 s.
TEST_F(FacebookLoginTest, CoinsFlyOneAfterAnotherToTheCoinHitMark) {
    qx::RefPtr<FacebookLoginGift> gift(owedGift(5000));
    ASSERT_NE(gift.get(), nullptr);
    advanceSeconds(0.6);
    gift->onCollectClicked();
    const qx::Vec2 mark = gift->getCoinHit()->getPosition();
    EXPECT_TRUE(gift->getCoin(0)->isVisible()) << "coin 1 at once";
    EXPECT_FALSE(gift->getCoin(1)->isVisible()) << "coin 2 0.1 s later";
    // Slightly more than the 0.1 s between two starts, so the check does not fall on the very
    // frame of the start.
    advanceSeconds(0.12);
    EXPECT_TRUE(gift->getCoin(1)->isVisible());
    // Coin 1 lands at 0.8 s and hides 0.05 s later; coin 4 left at 0.3 s and is still on its way.
    advanceSeconds(0.78);
    EXPECT_FALSE(gift->getCoin(0)->isVisible());
    EXPECT_NEAR(gift->getCoin(0)->getPositionX(), mark.x, 0.01f);
    EXPECT_NEAR(gift->getCoin(0)->getPositionY(), mark.y, 0.01f);
    EXPECT_NEAR(gift->getCoin(0)->getScale(), 0.4f, 1e-4f);
    EXPECT_TRUE(gift->getCoin(3)->isVisible());
    EXPECT_FALSE(gift->getCoinHit()->isVisible()) << "the mark shows at 1.0 s";
    // Now 1.4 s after the press, past the moment the last coin hides.
    advanceSeconds(0.5);
    for (int i = 0; i < FacebookLoginGift::kCoins; ++i) EXPECT_FALSE(gift->getCoin(i)->isVisible()) << i;
    EXPECT_EQ(effectsPlayed("Sound/StageSelect/coin_collect.mp3"), 4u);
}

}  // namespace
