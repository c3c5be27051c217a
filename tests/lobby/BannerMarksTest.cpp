// News on the banners: the marks of server-granted free spins as the server's reply brings them (each grant
// replacing the marks of the last, a VIP grant marking only the VIP lounge, bad replies changing nothing), the
// pick-a-machine popup, the gift count on the Christmas home, one rotating-event indicator per notification,
// and the ribbons.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AdminFreeSpins.h"
#include "data/Array.h"
#include "data/FacebookGift.h"
#include "data/HttpResponse.h"
#include "lobby/BannerBandFixture.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/RotatingEventsService.h"
#include "store/AdminFreeSpinsLayer.h"
#include "support/ScreenPictures.h"

using lobbytest::BannerBandFixture;

namespace {

// One element of the free-spins reply, every member a text as the server sends them.
std::string grant(const std::string& tags, const std::string& isVip) {
    // Gives the bare object without brackets, so callers can join several into one array or leave
    // the array out on purpose. The arguments go in unescaped and must hold no quotes or
    // backslashes.
    return R"({"message":"Enjoy","bet":"1000","free_spins":"5","themetags":")" + tags + R"(","is_vip":")" + isVip +
           R"("})";
}

// Feeds server replies and notifications to a real lobby, then reads the results back from the
// banners' child nodes. The grant and the rotating events live outside the lobby, so they are
// cleared around the tests.
class BannerMarksTest : public BannerBandFixture {
protected:
    void SetUp() override {
        BannerBandFixture::SetUp();
        for (const char* picture :
             {"Others/FreeSpins/freespins_machine_frame", "Others/FreeSpins/freespins_vip_indicator",
              "Others/SelectThemeScreen/gift_count_bg"}) {
            addPicture(Tools::imageNameForName(picture), 60, 60);
        }
        // A stored grant would be marked as soon as a band is built, so a leftover one would spoil
        // the tests that expect no marks at first.
        AppSettings::removeAdminFreeSpins();
    }
    void TearDown() override {
        AppSettings::removeAdminFreeSpins();
        // The service is shared by the whole process, so the theme tags one test sets would
        // otherwise still be there for the next.
        RotatingEventsService::sharedRotatingEventsService()->clearEvents();
        BannerBandFixture::TearDown();
    }

    // The reply of "getadminfreespins.php" as the request hub hands it over.
    static void reply(const std::string& body, int status = 200) {
        // Hands the body straight to the response handler, with no network involved. What follows
        // on screen arrives with the next frame, so callers run advance() before they look.
        TaskManager::getTaskManager()->getAdminFreeSpinsResponse(
            HttpResponse::create(status, body, "ADMIN_FREE_SPINS_DATA"));
    }

    // The entries of the band whose banners carry a free-spin mark, in band order ("vip_lounge" for the
    // lounge's entry); and every mark on a banner must be one the lobby keeps.
    std::vector<std::string> marked(StageSelectLayer* lobby) {
        std::vector<std::string> tags;
        size_t onBanners = 0;
        // Goes through the slots in order, which makes the result comparable to a plain list.
        // Slots without a banner are skipped.
        for (int slot = 0; slot < StageSelectLayer::kBannerPassSlots; ++slot) {
            qx::MenuItemSprite* banner = lobby->getStageBanner(slot);
            if (!banner) continue;
            const int marks = childCountWithTag(banner, Tools::kAdminFreeSpinsMarkTag);
            // Counts marks, while the list takes a banner once however many marks it carries. Two
            // marks on one banner would therefore show up in the total below, not in the tags.
            onBanners += static_cast<size_t>(marks);
            if (marks > 0) tags.push_back(AppSettings::getStageTag(banner->getTag()));
        }
        // Compares the marks found on the banners with the number the lobby keeps. An old mark
        // left on a banner but dropped from the lobby's list makes the first number larger.
        EXPECT_EQ(onBanners, lobby->getAdminFreeSpinsMarks().size()) << "no mark of an earlier grant is left";
        return tags;
    }

    // Looks at the lobby's direct children and also checks the z-order of each popup it finds, so
    // a wrongly layered popup fails here too.
    static int popups(StageSelectLayer* lobby) {
        int count = 0;
        for (qx::Node* child : lobby->getChildren()) {
            if (dynamic_cast<AdminFreeSpinsLayer*>(child)) {
                EXPECT_EQ(child->getZOrder(), StageSelectLayer::kAdminFreeSpinsZOrder);
                ++count;
            }
        }
        return count;
    }

