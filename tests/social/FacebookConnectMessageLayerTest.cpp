// The connect popup: its tree under the opener's parent, the scale in and out that blocks its buttons, the
// connect button starting the login with the opener's source, and the opener called back once (cancel before
// the close, connected after it has begun).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookConnectMessageLayer.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"

namespace {

// Drives the popup by real button presses on a running scene and judges it by what can be seen
// from outside: the scene's children, the counted Java calls, the loading overlay and the opener's
// counters. Each test gets a new popup, which the fixture must hold itself because the popup
// object never joins the scene. Showing starts an animation that has to finish before a press
// counts, so the clock is advanced between showing and pressing. A successful login is played by
// posting its notification by hand.
constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";

// Counts the popup's callbacks and notes whether the closing had begun when each came.
class Opener : public qx::Ref {
public:
    void onConnected() {
        ++connected;
        // Every action running on the popup node is taken as the closing, so the flag means
        // something only when the opening has ended before the press, which showAndOpen sees to.
        // The action count turns into a bool: 0 is false, any other number true.
        connectedWhileClosing = popup && popup->getPopupNode() && popup->getPopupNode()->getNumberOfRunningActions();
    }
    void onCancelled() {
        ++cancelled;
        cancelledWhileClosing = popup && popup->getPopupNode() && popup->getPopupNode()->getNumberOfRunningActions();
    }
    void reset() {
        // The popup pointer stays as it is, so a loop over cases can clear the counters and go on
        // with the same popup.
        connected = cancelled = 0;
        connectedWhileClosing = cancelledWhileClosing = false;
    }
    // Not retained: whoever replaces the fixture's popup has to point this at the new one, or the
    // callbacks would look into a dead object.
    FacebookConnectMessageLayer* popup = nullptr;
    int connected = 0;
    int cancelled = 0;
    bool connectedWhileClosing = false;
    bool cancelledWhileClosing = false;
};

class FacebookConnectMessageLayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        popup = FacebookConnectMessageLayer::create();
        // No parent ever holds the popup, so this reference keeps it alive while frames run; the
        // release in TearDown pairs with it.
        popup->retain();
        opener.popup = popup;
        // A global that outlives the test, hence cleared on both sides: a press in one test must
        // not be seen by the next.
        g_fHasUserClickedFacebookConnect = false;
    }
    void TearDown() override {
        // A test may end with its login still waiting. The loading manager is shared, so its
        // overlay has to be taken down here.
        LoadingManager::sharedLoadingManager()->stopLoading();
        popup->release();
        g_fHasUserClickedFacebookConnect = false;
        qxtest::GameTest::TearDown();
    }
    // The Java half takes the login and answers later (or never).
    void javaLoginWaits() {
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "loginFB", "()V",
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    }
    void show(const std::string& source = "Lottery_Dude") {
        popup->popFacebookConnectMessage(scene, source, &opener, callfunc_selector(Opener::onConnected),
                                         callfunc_selector(Opener::onCancelled));
    }
    void showAndOpen(const std::string& source = "Lottery_Dude") {
        show(source);
        // The extra 0.05 seconds carry the clock past the end of the animation, so a last frame
        // falling just short cannot leave the buttons blocked.
        advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
    }
    // The count runs on over the cases of a loop; compare it with a value taken just before the
    // press.
    size_t javaLogins() const { return qx::JniHelper::countCalls(FacebookManager::kJavaClass, "loginFB"); }

    qx::Scene* scene = nullptr;
    FacebookConnectMessageLayer* popup = nullptr;
    // Held by value, so it is still there when TearDown releases the popup that was given its
    // address.
    Opener opener;
};

