// The inbox window over the lobby: opened by the lobby's inbox button through the manager, its rows in a
// list that scrolls from five rows on, the empty list's indication, the opening that holds the close button,
// the close that keeps the window (and its timers) for the next opening, and the manager's window side:
// rows rebuilt at each change of the list, buttons switched, the connection's loss and return, and a lobby
// left with the inbox open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "extensions/ScrollView.h"
#include "lobby/PanZoomScrollLayer.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageLayer.h"
#include "store/inbox/InboxWindowFixture.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"

namespace {

class InboxWindowTest : public inboxtest::InboxWindowFixture {
protected:
    // The lobby built and settled: the manager has made its window.
    StageSelectLayer* settledLobby() {
        StageSelectLayer* lobby = openLobby();
        advanceSeconds(1.0);
        return lobby;
    }
    static InboxLayer* window() { return manager()->getInboxLayer(); }
    void pressInbox() { qx::NotificationCenter::getInstance()->postNotification("STAGE_SELECT_INBOX_PRESSED"); }
    size_t alerts() const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls())
            if (call.methodName == "displayMessage" && call.args.size() == 2 &&
                call.args[0].asString() == "Connection Error!" &&
                call.args[1].asString() == "An error occurred, please try again.")
                ++count;
        return count;
    }
};

// The window, its rows (a timed one too, one with its download bar) and the lobby button's count show only the
// pictures the manager has decoded ahead and holds: through a scene change before a lobby opens, and through the
// lobby's purge as it finishes entering, after its opening notice. Making the window and its rows decodes none
// on the game thread, even once the texture cache's bound has let go of every picture nothing holds.
TEST_F(InboxWindowTest, TheWindowAndItsRowsShowOnlyThePicturesDecodedAhead) {
    settledLobby();
    ASSERT_TRUE(manager()->isWindowRegistered());
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    const std::vector<std::string> declared = InboxManager::pictures();
    const std::string coupon = Tools::imageNameByFeatureTag("inbox-message-coupon", "inbox");
    for (const bool purgeAfterTheNotice : {false, true}) {
        SCOPED_TRACE(purgeAfterTheNotice ? "purged after the lobby's opening notice" : "purged before it");
        if (!purgeAfterTheNotice) cache->removeUnusedTextures();
        manager()->registerManager();
        cache->waitForAsyncLoads();
        advance();
        if (purgeAfterTheNotice) cache->removeUnusedTextures();
        dropPicturesNoNodeHolds();
        const std::string id = purgeAfterTheNotice ? "after-" : "before-";
        const inboxtest::Fields plain = {{"promoid", id + "1"},
                                         {"promo_type", "GIFT"},
                                         {"coins", "10"},
                                         {"duration", "100"},
                                         {"couponSprite", coupon}};
        inboxtest::Fields timed = plain;
        timed["promoid"] = id + "2";
        timed["show_timer"] = "true";
        const uint64_t before = cache->decodesInPlace();
        qx::RefPtr<InboxLayer> made(InboxLayer::create());
        ASSERT_NE(made.get(), nullptr);
        made->updateMessagesList({record(plain), record(timed)});
        ASSERT_EQ(made->getMessageLayers().size(), 2u);
        made->getMessageLayers()[0]->loadDownloadProgressBars();
        EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
        qx::RefPtr<InboxLayer> empty(InboxLayer::create());
        ASSERT_NE(empty.get(), nullptr);
        empty->updateMessagesList({});
        ASSERT_NE(empty->getEmptyIndication(), nullptr);
        EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(made.get(), declared, &shown), std::vector<std::string>());
        EXPECT_GT(shown, 8u);
    }
}

