// The inbox's count on the lobby's inbox button and the application icon badge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/ObjectWrapper.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "tools/Tools.h"

namespace {

class InboxCountTest : public lobbytest::LobbyFixture {
protected:
    void TearDown() override {
        InboxManager::sharedManager()->onMessagesClearedByService();
        LobbyFixture::TearDown();
    }

    // The inbox package on the device with its bubble picture and font.
    void installInbox() {
        qx::FileUtils* files = qx::FileUtils::getInstance();
        ASSERT_TRUE(files->createDirectory(Tools::getAssetsPathByFeature("inbox")));
        const std::string fonts = qxtest::packageDir() + "/Fonts/Big/";
        const std::string font = Tools::fontNameByFeatureWithFeatureWithNoCache("SuperCardsFontSmall", "inbox");
        ASSERT_TRUE(files->writeStringToFile(files->getStringFromFile(fonts + "LobbyFont-hd.fnt"), font));
        ASSERT_TRUE(files->writeStringToFile(files->getStringFromFile(fonts + "LobbyFont-hd_0.png"),
                                             Tools::getAssetsPathByFeature("inbox") + "LobbyFont-hd_0.png"));
        ASSERT_TRUE(files->writeStringToFile(pngBytes(), Tools::imageNameByFeatureTag("count_bg", "inbox")));
    }

    void handOver(const std::vector<std::string>& ids) {
        std::vector<qx::Ref*> records;
        for (const std::string& id : ids) {
            qx::Dictionary* fields = qx::Dictionary::create();
            fields->setObject(qx::String::create(id), "promoid");
            fields->setObject(qx::String::create("GIFT"), "promo_type");
            fields->setObject(qx::String::create("100"), "duration");
            InboxMessageData* record = InboxMessageData::createWithParameters(fields);
            record->retain();
            records.push_back(record);
        }
        InboxManager::sharedManager()->onMessagesReceivedFromService(ObjectWrapper::createWithObjects(records));
    }

    int lastBadge() const {
        int badge = -1;
        for (const qx::JniCall& call : jniCalls())
            if (call.methodName == "setBadgeNumber" && !call.args.empty()) badge = call.args[0].asInt();
        return badge;
    }
};

TEST_F(InboxCountTest, TheBubbleCountsTheMessagesAndTheBadgeFollows) {
    installInbox();
    ASSERT_TRUE(InboxManager::isInboxFeatureAvailable());
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::MenuItem* button = lobby->getInboxBtn();
    ASSERT_NE(button, nullptr);

    struct Case {
        std::vector<std::string> ids;
        const char* shown;  // nullptr: no bubble
    };
    const Case cases[] = {{{"c-1", "c-2"}, "2"}, {{"c-1", "c-2", "c-3"}, "3"}, {{}, nullptr}, {{"c-4"}, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size());
        handOver(c.ids);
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
        size_t bubbles = 0;
        for (qx::Node* child : button->getChildren())
            if (child->getTag() == InboxManager::kCountBubbleTag) ++bubbles;
        EXPECT_EQ(bubbles, 1u) << "the old bubble went";
    }
}

}  // namespace
