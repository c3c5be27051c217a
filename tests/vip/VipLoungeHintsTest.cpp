// The lounge's hints and side buttons: the VIP collection introduction (its three pages, the key set only by
// the last OK, never again once read, and waiting behind a welcome page), the "new" marks on the store and
// collection buttons, the back-to-lobby tooltip once, the connect buttons after a log-out in the settings
// panel, and the VIP service button.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/HttpResponse.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/VipStatusService.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "vip/ComponentSettings.h"
#include "vip/LoungeFixture.h"
#include "vip/VipLoungeHints.h"

namespace {

// Each test stores the settings it needs, opens a lounge through the fixture, then taps items or
// advances time and reads the result from the node tree. The settings go first because the lounge
// builds its hints from them while it opens. The static helpers search the introduction afresh on
// each call and keep no pointer, so they stay usable after a tap has changed the page. They give
// null or an empty list when no introduction is up, which lets a test assert that it has gone.
class VipLoungeHintsTest : public viptest::LoungeFixture {
protected:
    static qx::Node* intro(VipLounge* lounge) { return lounge->getHints()->getIntro(); }
    // The board is the first direct child of the popup that is a sprite. A sprite put in front of
    // it in the child list would be taken for the board, and the line and button lookups would
    // search the wrong node.
    static qx::Node* introBoard(VipLounge* lounge) {
        qx::Node* popup = intro(lounge);
        if (!popup) return nullptr;
        for (qx::Node* child : popup->getChildren()) {
            if (dynamic_cast<qx::Sprite*>(child)) return child;
        }
        return nullptr;
    }
    // The texts of the introduction's page, top to bottom.
    static std::vector<std::string> introLines(VipLounge* lounge) {
        std::vector<std::string> lines;
        if (qx::Node* board = introBoard(lounge)) {
            // The lines come in the order of the board's child list; no heights are compared here.
            for (qx::Node* child : board->getChildren()) {
                if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) lines.push_back(label->getString());
            }
        }
        return lines;
    }
    static qx::MenuItem* introButton(VipLounge* lounge, int tag) {
        qx::Node* board = introBoard(lounge);
        if (!board) return nullptr;
        for (qx::Node* child : board->getChildren()) {
            // The item sits one level below the board's children, so each child is asked for the
            // tag in turn. A child without it yields null, which the cast passes on, and the
            // search continues.
            if (auto* item = dynamic_cast<qx::MenuItem*>(child->getChildByTag(tag))) return item;
        }
        return nullptr;
    }
};

TEST_F(VipLoungeHintsTest, TheIntroductionShowsTwoLinesAPageAndOnlyItsLastOkSetsTheKey) {
    AppSettings::setDidSeeVIPCollectionNewFeatureAvailablePopup(false);
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    // One row for each page, indexed by the loop's page number, so the table needs at least
    // kIntroPages rows or the loop would read past its end.
    const struct {
        std::vector<std::string> lines;
        const char* button;
    } pages[] = {
        {{"HELLO THERE, I AM CHARLES,", "THE VIP COLLECTION'S CURATOR."}, "btn_vip_next"},
        {{"PLEASE ASSIST ME IN FINDING THE VIP COLLECTION'S", "MISSING ARTIFACTS, HIDDEN IN THE VIP MACHINES"},
         "btn_vip_next"},
        {{"I WILL FOREVER BE IN YOUR DEBT..."}, "vip_collection_ok_button"},
    };
    // Each pass checks the page that is up and then taps its button to reach the next. The key is
    // still expected to be false at the start of the third pass, so only that pass's tap can have
    // set it.
    for (int page = 0; page < VipLoungeHints::kIntroPages; ++page) {
        SCOPED_TRACE(page);
        ASSERT_NE(intro(lounge), nullptr);
        EXPECT_EQ(introLines(lounge), pages[page].lines);
        EXPECT_TRUE(lounge->isBusy());
        EXPECT_FALSE(AppSettings::getDidSeeVIPCollectionNewFeatureAvailablePopup());
        // Every page's button has its own tag: page 0 uses the first tag plus 1, page 2 the first
        // tag plus 3. A button left over from the page before would therefore not be found.
        qx::MenuItem* button = introButton(lounge, VipLoungeHints::kIntroFirstButtonTag + page + 1);
        ASSERT_NE(button, nullptr);
        auto* picture = dynamic_cast<qx::Sprite*>(button->getChildren().front());
        ASSERT_NE(picture, nullptr);
        // The texture's name only has to contain the row's text, so a folder or an extension
        // around it does not matter.
        EXPECT_NE(picture->getTexture()->getName().find(pages[page].button), std::string::npos);
        // The next page's button pictures were decoded on the workers while this one is up.
        qx::TextureCache* cache = qx::TextureCache::getInstance();
        cache->waitForAsyncLoads();
        advance();
        // The counter is read after the pending loads have finished and a frame has run, so a rise
        // seen below comes from the tap itself.
        const uint64_t decodes = cache->decodesInPlace();
        tapItem(button);
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    }
    EXPECT_EQ(intro(lounge), nullptr);
    EXPECT_FALSE(lounge->isBusy());
    EXPECT_TRUE(AppSettings::getDidSeeVIPCollectionNewFeatureAvailablePopup());
    // Read once: neither the next start-up nor the welcome page's close shows it again.
    lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    lounge->presentVipCollectionFirstTimeUserExperiencePopup(nullptr);
    EXPECT_EQ(intro(lounge), nullptr);
    EXPECT_FALSE(lounge->isBusy());
}

