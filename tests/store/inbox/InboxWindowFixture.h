#pragma once
// The inbox on the device for a test: the lobby's fixture (with the offers' taps and reports) and the app package's
// "inbox" feature folder copied where a downloaded package lies, so the window and its rows are built from the
// package's own pictures and fonts; records as the manager keeps them, each with a picture file.
//
//   class MyInboxTest : public inboxtest::InboxWindowFixture {};
//   TEST_F(MyInboxTest, Something) {
//       InboxMessageData* message = record({{"promoid", "m1"}, {"message", "Hello"}});
//       qx::RefPtr<InboxMessageLayer> row(InboxMessageLayer::createWithMassageData(message));
//   }

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/ObjectWrapper.h"
#include "data/String.h"
#include "lobby/LobbyFixture.h"
#include "platform/FileUtils.h"
#include "store/inbox/InboxLayer.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "tools/Tools.h"

namespace inboxtest {

using Fields = std::map<std::string, std::string>;

class InboxWindowFixture : public offertest::OfferPopupTest<lobbytest::LobbyFixture> {
protected:
    void SetUp() override {
        OfferPopupTest::SetUp();
        installInbox();
        manager()->onMessagesClearedByService();
    }
    void TearDown() override {
        manager()->onMessagesClearedByService();
        for (InboxMessageData* kept : records) {
            kept->stopTick();
            kept->release();
        }
        records.clear();
        OfferPopupTest::TearDown();
    }

    static InboxManager* manager() { return InboxManager::sharedManager(); }

    // Every file of the app package's inbox folder, where the downloaded package would be.
    static void installInbox() {
        qx::FileUtils* files = qx::FileUtils::getInstance();
        const std::string target = Tools::getAssetsPathByFeature("inbox");
        ASSERT_TRUE(files->createDirectory(target));
        const std::filesystem::path source = qxtest::packageDir() + "/Images/Big/Feature/Inbox";
        size_t copied = 0;
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            ASSERT_TRUE(files->writeStringToFile(files->getStringFromFile(entry.path().string()), target + name));
            ++copied;
        }
        ASSERT_GT(copied, 0u) << "the app package holds the inbox folder";
    }

    // A record as the service builds it, with a picture file unless "couponSprite" is given; the fixture
    // keeps it (as the manager's list would) until the end of the case.
    InboxMessageData* record(Fields fields) {
        if (!fields.count("couponSprite")) {
            const std::string picture = writablePath() + "inboxPromos/" + fields["promoid"] + ".png";
            qx::FileUtils::getInstance()->createDirectory(writablePath() + "inboxPromos/");
            qx::FileUtils::getInstance()->writeStringToFile(pngBytes(200, 200), picture);
            fields["couponSprite"] = picture;
        }
        qx::Dictionary* dictionary = qx::Dictionary::create();
        for (const auto& [key, value] : fields) dictionary->setObject(qx::String::create(value), key);
        InboxMessageData* made = InboxMessageData::createWithParameters(dictionary);
        made->retain();
        records.push_back(made);
        return made;
    }

    // The records handed to the manager as the service hands them over (one reference each for it).
    void handOver(const std::vector<Fields>& list) {
        std::vector<qx::Ref*> handed;
        for (const Fields& fields : list) {
            InboxMessageData* made = record(fields);
            made->retain();
            handed.push_back(made);
        }
        manager()->onMessagesReceivedFromService(ObjectWrapper::createWithObjects(handed));
    }

    // n messages of the kind, ids "<prefix>0" ...
    static std::vector<Fields> gifts(int n, const std::string& prefix = "g") {
        std::vector<Fields> list;
        for (int i = 0; i < n; ++i)
            list.push_back({{"promoid", prefix + std::to_string(i)},
                            {"promo_type", "GIFT"},
                            {"duration", "3600"},
                            {"message", "A gift for you"},
                            {"textOnButton", "COLLECT"}});
        return list;
    }

    std::vector<InboxMessageData*> records;
};

}  // namespace inboxtest