TEST_F(FacebookConnectMessageLayerTest, TheTreeHangsUnderTheParentAndScalesIn) {
    show();
    EXPECT_EQ(popup->getParent(), nullptr) << "the popup object itself stays out of the scene";
    qx::Node* container = popup->getContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getParent(), scene);
    EXPECT_EQ(container->getZOrder(), 1);
    qx::Node* node = container->getChildByTag(FacebookConnectMessageLayer::kPopupTag);
    ASSERT_EQ(node, popup->getPopupNode());
    // Read before any time passes: the node has to start at nothing, otherwise the popup would
    // flash at full size for a frame.
    EXPECT_FLOAT_EQ(node->getScale(), 0.f);
    advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);

    // The connect button follows its own picture; the other two the background's.
    qx::Sprite* background = nullptr;
    for (qx::Node* child : node->getChildren()) {
        // Takes the first sprite among the children as the background, so this relies on the
        // background being added before any other sprite.
        if (!background) background = dynamic_cast<qx::Sprite*>(child);
    }
    ASSERT_NE(background, nullptr);
    const qx::Size box = background->getContentSize();
    const qx::Size connect = popup->getConnectButton()->getContentSize();
    // The two pictures must differ in width, or a button placed by the wrong one could still pass
    // the position checks below.
    ASSERT_GT(box.width, connect.width);
    // The offsets are shares of the button's own picture: one of 200 by 100 would sit at (30,
    // -40).
    EXPECT_EQ(popup->getConnectButton()->getPosition(), qx::Vec2(0.15f * connect.width, -0.4f * connect.height));
    EXPECT_EQ(popup->getNoThanksButton()->getPosition(), qx::Vec2(0.375f * box.width, -0.22f * box.height));
    EXPECT_EQ(popup->getCloseButton()->getPosition(), qx::Vec2(0.49f * box.width, 0.485f * box.height));
    // The host's scripts tap the buttons by these tags.
    EXPECT_EQ(popup->getConnectButton()->getTag(), FacebookConnectMessageLayer::kConnectButtonTag);
    EXPECT_EQ(popup->getNoThanksButton()->getTag(), FacebookConnectMessageLayer::kNoThanksButtonTag);
    EXPECT_EQ(popup->getCloseButton()->getTag(), FacebookConnectMessageLayer::kCloseButtonTag);
    auto* buttons = dynamic_cast<qx::Menu*>(popup->getConnectButton()->getParent());
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getTouchPriority(), -259);
}

TEST_F(FacebookConnectMessageLayerTest, EachButtonEndsAsItShould) {
    javaLoginWaits();
    struct Case {
        const char* what;
        // A getter instead of a button, because each showing builds a new tree and the button
        // exists only after it.
        qx::MenuItem* (FacebookConnectMessageLayer::*button)() const;
        bool logsIn;
    };
    const Case cases[] = {
        {"connect, then the login", &FacebookConnectMessageLayer::getConnectButton, true},
        {"no thanks", &FacebookConnectMessageLayer::getNoThanksButton, false},
        {"close", &FacebookConnectMessageLayer::getCloseButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opener.reset();
        // A status left from before could make the player count as connected, and then the connect
        // press starts no login.
        FacebookManager::forgetReportedStatus();
        // The login case uses a source other than show's default, so a source fixed in the popup
        // would be noticed.
        showAndOpen(c.logsIn ? "VIP_Lounge" : "Lottery_Dude");
        const size_t logins = javaLogins();
        (popup->*c.button)()->activate();
        if (c.logsIn) {
            EXPECT_EQ(javaLogins(), logins + 1);
            EXPECT_EQ(FacebookManager::getInstance()->getLoginSource(), "VIP_Lounge");
            EXPECT_TRUE(g_fHasUserClickedFacebookConnect);
            EXPECT_EQ(LoadingManager::sharedLoadingManager()->getText(), "Connecting...");
            EXPECT_TRUE(popup->isShown()) << "the popup waits for the login";
            advanceSeconds(1.0);
            EXPECT_EQ(popup->getPopupNode()->getScale(), 1.f);
            qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
            EXPECT_EQ(opener.connected, 1);
            EXPECT_TRUE(opener.connectedWhileClosing) << "the connected callback comes once the close began";
            EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading());
        } else {
            EXPECT_EQ(javaLogins(), logins);
            EXPECT_EQ(opener.cancelled, 1);
            EXPECT_FALSE(opener.cancelledWhileClosing) << "the cancel callback comes before the close";
        }
        qx::Node* container = popup->getContainer();
        ASSERT_NE(container, nullptr) << "closing takes its time";
        advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
        EXPECT_FALSE(popup->isShown());
        EXPECT_TRUE(scene->getChildren().empty());
        // After the close a login reaches nothing here, and the buttons are gone.
        qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
        EXPECT_EQ(opener.connected, c.logsIn ? 1 : 0);
        EXPECT_EQ(opener.cancelled, c.logsIn ? 0 : 1);
    }
}

