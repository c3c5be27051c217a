// The Christmas home's popups: where their buttons stand, that each closing button closes with the click
// sound, the info popup's tour button that hands over once, the morning popup that opens the home only from
// the lobby, and the connect popup's login, time-out and closing, whose remove call-back runs once.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "events/christmas/ChristmasConnectToFBLayer.h"
#include "events/christmas/ChristmasInfoLayer.h"
#include "events/christmas/ChristmasMorningLayer.h"
#include "events/christmas/ChristmasNoPeekingLayer.h"
#include "events/christmas/ChristmasRemoveCallback.h"
#include "menus/MenuItemImage.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/jni/JniHelper.h"
#include "renderer/Texture2D.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Counts the calls a popup makes back to its opener.
class Opener : public qx::Node {
public:
    // The node is handed back autoreleased, so whoever wants to keep it must add it to a parent or
    // retain it.
    static Opener* create() {
        auto* opener = new Opener();
        opener->init();
        opener->autorelease();
        return opener;
    }
    void onCalled() { ++calls; }
    int calls = 0;
};

// Shared ground for the popup tests: a theme, an opener in the running scene, and counters over
// the recorded sounds and JNI calls. The counters cover the whole record, so a test that acts
// several times compares against a count taken before the act.
class ChristmasHomePopupsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        // The theme is a global that outlives the test, so it is kept here and put back in
        // TearDown.
        _savedTheme = g_sCurrentTheme;
        g_sCurrentTheme = "christmas_2014";
        qxtest::installThemePackage("christmas_2014");
        opener = Opener::create();
        runScene()->addChild(opener);
        win = qx::Director::getInstance()->getWinSize();
        // Also a global: a connect press in one test would otherwise still show as true in the
        // next.
        g_fHasUserClickedFacebookConnect = false;
    }
    void TearDown() override {
        g_sCurrentTheme = _savedTheme;
        qxtest::GameTest::TearDown();
    }
    // Matches on part of the path, so the folder and file ending of the click sound do not matter.
    size_t clicks() const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.path.find("button_press") != std::string::npos) ++count;
        }
        return count;
    }
    // Counts only displayMessage calls with exactly two arguments, the title first and the text
    // second. The text is not compared here, so a test that cares about it has to walk the calls
    // itself.
    size_t messages(const std::string& title) const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == "displayMessage" && call.args.size() == 2 && call.args[0].asString() == title) {
                ++count;
            }
        }
        return count;
    }
    // Fixes the answer Java gives to the login question. The lambda copies the flag, so the answer
    // stays valid after this function returns. The connect test registers again for each case and
    // relies on the newest answer being used.
    static void standInLoggedIn(bool loggedIn) {
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [loggedIn](const std::vector<qx::JniValue>&) { return qx::JniValue(loggedIn); });
    }
    static void standInOnline(bool online) {
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [online](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
    }

    // Held by the running scene, not by the fixture, so no release is needed here.
    Opener* opener = nullptr;
    qx::Size win;

private:
    std::string _savedTheme;
};