TEST_F(InboxWindowTest, TheWindowListsTheMessagesTopDownAndScrollsFromFiveRows) {
    StageSelectLayer* lobby = settledLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(window(), nullptr) << "the lobby's opening made the window";
    EXPECT_EQ(window()->getParent(), nullptr) << "made closed";
    EXPECT_FALSE(manager()->isInboxOpened());

    struct Case {
        int messages;
        bool scrolls;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{4, false}, Case{5, true}, Case{7, true}}) {
        SCOPED_TRACE(c.messages);
        handOver(gifts(c.messages, "m" + std::to_string(c.messages) + "-"));
        pressInbox();
        ASSERT_EQ(window()->getParent(), lobby);
        EXPECT_EQ(window()->getZOrder(), 15);
        EXPECT_TRUE(manager()->isInboxOpened());
        const std::vector<InboxMessageLayer*>& rows = window()->getMessageLayers();
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.messages));
        EXPECT_EQ(window()->getEmptyIndication() != nullptr, c.messages == 0);
        qx::ScrollView* list = window()->getScroller();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->isTouchEnabled(), c.scrolls);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->getMessageData()->promoid, "m" + std::to_string(c.messages) + "-" + std::to_string(i));
            if (i > 0) {
                EXPECT_GT(rows[i - 1]->getPositionY(), rows[i]->getPositionY()) << "the first on top";
            }
        }
        if (!rows.empty()) {
            // The list starts at its top: the first row's top edge inside the view, at its upper end.
            const float top = rows[0]->getPositionY() + list->getContentOffset().y + 0.5f * 84.f;
            EXPECT_LE(top, list->getViewSize().height + 0.01f);
            EXPECT_GT(top, list->getViewSize().height - 0.2f * 84.f);
        }
        // A drag up the middle of the panel moves a list of five or more.
        advanceSeconds(0.5);
        const float before = list->getContentOffset().y;
        const qx::Vec2 from = list->convertToWorldSpace(qx::Vec2(0.55f * 1000.f, list->getViewSize().height / 2.f));
        touchBegan(from);
        touchMoved(from + qx::Vec2(0.f, 40.f));
        touchMoved(from + qx::Vec2(0.f, 80.f));
        touchEnded(from + qx::Vec2(0.f, 80.f));
        advance();
        EXPECT_EQ(list->getContentOffset().y != before, c.scrolls);
        window()->close();
        EXPECT_EQ(window()->getParent(), nullptr);
        EXPECT_TRUE(window()->getMessageLayers().empty());
        EXPECT_FALSE(manager()->isInboxOpened());
    }
}

TEST_F(InboxWindowTest, AMessageWithoutPictureGetsNoRowAndTheListFollowsEveryChange) {
    StageSelectLayer* lobby = settledLobby();
    ASSERT_NE(lobby, nullptr);
    std::vector<inboxtest::Fields> list = gifts(3);  // the ids "g0" .. "g2"
    list[1]["couponSprite"] = "";
    handOver(list);
    pressInbox();
    ASSERT_EQ(window()->getMessageLayers().size(), 2u);
    EXPECT_EQ(window()->getMessageLayers()[1]->getMessageData()->promoid, "g2");

    // Deleted by its row's button: the row goes with the message.
    InboxMessageLayer* first = window()->getMessageLayers()[0];
    advanceSeconds(0.5);
    tapNode(first->getCloseButton());
    ASSERT_EQ(window()->getMessageLayers().size(), 1u);
    EXPECT_EQ(window()->getMessageLayers()[0]->getMessageData()->promoid, "g2");

    // A new hand-over while open rebuilds the rows; the buttons follow the manager's switch.
    handOver(gifts(2, "n"));
    ASSERT_EQ(window()->getMessageLayers().size(), 2u);
    manager()->setInboxButtonsEnabled(false);
    for (InboxMessageLayer* row : window()->getMessageLayers()) EXPECT_FALSE(row->getCtaButton()->isEnabled());
    manager()->setInboxButtonsEnabled(true);
    for (InboxMessageLayer* row : window()->getMessageLayers()) EXPECT_TRUE(row->getCtaButton()->isEnabled());
}