// The second line hangs under the first; a page of one line keeps it at the middle height.
TEST_F(VipLoungeHintsTest, TheIntroductionsLinesSitOnTheirPage) {
    AppSettings::setDidSeeVIPCollectionNewFeatureAvailablePopup(false);
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    qx::Node* board = introBoard(lounge);
    ASSERT_NE(board, nullptr);
    // The size is copied because the board is looked up again after the taps. The last page's line
    // is measured against this first board's height, so the pages have to share one height.
    const qx::Size size = board->getContentSize();
    std::vector<qx::LabelBMFont*> labels;
    for (qx::Node* child : board->getChildren()) {
        if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) labels.push_back(label);
    }
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_FLOAT_EQ(labels[0]->getPositionY(), size.height * 0.529f);
    EXPECT_LT(labels[1]->getPositionY(), labels[0]->getPositionY());
    // With the anchor at its top edge the second line grows downwards from its position and keeps
    // clear of the first, however tall its text is.
    EXPECT_FLOAT_EQ(labels[1]->getAnchorPoint().y, 1.f);
    // Two taps lead from the first page to the third, the one with a single line.
    tapItem(introButton(lounge, VipLoungeHints::kIntroFirstButtonTag + 1));
    tapItem(introButton(lounge, VipLoungeHints::kIntroFirstButtonTag + 2));
    board = introBoard(lounge);
    ASSERT_NE(board, nullptr);
    for (qx::Node* child : board->getChildren()) {
        if (dynamic_cast<qx::LabelBMFont*>(child)) {
            EXPECT_FLOAT_EQ(child->getPositionY(), size.height * 0.505f);
        }
    }
}

TEST_F(VipLoungeHintsTest, NewMarksBobOnTheButtonsNotPressedYet) {
    const struct {
        bool storeEntered, hallEntered;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "store " << c.storeEntered << " hall " << c.hallEntered);
        AppSettings::setDidEnterVIPStore(c.storeEntered);
        AppSettings::setDidEnterVIPCollectionHall(c.hallEntered);
        VipLounge* lounge = openLounge();
        ASSERT_NE(lounge, nullptr);
        qx::Node* storeMark = lounge->getStoreButton()->getChildByTag(VipLoungeHints::kNewMarkTag);
        qx::Node* hallMark = lounge->getCollectionButton()->getChildByTag(VipLoungeHints::kNewMarkTag);
        // Both sides are booleans: the mark has to be missing exactly when its button was entered
        // before, so a mark too many fails as well as one too few.
        EXPECT_EQ(storeMark == nullptr, c.storeEntered);
        EXPECT_EQ(hallMark == nullptr, c.hallEntered);
        // The movement is measured only in the two cases where the store was not entered; the
        // hall's mark is checked for presence alone.
        if (!storeMark) continue;
        const qx::Size button = lounge->getStoreButton()->getContentSize();
        const float height = storeMark->getContentSize().height;
        // The position is the mark's middle, hence the half height. With a button 100 high and a
        // mark 40 high it rests at 120 and sinks to 110.
        const float rest = button.height + 0.5f * height;
        EXPECT_FLOAT_EQ(storeMark->getPositionX(), 0.5f * button.width);
        // Over two seconds it bobs between resting on the button's top edge and a quarter of its height lower.
        float lowest = storeMark->getPositionY();
        float highest = lowest;
        // Forty steps of 0.05 s make the two seconds. The height is only sampled between steps, so
        // the extremes may be missed slightly and the checks allow one unit.
        for (int step = 0; step < 40; ++step) {
            advanceSeconds(0.05);
            lowest = std::min(lowest, storeMark->getPositionY());
            highest = std::max(highest, storeMark->getPositionY());
        }
        EXPECT_NEAR(highest, rest, 1.f);
        EXPECT_NEAR(lowest, rest - 0.25f * height, 1.f);
    }
}

