// The lobby's inbox button: switched on when the inbox's package arrives, the inbox's count on it (the
// package's own bubble and font) and the application icon badge.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxWindowFixture.h"

namespace {

// Checks the lobby's inbox button from two sides: message lists handed to the manager while the
// lobby is open, and a package that arrives only after the lobby has opened. The lists go in
// through handOverGifts, whose records differ only in their promoid, so the length of a list is
// the count to expect. The result is read back from the button's child nodes and, through
// lastBadge, from the recorded JNI calls. The lobby is opened before a hand-over because the
// button under test is taken from it.
class InboxCountTest : public inboxtest::InboxWindowFixture {
protected:
    void handOverGifts(const std::vector<std::string>& ids) {
        std::vector<inboxtest::Fields> list;
        for (const std::string& id : ids)
            list.push_back({{"promoid", id}, {"promo_type", "GIFT"}, {"duration", "100"}});
        handOver(list);
    }

    // Later calls overwrite earlier ones, so the newest badge wins. -1 means that no badge call
    // was recorded, which keeps that case apart from a real badge of 0 for an empty inbox.
    int lastBadge() const {
        int badge = -1;
        for (const qx::JniCall& call : jniCalls())
            if (call.methodName == "setBadgeNumber" && !call.args.empty()) badge = call.args[0].asInt();
        return badge;
    }
};

TEST_F(InboxCountTest, TheBubbleCountsTheMessagesAndTheBadgeFollows) {
    ASSERT_TRUE(InboxManager::isInboxFeatureAvailable());
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::MenuItem* button = lobby->getInboxBtn();
    ASSERT_NE(button, nullptr);

    struct Case {
        std::vector<std::string> ids;
        const char* shown;  // nullptr: no bubble
    };
    // The order matters, since the cases share one lobby and each starts from the bubble the case
    // before left: 2 to 3 replaces a bubble, the empty list takes it away, and the last case makes
    // one from nothing.
    const Case cases[] = {{{"c-1", "c-2"}, "2"}, {{"c-1", "c-2", "c-3"}, "3"}, {{}, nullptr}, {{"c-4"}, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size());
        handOverGifts(c.ids);
        auto* bubble = button->getChildByTag(InboxManager::kCountBubbleTag);
        EXPECT_EQ(lastBadge(), static_cast<int>(c.ids.size()));
        if (!c.shown) {
            EXPECT_EQ(bubble, nullptr) << "no bubble without messages";
            continue;
        }
        ASSERT_NE(bubble, nullptr);
        qx::LabelBMFont* label = nullptr;
        for (qx::Node* child : bubble->getChildren())
            if (auto* text = dynamic_cast<qx::LabelBMFont*>(child)) label = text;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.shown);
        // A lookup by tag yields a single node and would hide a leftover bubble, so the children
        // carrying the tag are counted.
        size_t bubbles = 0;
        for (qx::Node* child : button->getChildren())
            if (child->getTag() == InboxManager::kCountBubbleTag) ++bubbles;
        EXPECT_EQ(bubbles, 1u) << "the old bubble went";
    }
}

TEST_F(InboxCountTest, APackageThatArrivesWhileTheLobbyShowsSwitchesTheButtonOn) {
    FeatureDownloadManager* downloads = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    ASSERT_NE(downloads, nullptr);
    // The folder goes before the lobby opens, so that the button starts out disabled and the later
    // switch is visible.
    std::filesystem::remove_all(Tools::getAssetsPathByFeature("inbox"));
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(1.0);
    qx::MenuItem* button = lobby->getInboxBtn();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << "no package, no inbox";

    // Requested, unpacked, and its finished notification heard by the inbox before the downloader.
    downloads->updateProgressBar("inbox", 1);
    installInbox();
    manager()->onFeatureDownloadFinished(qx::String::create("inbox"));
    EXPECT_TRUE(InboxManager::isInboxFeatureAvailable());
    EXPECT_TRUE(button->isEnabled());

    // The rest of the notification's observers, the downloader among them, change nothing.
    qx::NotificationCenter::getInstance()->postNotification("FEATURE_DOWNLOAD_FINISHED_EVENT",
                                                            qx::String::create("inbox"));
    EXPECT_FALSE(downloads->isCurrentlyDownloadingPackage("inbox"));
    EXPECT_TRUE(button->isEnabled());
}

}  // namespace