TEST_F(FacebookConnectMessageLayerTest, PressesThatDoNothing) {
    javaLoginWaits();
    struct Case {
        const char* what;
        bool waitForTheOpening;
        bool connected;
        bool online;
        bool messageShown;
    };
    const Case cases[] = {
        {"during the opening", false, false, true, false},
        {"already connected", true, true, true, false},
        {"offline", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [c](const std::vector<qx::JniValue>&) { return qx::JniValue(c.connected); });
        qx::JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                                       [c](const std::vector<qx::JniValue>&) { return qx::JniValue(c.online); });
        opener.reset();
        show();
        if (c.waitForTheOpening) advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
        const size_t logins = javaLogins();
        const size_t messages = qx::JniHelper::countCalls(kTools, "displayMessage");
        popup->getConnectButton()->activate();
        // Pressed only during the opening. In the other cases the button already works and would
        // cancel the popup.
        if (!c.waitForTheOpening) popup->getNoThanksButton()->activate();
        EXPECT_EQ(javaLogins(), logins);
        EXPECT_EQ(opener.cancelled, 0);
        EXPECT_EQ(qx::JniHelper::countCalls(kTools, "displayMessage"), messages + (c.messageShown ? 1 : 0));
        EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading());
        EXPECT_TRUE(popup->isShown());
        // Lets the opening end in the first case. The close press then has to work, which shows
        // that an ignored press leaves the popup usable.
        advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
        popup->getCloseButton()->activate();
        advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
        EXPECT_EQ(opener.cancelled, 1);
        EXPECT_FALSE(popup->isShown());
    }
}

// The Java half cannot start the login ("FACEBOOK_DID_NOT_LOGIN_NOTIF" at once): the popup stays for another
// try or a no-thanks, and the "Connecting..." overlay does not hold the player for its minute.
TEST_F(FacebookConnectMessageLayerTest, AFailedLoginLeavesThePopupUpWithoutTheOverlay) {
    showAndOpen();
    popup->getConnectButton()->activate();
    EXPECT_EQ(postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF"), 1u);
    EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading());
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(opener.connected + opener.cancelled, 0);
    popup->getNoThanksButton()->activate();
    EXPECT_EQ(opener.cancelled, 1);
}

TEST_F(FacebookConnectMessageLayerTest, ShowingAgainBuildsANewTreeAndADroppedPopupTakesItsTreeAlong) {
    showAndOpen();
    popup->getCloseButton()->activate();
    // No time passes after the close press, so the old tree is still scaling out when the new one
    // is built.
    showAndOpen("VIP_Lounge");
    EXPECT_NE(popup->getContainer(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "the closing tree went when the popup was shown again";
    EXPECT_EQ(popup->getSource(), "VIP_Lounge");

    // The opener lets the popup go while it is shown: the tree goes with it, a later login reaches nobody.
    popup->release();
    // The release above was the fixture's own reference. A new popup, never shown, takes its place
    // at once, so that TearDown has an object to release and the opener's pointer stays valid.
    popup = FacebookConnectMessageLayer::create();
    popup->retain();
    opener.popup = popup;
    EXPECT_TRUE(scene->getChildren().empty());
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
    advanceSeconds(1.0);
    EXPECT_EQ(opener.connected, 0);
}

}  // namespace