TEST_F(ChristmasHomePopupsTest, EachClosingButtonClosesItsPopupWithTheClickSound) {
    struct Case {
        const char* name;
        std::function<qx::Node*()> open;
        std::function<void(qx::Node*)> press;
        // True where the case presses a button. The two cases that call close() directly expect
        // silence, because the click belongs to the button and not to closing.
        bool sound;
    };
    const Case cases[] = {
        {"no peeking, wait", [] { return ChristmasNoPeekingLayer::create(); },
         [](qx::Node* p) { static_cast<ChristmasNoPeekingLayer*>(p)->getWaitButton()->activate(); }, true},
        {"no peeking, close", [] { return ChristmasNoPeekingLayer::create(); },
         [](qx::Node* p) { static_cast<ChristmasNoPeekingLayer*>(p)->close(); }, false},
        {"morning, later", [] { return ChristmasMorningLayer::create(); },
         [](qx::Node* p) { static_cast<ChristmasMorningLayer*>(p)->getLaterButton()->activate(); }, true},
        {"morning, take me there off the lobby", [] { return ChristmasMorningLayer::create(); },
         [](qx::Node* p) { static_cast<ChristmasMorningLayer*>(p)->getTakeMeThereButton()->activate(); }, true},
        {"info, close button", [] { return ChristmasInfoLayer::create(); },
         [](qx::Node* p) { static_cast<ChristmasInfoLayer*>(p)->getCloseButton()->activate(); }, true},
        {"info, close", [] { return ChristmasInfoLayer::create(); },
         [](qx::Node* p) { static_cast<ChristmasInfoLayer*>(p)->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::Node* popup = c.open();
        ASSERT_NE(popup, nullptr);
        opener->addChild(popup, 10);
        advance();
        // Closing takes the popup out of its parent and with that drops the parent's reference.
        // Without this retain, the getParent() check after the press could read a destroyed node.
        popup->retain();
        const size_t before = clicks();
        c.press(popup);
        EXPECT_EQ(popup->getParent(), nullptr);
        // Exactly one more click is expected, so a button that played the sound twice would fail
        // as well. With 2 clicks before, a button case must end at 3 and a plain close at 2.
        EXPECT_EQ(clicks(), before + (c.sound ? 1 : 0));
        popup->release();
        advance();
    }
    // The morning popup opens the home only from the lobby.
    EXPECT_FALSE(logged("user clicked open theme: christmas_2014"));
    EXPECT_FALSE(logged("- no picture"));
}

TEST_F(ChristmasHomePopupsTest, ThePopupsStandWhereTheirPicturesSay) {
    ChristmasNoPeekingLayer* peeking = ChristmasNoPeekingLayer::create();
    ChristmasMorningLayer* morning = ChristmasMorningLayer::create();
    ChristmasInfoLayer* info = ChristmasInfoLayer::create();
    ChristmasConnectToFBLayer* connect = ChristmasConnectToFBLayer::create();
    ASSERT_TRUE(peeking && morning && info && connect);
    const qx::Vec2 centre(win.width / 2.f, win.height / 2.f);
    EXPECT_EQ(peeking->getBackground()->getPosition(), centre);
    EXPECT_EQ(peeking->getWaitButton()->getPosition(), qx::Vec2(win.width / 2.f, win.height / 2.7f));

    // The morning's pictures are the home's, whatever machine is current.
    ASSERT_NE(morning->getBackground()->getTexture(), nullptr);
    EXPECT_NE(
        morning->getBackground()->getTexture()->getName().find("cm_merry_christmas_screen_window_bg_christmas_2014"),
        std::string::npos);
    // Half a button's width is the offset of both buttons from the middle, so two equally wide
    // buttons meet there without a gap. With a button 200 wide in a window 1000 wide, they stand
    // at 400 and 600.
    const float half = morning->getTakeMeThereButton()->getContentSize().width / 2.f;
    // A button without a picture could have no width. Both expected places would then fall on the
    // middle, and the two checks below would prove little.
    EXPECT_GT(half, 0.f);
    EXPECT_EQ(morning->getTakeMeThereButton()->getPosition(), qx::Vec2(win.width / 2.f - half, 0.15f * win.height));
    EXPECT_EQ(morning->getLaterButton()->getPosition(), qx::Vec2(win.width / 2.f + half, 0.15f * win.height));

    // These places mix two measures: x starts from the middle of the window, while y is a share of
    // the background's height. For a background of 800 by 600 in a window 1000 wide, the close
    // button stands at 500 + 340 = 840 across and 522 up.
    const qx::Size box = info->getBackground()->getContentSize();
    EXPECT_EQ(info->getTourButton()->getPosition(), qx::Vec2(win.width / 2.f, 0.2f * box.height));
    EXPECT_EQ(info->getCloseButton()->getPosition(),
              qx::Vec2(win.width / 2.f + 0.425f * box.width, 0.87f * box.height));

    // Here both coordinates are shares of the popup's own window picture, not of the screen. For a
    // picture of 800 by 600, the connect button stands at (400, 132) and the close button at (720,
    // 540).
    const qx::Size window = connect->getWindow()->getContentSize();
    EXPECT_EQ(connect->getWindow()->getPosition(), centre);
    EXPECT_EQ(connect->getConnectButton()->getPosition(), qx::Vec2(0.5f * window.width, 0.22f * window.height));
    EXPECT_EQ(connect->getCloseButton()->getPosition(), qx::Vec2(0.9f * window.width, 0.9f * window.height));
    EXPECT_FALSE(logged("- no picture"));
}

TEST_F(ChristmasHomePopupsTest, TheTourButtonHandsOverOnceAndKeepsItsTargetAliveUntilThen) {
    ChristmasInfoLayer* info = ChristmasInfoLayer::create();
    ASSERT_NE(info, nullptr);
    opener->addChild(info);
    Opener* home = Opener::create();
    home->retain();
    // Taken after the test's own retain, so the differences below come from the popup's hold
    // alone.
    const unsigned int heldBefore = home->getReferenceCount();
    info->registerOnTakeTourCallback(home, callfunc_selector(Opener::onCalled));
    EXPECT_EQ(home->getReferenceCount(), heldBefore + 1);
    // The tour button removes the popup from the opener, and the popup is still questioned and
    // called afterwards.
    info->retain();
    info->getTourButton()->activate();
    EXPECT_EQ(home->calls, 1);
    EXPECT_EQ(home->getReferenceCount(), heldBefore);
    EXPECT_EQ(info->getParent(), nullptr);
    EXPECT_TRUE(info->wasPressed());
    // Calls the handler directly, past the button, to show that the handler itself refuses a
    // second run and does not merely depend on a disabled button.
    info->takeTheTour(nullptr);
    EXPECT_EQ(home->calls, 1);
    info->release();
    home->release();
}

TEST_F(ChristmasHomePopupsTest, TheRemoveCallBackRunsOnceAndOnlyWhenRegistered) {
    Opener* target = Opener::create();
    for (ChristmasRemoveCallback::Hold hold :
         {ChristmasRemoveCallback::Hold::WEAK, ChristmasRemoveCallback::Hold::RETAINED}) {
        SCOPED_TRACE(hold == ChristmasRemoveCallback::Hold::WEAK ? "weak" : "retained");
        const unsigned int count = target->getReferenceCount();
        target->calls = 0;
        {
            // Lives in its own block so that its destructor runs before the last two checks of the
            // round.
            ChristmasRemoveCallback callback(hold);
            EXPECT_FALSE(callback.fire());
            // A target without a selector counts as no registration, so nothing is held and
            // nothing can fire.
            callback.registerRemoveCallback(target, nullptr);
            EXPECT_FALSE(callback.isRegistered());
            callback.registerRemoveCallback(target, callfunc_selector(Opener::onCalled));
            callback.registerRemoveCallback(target, callfunc_selector(Opener::onCalled));  // replaces, not adds
            // With a count of 2 at the start, the weak hold leaves 2 and the retained one gives 3.
            // A result of 4 would mean that the second registration forgot to let go of the first.
            EXPECT_EQ(target->getReferenceCount(), count + (hold == ChristmasRemoveCallback::Hold::RETAINED ? 1 : 0));
            EXPECT_TRUE(callback.fire());
            // Firing clears the registration and gives back the reference, which is why the second
            // call reports false.
            EXPECT_FALSE(callback.fire());
            EXPECT_EQ(target->calls, 1);
            EXPECT_EQ(target->getReferenceCount(), count);
            // Registered once more and deliberately left unfired, for the destructor to clean up.
            callback.registerRemoveCallback(target, callfunc_selector(Opener::onCalled));
        }
        // Going away without firing lets the target go too.
        EXPECT_EQ(target->calls, 1);
        EXPECT_EQ(target->getReferenceCount(), count);
    }
}

TEST_F(ChristmasHomePopupsTest, TheConnectPopupsButtonsByLoginAndConnection) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool online;
        bool login;
        // Only null or not null matters; the checks below look for the title by name.
        const char* message;
    };
    const Case cases[] = {
        {"logged in already", true, true, false, nullptr},
        {"offline", false, false, false, "Connection Failed"},
        {"online", false, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standInLoggedIn(c.loggedIn);
        standInOnline(c.online);
        // The offline case leaves this true, so without the reset the online case would pass even
        // if its press set nothing.
        g_fHasUserClickedFacebookConnect = false;
        ChristmasConnectToFBLayer* popup = ChristmasConnectToFBLayer::create();
        ASSERT_NE(popup, nullptr);
        opener->addChild(popup);
        popup->registerRemoveCallback(opener, callfunc_selector(Opener::onCalled));
        opener->calls = 0;
        const size_t logins = logCount("FacebookManager::loginFB - source Christmas_2014_connect");
        const size_t failed = messages("Connection Failed");
        popup->getConnectButton()->activate();
        EXPECT_EQ(logCount("FacebookManager::loginFB - source Christmas_2014_connect"), logins + (c.login ? 1 : 0));
        // The flag records the press of a player who is not logged in, whether or not a connection
        // exists: the offline case sets it too, though no login starts.
        EXPECT_EQ(g_fHasUserClickedFacebookConnect, !c.loggedIn);
        EXPECT_EQ(messages("Connection Failed"), failed + (c.message ? 1 : 0));
        // A login that fails (the social network answers at once here) leaves the popup open, the loading
        // overlay gone, and no time-out to come.
        advance();
        EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading());
        // Longer than the 30 seconds used for the time-out in the next test, so a time-out left
        // scheduled would show itself here.
        advanceSeconds(31.0);
        EXPECT_EQ(popup->getParent(), opener);
        EXPECT_EQ(messages("Facebook Connect"), 0u);
        EXPECT_EQ(opener->calls, 0);
        popup->close();
        // Calling close() directly runs the call-back before it returns; no frame is advanced in
        // between.
        EXPECT_EQ(opener->calls, 1);
    }
}

