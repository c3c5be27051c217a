// A popup whose close or collect is a picture button can still be left by a tap with all its pictures
// missing: the button is a stand-in a finger finds. Each popup swallows every touch while it is up, so a
// popup without its button would hold the lobby or the machine below it for good.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "base/Director.h"
#include "bonus/common/CollectWinLayer.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "events/christmas/ChristmasConnectToFBLayer.h"
#include "events/christmas/ChristmasFBGiftReceiveLayer.h"
#include "events/christmas/ChristmasFacebookPicker.h"
#include "events/christmas/ChristmasInfoLayer.h"
#include "events/christmas/ChristmasMorningLayer.h"
#include "events/christmas/ChristmasNoPeekingLayer.h"
#include "features/JackpotWinLayer.h"
#include "lobby/RateUsLayer.h"
#include "lobby/SettingLayer.h"
#include "lobby/SpecialGiftLayer.h"
#include "menus/MenuItem.h"
#include "net/PendingGift.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "stage/InfoScreenLayer.h"
#include "stage/LevelComplete.h"
#include "store/VelloraLockLayer.h"
#include "support/GameTest.h"
#include "support/PackageWithoutPictures.h"
#include "vip/VIPLevelUp.h"

namespace {

// The buttons a player sees on the popup now; the window-sized blocker last, as a tap anywhere.
std::vector<qx::RefPtr<qx::MenuItem>> shownButtons(qx::Node* popup) {
    std::vector<qx::RefPtr<qx::MenuItem>> found;
    std::function<void(qx::Node*)> walk = [&](qx::Node* node) {
        if (!node->isVisible()) return;
        auto* item = dynamic_cast<qx::MenuItem*>(node);
        if (item && item->isEnabled()) found.emplace_back(item);
        for (qx::Node* child : node->getChildren()) walk(child);
    };
    walk(popup);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    std::stable_partition(found.begin(), found.end(), [&](const qx::RefPtr<qx::MenuItem>& item) {
        return item->getContentSize().width < win.width;
    });
    return found;
}

class PopupExitsTest : public qxtest::GameTest {};

TEST_F(PopupExitsTest, APopupWithoutItsPicturesIsLeftByATap) {
    struct Case {
        const char* name;
        std::function<qx::Node*()> open;
        // Left: off the scene unless the popup's way out is something else.
        std::function<bool(qx::Node*)> left;
    };
    auto offScene = [](qx::Node* popup) { return popup->getParent() == nullptr; };
    const Case cases[] = {
        // The lobby takes the gift's popup down; without a lobby, the paid gift is the way out.
        {"SpecialGiftLayer",
         [] {
             g_CoinGiftValue = 5000;
             return SpecialGiftLayer::create();
         },
         [](qx::Node*) { return g_rMyBalance == kBalance + 5000.0; }},
        {"RateUsLayer", [] { return RateUsLayer::create(); }, offScene},
        {"SettingLayer", [] { return SettingLayer::create(); }, offScene},
        {"InfoScreenLayer", [] { return InfoScreenLayer::create(nullptr); }, offScene},
        {"ChristmasConnectToFBLayer", [] { return ChristmasConnectToFBLayer::create(); }, offScene},
        {"ChristmasFBGiftReceiveLayer",
         [] {
             ChristmasFBGiftReceiveLayer* popup = ChristmasFBGiftReceiveLayer::create();
             if (popup) popup->showFacebookGifts(qx::Array::create());
             return popup;
         },
         offScene},
        {"ChristmasFacebookPicker", [] { return ChristmasFacebookPicker::create(); }, offScene},
        {"ChristmasInfoLayer", [] { return ChristmasInfoLayer::create(); }, offScene},
        {"ChristmasMorningLayer", [] { return ChristmasMorningLayer::create(); }, offScene},
        {"ChristmasNoPeekingLayer", [] { return ChristmasNoPeekingLayer::create(); }, offScene},
        {"JackpotWinLayer", [] { return JackpotWinLayer::createWithWinningSum(1000.0); }, offScene},
        // The machine takes the level-up popup down; without one, the close that ran is the way out.
        {"LevelComplete", [] { return LevelComplete::create(); },
         [this](qx::Node*) { return postCount("NOTIFICATION_LEVEL_UP_SCREEN_CLOSING") > 0; }},
        {"VelloraLockLayer", [] { return VelloraLockLayer::create(); }, offScene},
        {"VIPLevelUp", [] { return VIPLevelUp::create(); }, offScene},
        {"CollectWinLayer", [] { return CollectWinLayer::create(); }, offScene},
    };
    qx::FileUtils::getInstance()->setPlaceholderMode(false);
    qxtest::usePackageWithoutPictures(writablePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::TextureCache::getInstance()->removeAllTextures();
        qx::Scene* scene = runScene();
        qx::RefPtr<qx::Node> popup(c.open());
        ASSERT_NE(popup.get(), nullptr);
        scene->addChild(popup.get(), 10);
        advanceSeconds(1.0);
        // A button may lead to the popup's next step (collect the gifts, then the coins): a few rounds.
        for (int round = 0; round < 3 && !c.left(popup.get()); ++round) {
            for (const auto& button : shownButtons(popup.get())) {
                if (c.left(popup.get())) break;
                tapCentreOf(button.get());
                advanceSeconds(2.0);
            }
        }
        EXPECT_TRUE(c.left(popup.get()));
        if (popup->getParent()) popup->removeFromParentAndCleanup(true);
    }
}

}  // namespace
