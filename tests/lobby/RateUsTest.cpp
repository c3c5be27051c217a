// The rating prompt: one prompt per request of the Java half, the chain of its three popups by each button,
// the rate-now popup on the running scene (and alive after its host), the feedback screen by place, and the
// open-popup count that only the three popups take part in.

#include <gtest/gtest.h>

#include <functional>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "lobby/RateUsLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

// Walks the rating prompt as a player would, by activating the buttons of its popups. A stored
// request makes Tools::promptRateUs put a RateUsLayer on the host node. That layer shows no
// buttons of its own but leads from the first popup to the rate-now or the sorry popup. The
// outcome is read from the layer's popup pointers, the log, the feedback screen asked for and the
// global count of open popups. A test must take down a layer that stays on the host before it
// prompts again.
const char* const kRequestKey = "shouldPromptForRateUsKey";

class RateUsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        host = qx::Node::create();
        runScene()->addChild(host);
    }
    // Stores a request and lets the prompt appear, then returns the first RateUsLayer on the host,
    // or null if none came. A layer left over from an earlier prompt would be found first and
    // mistaken for the new one.
    RateUsLayer* prompt() {
        qx::KeyValueStore::getInstance()->setStringForKey(kRequestKey, "yes please");
        Tools::promptRateUs(host);
        for (qx::Node* child : host->getChildren()) {
            if (auto* layer = dynamic_cast<RateUsLayer*>(child)) return layer;
        }
        return nullptr;
    }
    // The popup's buttons in their menu's order: close, first choice, second choice.
    static qx::MenuItem* button(ModalLayer* popup, int index) {
        for (qx::Node* child : popup->getChildren()) {
            auto* menu = dynamic_cast<qx::Menu*>(child);
            // A popup may hold other menus, so the right one is known by the modal touch priority
            // and by having exactly three items. If a popup gains or loses a button, the result is
            // null and press reports it.
            if (!menu || menu->getTouchPriority() != ModalLayer::kTouchPriority) continue;
            if (menu->getChildren().size() != 3) continue;
            return dynamic_cast<qx::MenuItem*>(menu->getChildren()[index]);
        }
        return nullptr;
    }
    // The assertion needs a void function and leaves only this helper, so the calling test runs on
    // after a failure. A press may also close the popup, so a caller that needs it afterwards must
    // retain it.
    static void press(ModalLayer* popup, int index) {
        qx::MenuItem* item = popup ? button(popup, index) : nullptr;
        ASSERT_NE(item, nullptr);
        item->activate();
    }
    // Counts log lines, and the count only grows. Tests compare it with a value taken before the
    // press.
    size_t rateNowRequests() const { return logCount("getPromoByPlacement - rate_us_pressed_yes"); }

    qx::Node* host = nullptr;
};

TEST_F(RateUsTest, EachRequestShowsThePromptOnce) {
    EXPECT_FALSE(Tools::isRateUsPromptRequested());
    Tools::promptRateUs(host);
    EXPECT_TRUE(host->getChildren().empty());

    RateUsLayer* layer = prompt();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 14);
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey(kRequestKey, "x"), "");
    // Showing the prompt uses up the request. That is why the second call below finds nothing to
    // show and the host keeps a single child.
    EXPECT_FALSE(Tools::isRateUsPromptRequested());
    ASSERT_NE(layer->getLoveUsPopup(), nullptr);
    EXPECT_EQ(layer->getLoveUsPopup()->getParent(), layer);
    EXPECT_EQ(layer->getLoveUsPopup()->getZOrder(), 17);
    // Unanswered, a second call shows nothing more.
    Tools::promptRateUs(host);
    EXPECT_EQ(host->getChildren().size(), 1u);
}