TEST_F(InboxWindowTest, TheOpeningHoldsTheCloseButtonAndTheLobbysControlsStayHiddenWhileOpen) {
    // The manager keeps its window for the process: a window made by an earlier case has announced itself.
    const bool newWindow = window() == nullptr;
    StageSelectLayer* lobby = settledLobby();
    ASSERT_NE(lobby, nullptr);
    handOver(gifts(2, "open-"));
    const size_t announced = postCount("INBOX_LAYER_OPENED");
    pressInbox();
    qx::MenuItem* close = window()->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(lobby->getStoreButton()->isEnabled());
    EXPECT_FALSE(lobby->getInboxBtn()->isEnabled());
    EXPECT_FALSE(lobby->getScroller()->isVisible());
    advanceSeconds(0.3);
    EXPECT_FALSE(close->isEnabled()) << "not during the opening";
    advanceSeconds(0.1);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(postCount("INBOX_LAYER_OPENED"), announced + (newWindow ? 1 : 0)) << "announced when it first shows";

    tapNode(close);
    EXPECT_EQ(window()->getParent(), nullptr);
    EXPECT_FALSE(manager()->isInboxOpened());
    EXPECT_TRUE(lobby->getStoreButton()->isEnabled());
    EXPECT_TRUE(lobby->getScroller()->isVisible());

    // Reopened: the opening starts over, the announcement is not repeated.
    pressInbox();
    EXPECT_FALSE(close->isEnabled());
    advanceSeconds(0.4);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(postCount("INBOX_LAYER_OPENED"), announced + (newWindow ? 1 : 0));
}

TEST_F(InboxWindowTest, TheWindowClosedWithoutCleanupKeepsItsTimersForTheNextOpening) {
    StageSelectLayer* lobby = settledLobby();
    ASSERT_NE(lobby, nullptr);
    pressInbox();
    int ticks = 0;
    window()->schedule([&ticks](float) { ++ticks; }, 1.0f, "probe");
    advanceSeconds(2.05);
    EXPECT_EQ(ticks, 2);
    window()->close();
    advanceSeconds(3.0);
    EXPECT_EQ(ticks, 2) << "off the scene it waits";
    pressInbox();
    advanceSeconds(1.0);
    EXPECT_EQ(ticks, 3) << "and goes on once shown again";
    window()->unschedule("probe");
}

TEST_F(InboxWindowTest, TheConnectionsLossHoldsTheOpenWindowsRowsAndItsReturnFreesThem) {
    StageSelectLayer* lobby = settledLobby();
    ASSERT_NE(lobby, nullptr);
    handOver(gifts(2, "net-"));
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->postNotification("INTERNET_OFF_EVENT");
    EXPECT_EQ(alerts(), 0u) << "a closed window says nothing";

    pressInbox();
    const std::vector<InboxMessageLayer*> rows = window()->getMessageLayers();
    ASSERT_EQ(rows.size(), 2u);
    rows[0]->showLoadingBar();
    centre->postNotification("INTERNET_OFF_EVENT");
    EXPECT_EQ(alerts(), 1u);
    for (InboxMessageLayer* row : rows) {
        EXPECT_FALSE(row->getCtaButton()->isEnabled());
        EXPECT_FALSE(row->getCloseButton()->isEnabled());
        EXPECT_FALSE(row->getLoadingCircle()->isVisible());
    }
    centre->postNotification("INTERNET_ON_EVENT");
    for (InboxMessageLayer* row : rows) {
        EXPECT_TRUE(row->getCtaButton()->isEnabled());
        EXPECT_TRUE(row->getCloseButton()->isEnabled());
    }
}

TEST_F(InboxWindowTest, ALobbyLeftWithTheInboxOpenLeavesTheNextLobbyUsable) {
    StageSelectLayer* first = settledLobby();
    ASSERT_NE(first, nullptr);
    handOver(gifts(2, "left-"));
    pressInbox();
    ASSERT_TRUE(manager()->isInboxOpened());
    closeLobby();
    EXPECT_FALSE(manager()->isInboxOpened()) << "gone with its lobby";
    EXPECT_TRUE(window()->getMessageLayers().empty());

    StageSelectLayer* next = settledLobby();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->getStoreButton()->isEnabled());
    EXPECT_TRUE(next->getScroller()->isVisible());
    pressInbox();
    EXPECT_EQ(window()->getParent(), next);
    EXPECT_EQ(window()->getMessageLayers().size(), 2u);
    advanceSeconds(0.4);
    EXPECT_TRUE(window()->getCloseButton()->isEnabled());
}

}  // namespace