    // The picture a sprite shows, as the package names it ("" for another node).
    static std::string picture(qx::Node* node) {
        auto* sprite = dynamic_cast<qx::Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return "";
        // Cuts whatever stands before "Others/", so the result can be compared with
        // Tools::imageNameForName: "Images/Big/Others/a.png" becomes "Others/a.png".
        const std::string name = sprite->getTexture()->getName();
        const size_t folder = name.find("Others/");
        return folder == std::string::npos ? name : name.substr(folder);
    }

    // The child of the node that is not among the ones it had before.
    static qx::Node* added(qx::Node* node, const std::vector<qx::Node*>& before) {
        // Compares by pointer and returns the first newcomer, so the callers first check that
        // exactly one child was added. Null when there is none.
        for (qx::Node* child : node->getChildren()) {
            if (std::find(before.begin(), before.end(), child) == before.end()) return child;
        }
        return nullptr;
    }

    StageSelectLayer* openMarksBand() {
        // The three machines get banner pictures; the lounge's entry is given none here. The order
        // of the band below is the order in which marked() reports the tags.
        for (const char* tag : {"casino", "egytian", "Africa"}) bannerOnDevice(tag);
        return openBand({"casino", "egytian", "Africa", "vip_lounge"});
    }
};

}  // namespace

TEST_F(BannerMarksTest, EachGrantReplacesTheMarksOfTheLast) {
    StageSelectLayer* lobby = openMarksBand();
    ASSERT_NE(lobby, nullptr);
    // The VIP step needs the lounge's entry in the band, so without it the test stops here.
    ASSERT_GE(lobby->getVipLoungeSlot(), 0);
    EXPECT_TRUE(marked(lobby).empty());
    struct Step {
        const char* name;
        std::string body;
        std::vector<std::string> marked;
    };
    // The steps run in this order on one lobby, so each begins with the marks of the one before.
    // In "retro,casino" retro has no banner in this band, which leaves casino as the single mark.
    const Step steps[] = {
        {"two machines", "[" + grant("casino,egytian", "0") + "]", {"casino", "egytian"}},
        {"a third machine", "[" + grant("Africa", "0") + "]", {"Africa"}},
        {"a machine without a banner in the band adds no mark", "[" + grant("retro,casino", "0") + "]", {"casino"}},
        {"VIP: only the lounge, whatever the tags", "[" + grant("kitties,epic_zeus", "1") + "]", {"vip_lounge"}},
        {"back to machines", "[" + grant("egytian", "0") + "]", {"egytian"}},
        {"two grants in one reply: the last stays",
         "[" + grant("casino", "0") + "," + grant("Africa", "0") + "]",
         {"Africa"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        reply(step.body);
        advance();
        EXPECT_EQ(marked(lobby), step.marked);
        // The lobby stays open through the steps, so a popup added without removing the earlier
        // one would make this 2 at the second step.
        EXPECT_EQ(popups(lobby), 1) << "one pick-a-machine popup, for the stored grant";
    }
    // A new band marks the stored grant's machines again.
    lobby->initScrollerMain({"Africa", "casino"});
    // No reply is sent for this band: the marks come from the stored grant, which is still the
    // Africa one of the last step. Casino is in the new band but stays unmarked.
    EXPECT_EQ(marked(lobby), std::vector<std::string>{"Africa"});
}

TEST_F(BannerMarksTest, TheGrantsPopupAndMarksComeTheFrameAfterTheirPicturesAreDecodedOnTheWorkers) {
    // Runs once for an ordinary grant and once for a VIP grant, each with a lobby of its own.
    for (const char* isVip : {"0", "1"}) {
        SCOPED_TRACE(isVip);
        StageSelectLayer* lobby = openMarksBand();
        ASSERT_NE(lobby, nullptr);
        // Empties the cache of unused pictures, so the popup and the marks cannot simply find
        // theirs already decoded from earlier work.
        dropPicturesNoNodeHolds();
        qx::TextureCache* textures = qx::TextureCache::getInstance();
        // The counter is taken before the reply, so a decode made while handling the reply counts
        // as well as one made in the frame after it.
        const uint64_t decodes = textures->decodesInPlace();
        reply("[" + grant(*isVip == '1' ? "kitties,epic_zeus" : "casino,egytian", isVip) + "]");
        // Checked before any frame has run: the reply alone must show nothing yet, as the pictures
        // are still to be decoded.
        EXPECT_EQ(popups(lobby), 0);
        EXPECT_TRUE(marked(lobby).empty());
        advance();
        EXPECT_EQ(popups(lobby), 1);
        // The VIP grant names two machines but marks the lounge alone, hence 1; the ordinary grant
        // marks casino and egytian, hence 2.
        EXPECT_EQ(marked(lobby).size(), *isVip == '1' ? 1u : 2u);
        // An unchanged counter means no picture was decoded in place; if it did change, the
        // message names the latest one.
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        AdminFreeSpinsLayer* popup = nullptr;
        for (qx::Node* child : lobby->getChildren()) {
            if (auto* shown = dynamic_cast<AdminFreeSpinsLayer*>(child)) popup = shown;
        }
        ASSERT_NE(popup, nullptr);
        // The popup's declared list is built from its own record, since the pictures can differ
        // between a VIP and an ordinary grant. A picture it shows but does not declare would
        // appear in this result.
        EXPECT_EQ(qxtest::undeclaredPictures(popup, AdminFreeSpinsLayer::pictures(popup->getRecord())),
                  std::vector<std::string>());
        // Without this the second pass would open its band with the first grant still stored, and
        // the check for no marks before the frame would fail.
        AppSettings::removeAdminFreeSpins();
        closeLobby();
    }
}

TEST_F(BannerMarksTest, BadRepliesKeepTheMarksAndTheGrant) {
    StageSelectLayer* lobby = openMarksBand();
    ASSERT_NE(lobby, nullptr);
    reply("[" + grant("casino,egytian", "0") + "]");
    advance();
    // Asserted rather than expected: the cases below compare against this state, so they mean
    // nothing unless the good grant has arrived.
    ASSERT_EQ(marked(lobby), (std::vector<std::string>{"casino", "egytian"}));
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // Most cases name Africa, which is in the band, so a reply wrongly accepted would move the
    // marks there. The one cut short ends inside a string, after [{"message":"Enjoy"," and so
    // cannot be parsed. The server error carries a well-formed body, so its status alone must make
    // it refused.
    const Case cases[] = {
        {"an empty array", "[]", 200},
        {"the tags missing", R"([{"message":"m","bet":"1","free_spins":"3","is_vip":"0"}])", 200},
        {"the tags not a text", R"([{"message":"m","bet":"1","free_spins":"3","themetags":["Africa"],"is_vip":"0"}])",
         200},
        {"the bet a number", R"([{"message":"m","bet":100,"free_spins":"3","themetags":"Africa","is_vip":"0"}])", 200},
        {"elements that are not records", R"([1,"Africa",null,[]])", 200},
        {"an object, not an array", grant("Africa", "0"), 200},
        {"an ordinary machine in a VIP grant", "[" + grant("Africa", "1") + "]", 200},
        {"only machines the catalogue does not know", "[" + grant("no_such_machine", "0") + "]", 200},
        {"cut short", "[" + grant("Africa", "0").substr(0, 20), 200},
        {"a server error", "[" + grant("Africa", "0") + "]", 500},
        {"no answer", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.body, c.status);
        advance();
        EXPECT_EQ(marked(lobby), (std::vector<std::string>{"casino", "egytian"}));
        // Stops before the stored grant is dereferenced in case a bad reply has removed it.
        ASSERT_NE(AppSettings::getAdminFreeSpins(), nullptr);
        // The marks could survive while the stored grant was overwritten, and the next band would
        // then show the wrong machines, so the record is checked as well.
        EXPECT_EQ(AppSettings::getAdminFreeSpins()->getThemeTags(), (std::vector<std::string>{"casino", "egytian"}));
        // At most one: the first grant's popup may still be there, but a bad reply must not add
        // another.
        EXPECT_LE(popups(lobby), 1);
    }
    // Looked up after the loop, so it is enough that some case wrote each line: one for a reply
    // that cannot be read as a whole, one for a single element passed over.
    EXPECT_TRUE(logged("TaskManager::getAdminFreeSpinsResponse - Parse Error"));
    EXPECT_TRUE(logged("TaskManager::getAdminFreeSpinsResponse - element skipped"));
}

TEST_F(BannerMarksTest, ThePopupClosesFromItsButtonAndANewBandIsSafeAfterIt) {
    StageSelectLayer* lobby = openMarksBand();
    ASSERT_NE(lobby, nullptr);
    // Posts the notification by hand while no grant is stored, which SetUp has made sure of.
    qx::NotificationCenter::getInstance()->postNotification("ADMIN_FREE_SPINS_AVAILABLE");
    EXPECT_EQ(popups(lobby), 0) << "nothing stored, nothing shown";
    reply("[" + grant("casino", "0") + "]");
    advance();
    ASSERT_EQ(popups(lobby), 1);
    advanceSeconds(0.5);
    AdminFreeSpinsLayer* popup = nullptr;
    for (qx::Node* child : lobby->getChildren()) {
        if (auto* shown = dynamic_cast<AdminFreeSpinsLayer*>(child)) popup = shown;
    }
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getCloseButton(), nullptr);
    qx::MenuItem* close = popup->getCloseButton();
    // The button's position is given in its parent's coordinates, so the parent does the
    // conversion to the world point that is tapped.
    tap(close->getParent()->convertToWorldSpace(close->getPosition()));
    advanceSeconds(0.6);  // the popup shrinks away first
    EXPECT_EQ(popups(lobby), 0);
    // The band goes with its banners; the kept marks are let go safely by the next grant and by the lobby.
    lobby->cleanCurrentScroller();
    // This grant finds no banners at all. It must still let go of the casino mark from the first
    // grant, whose banner went with the band, so the kept list ends up empty.
    reply("[" + grant("egytian", "0") + "]");
    advance();
    EXPECT_TRUE(lobby->getAdminFreeSpinsMarks().empty());
    closeLobby();
}

TEST_F(BannerMarksTest, TheChristmasHomeShowsTheGiftCountOnce) {
    qx::Array* gifts = qx::Array::create();
    for (int i = 0; i < 2; ++i) {
        // The two gifts differ in their request id alone, "0" and "1".
        nlohmann::json gift = {{"facebook_receiver_id", "r"},
                               {"facebook_request_id", std::to_string(i)},
                               {"facebook_sender_id", "s"},
                               {"facebook_gift_id", "g"},
                               {"first_name", "Ann"},
                               {"last_name", "Lee"},
                               {"facebook_picture_url", ""},
                               {"collection_item", ""},
                               {"coins", 100}};
        gifts->addObject(FacebookGift::createWithParameters(gift.dump()));
    }
    // Stored before the lobby opens, so the gifts are already there when the notifications arrive.
    AppSettings::addToFacebookGifts(AppSettings::convertGiftArrayTojsonGiftArray(gifts));
    StageSelectLayer* lobby = openBand({"casino", "christmas_2014"});
    ASSERT_NE(lobby, nullptr);
    qx::MenuItemSprite* home = lobby->getStageBanner(slotOf(lobby, "christmas_2014"));
    qx::MenuItemSprite* casino = lobby->getStageBanner(slotOf(lobby, "casino"));
    ASSERT_TRUE(home && casino);
    // Banners have children of their own, so the checks compare growth from these counts rather
    // than absolute numbers.
    const size_t homeChildren = home->getChildrenCount();
    const size_t casinoChildren = casino->getChildrenCount();
    // Posted twice to show that the second round replaces the badges of the first instead of
    // adding to them.
    for (int i = 0; i < 2; ++i)
        qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_GIFTS_AVAILABLE_EVENT");
    // The home may have gained just as many children as the lobby keeps badges. A badge left over
    // from the first notification would make the count larger than the list.
    EXPECT_EQ(home->getChildrenCount(), homeChildren + lobby->getChristmasGiftBadges().size());
    EXPECT_FALSE(lobby->getChristmasGiftBadges().empty());
    // An ordinary machine in the same band must gain nothing.
    EXPECT_EQ(casino->getChildrenCount(), casinoChildren);
    AppSettings::addToFacebookGifts("");
}

TEST_F(BannerMarksTest, OneRotatingEventIndicatorPerNotificationTheLeprechaunFirst) {
    addPicture(Tools::imageNameForName("Others/LeprechaunSurprise/tiny-lep"), 40, 40);
    addPicture(Tools::imageNameForName("Others/hot_machine_theme_hot_lobby"), 50, 30);
    for (const char* tag : {"casino", "egytian"}) bannerOnDevice(tag);
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    qx::MenuItemSprite* casino = lobby->getStageBanner(slotOf(lobby, "casino"));
    qx::MenuItemSprite* egytian = lobby->getStageBanner(slotOf(lobby, "egytian"));
    ASSERT_TRUE(casino && egytian);
    const size_t casinoChildren = casino->getChildrenCount();
    const size_t egytianChildren = egytian->getChildrenCount();
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    // Both events are set before the first notification, so the order in which they appear is the
    // lobby's choice and not the order of their arrival.
    events->setLeprechaunThemeTag("casino");
    events->setHotMachineThemeTag("egytian");

    qx::NotificationCenter::getInstance()->postNotification("GOT_ROTATING_EVENTS_DATA_EVENT");
    // Asks for growth rather than an exact number, so the indicator may consist of several nodes.
    EXPECT_GT(casino->getChildrenCount(), casinoChildren) << "the leprechaun";
    EXPECT_EQ(egytian->getChildrenCount(), egytianChildren) << "the hot machine waits for the next notification";
    // Taken again as the new base, to show that later notifications do not draw the leprechaun a
    // second time.
    const size_t withLeprechaun = casino->getChildrenCount();

    qx::NotificationCenter::getInstance()->postNotification("GOT_ROTATING_EVENTS_DATA_EVENT");
    EXPECT_GT(egytian->getChildrenCount(), egytianChildren);
    EXPECT_EQ(casino->getChildrenCount(), withLeprechaun);
    const size_t withHot = egytian->getChildrenCount();

    // With both indicators in place a third notification has nothing left to add, so both counts
    // must stand still.
    qx::NotificationCenter::getInstance()->postNotification("GOT_ROTATING_EVENTS_DATA_EVENT");
    EXPECT_EQ(casino->getChildrenCount(), withLeprechaun);
    EXPECT_EQ(egytian->getChildrenCount(), withHot);
}

TEST_F(BannerMarksTest, RibbonsByKindAndTheNewBonusRibbonOnlyOnItsPage) {
    for (const char* tag : {"casino", "egytian"}) bannerOnDevice(tag);
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    qx::MenuItemSprite* casino = lobby->getStageBanner(slotOf(lobby, "casino"));
    ASSERT_NE(casino, nullptr);
    // The expected positions follow from the banner's real size. For one of 240 by 200, the
    // centred ribbons belong at (120, 100) and the cascading one, anchored by its own top-right
    // corner, at (240, 200).
    const qx::Size banner = casino->getContentSize();
    struct Case {
        const char* name;
        int kind;
        const char* ribbon;
        qx::Vec2 anchor;
        qx::Vec2 position;
    };
    // The kind is kept as an int so that the table can also hold 7, which stands for a kind the
    // lobby has no ribbon for.
    const Case cases[] = {
        {"new bonus",
         StageSelectLayer::STRIP_NEW_BONUS,
         "newbonus_ribbon",
         {0.5f, 0.5f},
         {banner.width / 2, banner.height / 2}},
        {"guaranteed wilds",
         StageSelectLayer::STRIP_GUARANTEED_WILDS,
         "guaranteed_wilds_ribbon",
         {0.5f, 0.5f},
         {banner.width / 2, banner.height / 2}},
        {"cascading, at the top-right corner",
         StageSelectLayer::STRIP_CASCADING,
         "cascading_ribbon",
         {1.f, 1.f},
         {banner.width, banner.height}},
        {"an unknown kind draws the new-bonus ribbon",
         7,
         "newbonus_ribbon",
         {0.5f, 0.5f},
         {banner.width / 2, banner.height / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied afresh in each round, because the ribbons of earlier cases stay on the banner and
        // would otherwise be taken for the new one.
        const std::vector<qx::Node*> before = casino->getChildren();
        lobby->addStripToStage(static_cast<StageSelectLayer::StripType>(c.kind), "casino");
        // Exactly one more child, which is what lets added() point to the ribbon without doubt.
        ASSERT_EQ(casino->getChildrenCount(), before.size() + 1);
        qx::Node* ribbon = added(casino, before);
        ASSERT_NE(ribbon, nullptr);
        EXPECT_EQ(picture(ribbon), Tools::imageNameForName(std::string("Others/SelectThemeScreen/") + c.ribbon));
        EXPECT_EQ(ribbon->getAnchorPoint(), c.anchor);
        EXPECT_EQ(ribbon->getPosition(), c.position);
    }
    const std::vector<qx::Node*> before = casino->getChildren();
    // Neither this machine nor the unknown one below has a banner here. The count after the page
    // check covers these two calls as well, since a ribbon put on casino by mistake would raise
    // it.
    lobby->addStripToStage(StageSelectLayer::STRIP_NEW_BONUS, "retro");  // no banner in the band
    lobby->addStripToStage(StageSelectLayer::STRIP_NEW_BONUS, "no_such_machine");
    const int page = AppSettings::getPageIndex("casino");
    // One past the machine's own page, so the request must be ignored; the same call with the
    // right page then draws the ribbon.
    lobby->addNewBonusStrip("casino", page + 1);
    EXPECT_EQ(casino->getChildrenCount(), before.size()) << "outside the page: nothing";
    lobby->addNewBonusStrip("casino", page);
    ASSERT_EQ(casino->getChildrenCount(), before.size() + 1);
    qx::Node* ribbon = added(casino, before);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(picture(ribbon), Tools::imageNameForName("Others/SelectThemeScreen/newbonus_ribbon"));
    // The ribbon drawn for a page is put at z-order 1, above siblings that keep the default of 0.
    EXPECT_EQ(ribbon->getZOrder(), 1);
}