TEST_F(RateUsTest, TheChainByEachButton) {
    // NOTHING_LEFT means the layer has left the host. EMPTY_CONTAINER means it is still there with
    // no popup open.
    enum Ends { NOTHING_LEFT, EMPTY_CONTAINER };
    struct Case {
        const char* path;
        std::vector<std::pair<int, int>> presses;  // (popup: 0 love us, 1 rate now, 2 sorry; button)
        Ends ends;
        size_t rateRequests;
        bool feedback;
    };
    // Closing the first popup counts as a no, so "close, close" goes on to the sorry popup.
    // Closing the rate-now popup is the one path here that leaves the container on the host.
    const Case cases[] = {
        {"yes, rate now", {{0, 1}, {1, 1}}, NOTHING_LEFT, 1, false},
        {"yes, later", {{0, 1}, {1, 2}}, NOTHING_LEFT, 0, false},
        {"yes, close", {{0, 1}, {1, 0}}, EMPTY_CONTAINER, 0, false},
        {"no, contact us", {{0, 2}, {2, 1}}, NOTHING_LEFT, 0, true},
        {"no, no thanks", {{0, 2}, {2, 2}}, NOTHING_LEFT, 0, false},
        {"close, close", {{0, 0}, {2, 0}}, NOTHING_LEFT, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const size_t requestsBefore = rateNowRequests();
        app()->feedbackKind.clear();
        RateUsLayer* layer = prompt();
        ASSERT_NE(layer, nullptr);
        // The last press may remove the layer from the host, and its getters are still read after
        // that.
        layer->retain();
        EXPECT_EQ(g_nNumOfOpenPopups, 1);
        for (const auto& [popup, index] : c.presses) {
            ModalLayer* shown = popup == 0   ? layer->getLoveUsPopup()
                                : popup == 1 ? layer->getRateNowPopup()
                                             : layer->getSorryPopup();
            ASSERT_NE(shown, nullptr);
            qx::Node* expectedParent = layer;
            // The rate-now popup is added to the running scene and not to the layer, which lets it
            // outlast the layer.
            if (popup == 1) expectedParent = qx::Director::getInstance()->getRunningScene();
            EXPECT_EQ(shown->getParent(), expectedParent);
            press(shown, index);
            EXPECT_EQ(layer->getLoveUsPopup(), nullptr);
        }
        EXPECT_EQ(layer->getRateNowPopup(), nullptr);
        EXPECT_EQ(layer->getSorryPopup(), nullptr);
        EXPECT_EQ(layer->getParent() == host, c.ends == EMPTY_CONTAINER);
        EXPECT_EQ(rateNowRequests() - requestsBefore, c.rateRequests);
        EXPECT_EQ(app()->feedbackKind, c.feedback ? "STANDARD" : "");
        EXPECT_EQ(g_nNumOfOpenPopups, 0);
        // Only the "yes, close" path still has a parent here. Left in place, its layer would be
        // the one prompt() returns for the next case.
        if (layer->getParent()) layer->removeFromParentAndCleanup(true);
        layer->release();
        EXPECT_EQ(g_nNumOfOpenPopups, 0);
    }
}

// The first answer's popup comes in the tap's frame: it was decoded on the workers as the prompt came.
TEST_F(RateUsTest, TheFirstAnswersPopupIsDecodedBeforeTheTap) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer == 1 ? "yes" : "no");
        // Drops pictures kept from the round before. Otherwise they could hide a decode that
        // happens at the tap.
        textures->removeUnusedTextures();
        // Held: the second answer's close takes the prompt down with it.
        qx::RefPtr<RateUsLayer> layer(prompt());
        ASSERT_NE(layer.get(), nullptr);
        textures->waitForAsyncLoads();
        advance();  // the workers' pictures are handed over
        // Taken after the workers are done and their pictures handed over, so a rise from here on
        // can only come from the press.
        const uint64_t decodes = textures->decodesInPlace();
        press(layer->getLoveUsPopup(), answer);
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        ModalLayer* next = answer == 1 ? layer->getRateNowPopup() : layer->getSorryPopup();
        ASSERT_NE(next, nullptr);
        press(next, 0);
        // The parent is checked because the two rounds end differently: a closed rate-now popup
        // leaves the layer on the host, while a closed sorry popup takes it down.
        if (layer->getParent()) layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(RateUsTest, TheContainerLeavesThePopupCountAlone) {
    // Another popup is open; the prompt's container neither raises nor lowers the count.
    ModalLayer* other = ModalLayer::create();
    host->getParent()->addChild(other);
    EXPECT_EQ(g_nNumOfOpenPopups, 1);
    RateUsLayer* layer = prompt();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isCounted());
    EXPECT_EQ(g_nNumOfOpenPopups, 2);
    press(layer->getLoveUsPopup(), 1);
    // The first popup closes and the rate-now popup opens, so the count stays at 2: one for the
    // other popup and one for the prompt's.
    EXPECT_EQ(g_nNumOfOpenPopups, 2);
    press(layer->getRateNowPopup(), 0);  // close: the empty container stays
    EXPECT_EQ(g_nNumOfOpenPopups, 1);
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(g_nNumOfOpenPopups, 1);
    EXPECT_TRUE(other->isCounted());
}

TEST_F(RateUsTest, TheRateNowPopupOutlivesItsHost) {
    RateUsLayer* layer = prompt();
    ASSERT_NE(layer, nullptr);
    press(layer->getLoveUsPopup(), 1);
    ModalLayer* rateNow = layer->getRateNowPopup();
    ASSERT_NE(rateNow, nullptr);
    // Held because the press below takes the popup off the scene, and its parent is read
    // afterwards.
    rateNow->retain();
    host->removeFromParentAndCleanup(true);  // the container goes with its host
    advance();
    EXPECT_EQ(rateNow->getParent(), qx::Director::getInstance()->getRunningScene());
    const size_t requests = rateNowRequests();
    press(rateNow, 1);  // rate now: the popup closes itself, the gone container is not reached
    EXPECT_EQ(rateNow->getParent(), nullptr);
    // The same press logs one request in the chain test, where the container is still alive. Here
    // the popup must close without it, and no request is logged.
    EXPECT_EQ(rateNowRequests(), requests);
    EXPECT_EQ(g_nNumOfOpenPopups, 0);
    rateNow->release();
}

TEST_F(RateUsTest, ContactUsOpensTheFeedbackScreenOfThePlace) {
    struct Case {
        const char* theme;
        bool vipRegistered;
        bool vipScreen;
    };
    // The VIP screen needs both the lounge theme and a registered player. Each of the other two
    // rows lacks one of them and gets the standard screen.
    const Case cases[] = {
        {"vip_lounge", true, true},
        {"vip_lounge", false, false},
        {"stage_select", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.vipRegistered ? " registered" : ""));
        g_sCurrentTheme = c.theme;
        AppSettings::setIsVIPRegistered(c.vipRegistered);
        // Cleared so that a kind left by the previous row cannot pass for this row's result.
        app()->feedbackKind.clear();
        RateUsLayer* layer = prompt();
        ASSERT_NE(layer, nullptr);
        press(layer->getLoveUsPopup(), 2);
        press(layer->getSorryPopup(), 1);
        EXPECT_EQ(app()->feedbackKind, c.vipScreen ? "VIP" : "STANDARD");
        // Contacting support takes the layer down by itself, so the next row starts with an empty
        // host.
        EXPECT_TRUE(host->getChildren().empty());
    }
}

}  // namespace