TEST_F(ChristmasHomePopupsTest, ALoginClosesTheConnectPopupOnceAndATimeOutOnlyTells) {
    ChristmasConnectToFBLayer* popup = ChristmasConnectToFBLayer::create();
    ASSERT_NE(popup, nullptr);
    opener->addChild(popup);
    popup->registerRemoveCallback(opener, callfunc_selector(Opener::onCalled));

    // The time-out stops the overlay and tells the player; the popup stays.
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", 30.f);
    advance();
    // Called by hand, so the test need not wait out the 30 seconds or start a real login.
    popup->timeout(30.f);
    EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading());
    EXPECT_EQ(messages("Facebook Connect"), 1u);
    bool toldWhy = false;
    for (const qx::JniCall& call : jniCalls()) {
        if (call.methodName == "displayMessage" && call.args.size() == 2 &&
            call.args[1].asString() == "Connection to Facebook timed out. Please check your internet connection. ") {
            toldWhy = true;
        }
    }
    EXPECT_TRUE(toldWhy);
    EXPECT_EQ(popup->getParent(), opener);

    // A login fades it out over half a second and removes it after 0.6 s; the close button meanwhile, and a
    // second login, run nothing again.
    advanceSeconds(1.0);
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
    EXPECT_TRUE(popup->isClosing());
    popup->retain();
    // Half the way to the removal at 0.6 s: the popup is still in its parent but already partly
    // faded, which is the moment when a second close could slip in.
    advanceSeconds(0.3);
    popup->getCloseButton()->activate();
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
    EXPECT_EQ(popup->getParent(), opener);
    EXPECT_LT(popup->getWindow()->getOpacity(), 255);
    // Brings the total to 0.65 s, just past the removal. Had the press or the second login
    // restarted the closing at 0.3 s, the popup would still be there.
    advanceSeconds(0.35);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(opener->calls, 1);
    // Gives a repeated closing time to reach its call-back, which would raise the count to 2.
    advanceSeconds(1.0);
    EXPECT_EQ(opener->calls, 1);
    popup->release();

    // The close button closes the same way, without a login.
    ChristmasConnectToFBLayer* second = ChristmasConnectToFBLayer::create();
    opener->addChild(second);
    second->registerRemoveCallback(opener, callfunc_selector(Opener::onCalled));
    second->retain();
    second->getCloseButton()->activate();
    // The second press arrives while the closing is under way and must not add a call. The opener
    // is the same as before, so the total goes from 1 to 2.
    second->getCloseButton()->activate();
    advanceSeconds(0.7);
    EXPECT_EQ(second->getParent(), nullptr) << "gone";
    EXPECT_EQ(opener->calls, 2);
    second->release();
    // A popup that is gone hears no more logins.
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
    // Waits beyond the 0.6 s a closing takes, so that a late call-back would be counted.
    advanceSeconds(1.0);
    EXPECT_EQ(opener->calls, 2);
}

}  // namespace