TEST_F(VipLoungeHintsTest, TheBackToLobbyTooltipShowsOnceAndFadesAwayByItself) {
    AppSettings::setShouldDisplayBackToLobbyPopupVIPLounge(true);
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    // Opening the lounge already clears the setting, before the tooltip has faded in, so leaving
    // early does not bring it back.
    EXPECT_FALSE(AppSettings::getShouldDisplayBackToLobbyPopupVIPLounge());
    auto* tip = dynamic_cast<qx::Sprite*>(lounge->getHomeButton()->getChildByTag(VipLoungeHints::kToolTipTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_LT(tip->getPositionY(), 0.f) << "it hangs below the button";
    // This has to be read before time advances, while the fade has not finished.
    EXPECT_LT(tip->getOpacity(), 255) << "fading in";
    advanceSeconds(VipLoungeHints::kToolTipFadeSeconds);
    EXPECT_EQ(tip->getOpacity(), 255);
    // The fade-in is already spent, so the stay and the fade-out remain; the extra 0.1 s lets the
    // removal happen. The tooltip is then looked up by tag, since the old pointer may no longer be
    // valid.
    advanceSeconds(VipLoungeHints::kToolTipStaySeconds + VipLoungeHints::kToolTipFadeSeconds + 0.1);
    EXPECT_EQ(lounge->getHomeButton()->getChildByTag(VipLoungeHints::kToolTipTag), nullptr);

    // The setting is not renewed here, so this second lounge sees what the first one left behind.
    lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    EXPECT_EQ(lounge->getHomeButton()->getChildByTag(VipLoungeHints::kToolTipTag), nullptr);
}

// The settings panel's log-out gives the lounge's connect button back, not only the panel's own.
TEST_F(VipLoungeHintsTest, ALogoutInTheSettingsPanelBringsTheLoungesConnectButtonBack) {
    AppSettings::setIsVIPRegistered(true);
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    lounge->onFBLogin();
    // The button must be hidden first, or finding it visible after the log-out would prove
    // nothing.
    ASSERT_FALSE(lounge->getConnectButton()->isVisible());
    tapItem(lounge->getSettingsButton());
    // The panel is asked for only after half a second, which gives its opening time to run.
    advanceSeconds(0.5);
    ComponentSettings* panel = lounge->getSettingsPanel();
    ASSERT_NE(panel, nullptr);
    // The panel's log-out callback is called directly, so no Facebook session is needed.
    panel->didLogoutFromFacebook();
    EXPECT_TRUE(lounge->getConnectButton()->isVisible());
    EXPECT_TRUE(lounge->getConnectButton()->isEnabled());
    EXPECT_FALSE(lounge->getConnectedButton()->isVisible());
}

TEST_F(VipLoungeHintsTest, TheVipServiceButtonOpensTheVipFeedback) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    // The reply is handed straight to the shared service without a request, and the button has to
    // be visible from it before it can be tapped.
    VipStatusService::sharedVipStatusService()->responseFetchVipStatus(
        HttpResponse::create(200, R"({"isvip":true})", VipStatusService::kStatusReplyTag));
    ASSERT_TRUE(lounge->getVipServiceButton()->isVisible());
    GameApplication* app = GameApplication::actionNode;
    ASSERT_NE(app, nullptr);
    // The application object is shared, so a kind left by earlier code is cleared; otherwise the
    // check could pass without the tap doing anything.
    app->feedbackKind.clear();
    tapItem(lounge->getVipServiceButton());
    EXPECT_EQ(app->feedbackKind, "VIP");
}

}  // namespace
