// Server-granted free spins: the record kept from a grant (machine tags only, refused when nothing can be
// played), and the machine picker over the lobby: at most three machines in its layout, one pick, a download
// that opens only the picked machine, and that machine starting the granted spins at the granted bet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/CollectionLobby.h"
#include "data/AdminFreeSpins.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "lobby/BannerBandFixture.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/AdminFreeSpinsLayer.h"
#include "store/promotions/OfferPopupFixture.h"

namespace {

// Builds a grant with the five members AdminFreeSpins::create is fed in these tests. The machine
// tags travel as one comma-separated text, so one call can describe one machine, several, or a mix
// with the lounge entry. The defaults, 10 spins at a bet of 5000, serve the tests that only care
// about tags.
qx::Dictionary* grant(const std::string& tags, bool vip, int freeSpins = 10, double bet = 5000.0) {
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::String::create("Spin on us"), "message");
    dictionary->setObject(qx::String::create(tags), "themetags");
    dictionary->setObject(qx::Number::createWithInt(freeSpins), "free_spins");
    dictionary->setObject(qx::Number::create(bet), "bet");
    dictionary->setObject(qx::Bool::create(vip), "is_vip");
    return dictionary;
}

// The popup fixture is a template laid over the lobby band fixture, so a test has both machine
// banners in a lobby and the helpers that tap popups and move time.
class AdminFreeSpinsPickerTest : public offertest::OfferPopupTest<lobbytest::BannerBandFixture> {
protected:
    void SetUp() override {
        OfferPopupTest::SetUp();
        for (const char* name :
             {"Others/AdminFreeSpins/freespins_bg", "Others/AdminFreeSpins/freespins_vip_single_choice_bg",
              "Others/AdminFreeSpins/freespins_vip_multi_choice_bg",
              "Others/AdminFreeSpins/freespins_vip_first_time_bg"}) {
            addPicture(Tools::imageNameForName(name), 900, 600);
        }
        for (const char* name :
             {"Others/AdminFreeSpins/freespins_play_static", "Others/AdminFreeSpins/freespins_play_pressed",
              "Others/AdminFreeSpins/freespins_vip_play_static", "Others/AdminFreeSpins/freespins_vip_play_pressed",
              "Others/AdminFreeSpins/freespins_play_now_static", "Others/AdminFreeSpins/freespins_play_now_pressed",
              "Others/AdminFreeSpins/freespins_play_lounge_static",
              "Others/AdminFreeSpins/freesins_play_lounge_pressed", "Others/AdminFreeSpins/freespins_vip_x_pressed",
              "Others/FreeSpins/freespins_x_static", "Others/FreeSpins/freespins_x_pressed",
              "Others/FreeSpins/freespins_vip_x_static", "Others/FreeSpins/freespins_vip_x_pressed",
              "Others/FreeSpins/freespins_machine_frame", "Others/FreeSpins/freespins_vip_indicator"}) {
            addPicture(Tools::imageNameForName(name), 60, 40);
        }
        // The saved grant lives in AppSettings, outside the fixture. It is cleared before and
        // after each test, or a grant left by one test would be read by the next.
        AppSettings::removeAdminFreeSpins();
    }
    void TearDown() override {
        AppSettings::removeAdminFreeSpins();
        OfferPopupTest::TearDown();
    }

    // The picker for the grant over a lobby showing the granted machines, its pop-in done.
    AdminFreeSpinsLayer* showPicker(qx::Dictionary* members, const std::vector<std::string>& band) {
        for (const std::string& tag : band) bannerOnDevice(tag);
        lobby = openBand(band);
        // Null when the grant is refused, as the first test shows, so a bad grant and a lobby that
        // did not open both end in the null return below.
        AdminFreeSpins* record = AdminFreeSpins::create(members);
        if (!lobby || !record) return nullptr;
        // The record has to be saved before the notice goes out: the notice carries no object, so
        // a listener can find the grant only in the settings.
        AppSettings::setAdminFreeSpins(record);
        qx::NotificationCenter::getInstance()->postNotification("ADMIN_FREE_SPINS_AVAILABLE");
        advance();  // the picker comes the frame after its pictures are decoded
        AdminFreeSpinsLayer* picker = nullptr;
        // Nothing hands the picker back, so it is looked up by type among the lobby's direct
        // children. If none came, the result stays null and the caller's assertion stops the test.
        for (qx::Node* child : lobby->getChildren()) {
            if (auto* shown = dynamic_cast<AdminFreeSpinsLayer*>(child)) picker = shown;
        }
        advanceSeconds(0.6);
        return picker;
    }

    // Plays one progress notice of the download machinery. Its payload is a dictionary with the
    // tag and a whole percent, unlike the finish notice.
    static void postProgress(const std::string& tag, int percent) {
        qx::Dictionary* progress = qx::Dictionary::create();
        progress->setObject(qx::String::create(tag), "themeTag");
        progress->setObject(qx::Integer::create(percent), "percent");
        qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_PROGRESS_CHANGED", progress);
    }
    // The finish notice carries the bare tag as its object, not a dictionary.
    static void postFinished(const std::string& tag) {
        qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_FINISHED_EVENT",
                                                                qx::String::create(tag));
    }

    // Null until a test opens a band, either through showPicker or by itself.
    StageSelectLayer* lobby = nullptr;
};

}  // namespace

TEST_F(AdminFreeSpinsPickerTest, TheRecordKeepsMachineTagsAndRefusesAGrantThatCannotBePlayed) {
    struct Case {
        const char* what;
        qx::Dictionary* members;
        std::vector<std::string> kept;  // empty: refused
    };
    // Taking the member out differs from setting it to false: the same casino grant with is_vip
    // false is accepted in the other tests, so the refusal here comes from the absence alone.
    qx::Dictionary* noVipMark = grant("casino", false);
    noVipMark->removeObjectForKey("is_vip");
    // The lounge entry is dropped and the rest kept: latino,vip_lounge,chess becomes latino, chess
    // in the same order. An unlisted machine is harsher: casino,nowhere_machine loses the whole
    // grant, casino included. The VIP mark must also suit the machines, so casino is refused in a
    // VIP grant.
    const std::vector<Case> cases = {
        {"a lounge entry among machines", grant("latino,vip_lounge,chess", false), {"latino", "chess"}},
        {"only the lounge entry: no machine left", grant("vip_lounge", false), {}},
        {"a machine the lobby does not list", grant("casino,nowhere_machine", false), {}},
        {"a lobby machine in a VIP grant", grant("casino", true), {}},
        {"lounge machines in a VIP grant",
         grant("tiger_blizzard_2,peking_opera", true),
         {"tiger_blizzard_2", "peking_opera"}},
        {"a member missing", noVipMark, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdminFreeSpins* record = AdminFreeSpins::create(c.members);
        if (c.kept.empty()) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getThemeTags(), c.kept);
    }
    // A dropped lounge entry leaves a trace in the log, so a shortened grant can be explained.
    EXPECT_TRUE(logged("AdminFreeSpins: Invalid themeTag - vip_lounge"));

    // Saved and read back, the grant is the same; a refused grant leaves the saved one.
    AppSettings::setAdminFreeSpins(AdminFreeSpins::create(grant("latino,vip_lounge,chess", false, 10, 5000.5)));
    // A lounge-only grant makes no record, so this hands null to the setter, which must leave the
    // earlier grant in place.
    AppSettings::setAdminFreeSpins(AdminFreeSpins::create(grant("vip_lounge", false)));
    AdminFreeSpins* saved = AppSettings::getAdminFreeSpins();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getMessage(), "Spin on us");
    EXPECT_EQ(saved->getThemeTags(), (std::vector<std::string>{"latino", "chess"}));
    EXPECT_EQ(saved->getFreeSpins(), 10);
    // The half in 5000.5 has to survive saving; a bet stored as a whole number would come back as
    // 5000 or 5001.
    EXPECT_FLOAT_EQ(saved->getBet(), 5000.5f);
    EXPECT_FALSE(saved->isVip());
    // The text is joined from the kept tags, so the dropped lounge entry does not return through
    // the saved form.
    EXPECT_EQ(saved->convertToDictonary()->valueForKey("themetags")->getString(), "latino,chess");
}

TEST_F(AdminFreeSpinsPickerTest, ThePickerOffersAtMostThreeMachinesInItsLayout) {
    // With the lounge's package present, the VIP cases offer machines. Without it a VIP grant
    // offers only the lounge download, as a later test shows.
    packageOnDevice("vip_lounge");
    struct Case {
        const char* what;
        std::string tags;
        bool vip;
        std::vector<std::string> offered;
        float scale;
    };
    // Offered tags follow the grant's order: of casino,dragon,medusa,latino the first three stay
    // and latino is left out. The scale depends on the layout and on the tile: a lone casino is
    // drawn at 0.95, a lone medusa at 0.7, and three in a row at 0.8, or 0.65 in a VIP grant.
    const std::vector<Case> cases = {
        {"one machine", "casino", false, {"casino"}, 0.95f},
        {"one machine on a tall tile", "medusa", false, {"medusa"}, 0.7f},
        {"four machines: room for three", "casino,dragon,medusa,latino", false, {"casino", "dragon", "medusa"}, 0.8f},
        {"a VIP grant of two: its first only", "tiger_blizzard_2,peking_opera", true, {"tiger_blizzard_2"}, 0.8f},
        {"a VIP grant of three in a row",
         "tiger_blizzard_2,peking_opera,vegas_victory",
         true,
         {"tiger_blizzard_2", "peking_opera", "vegas_victory"},
         0.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made straight from the record, with no lobby and no notice. No parent holds the picker,
        // so the reference keeps it for this round of the loop.
        qx::RefPtr<AdminFreeSpinsLayer> picker(
            AdminFreeSpinsLayer::createWithThemeTag("", AdminFreeSpins::create(grant(c.tags, c.vip))));
        ASSERT_NE(picker.get(), nullptr);
        EXPECT_EQ(picker->getOfferedTags(), c.offered);
        // Asserted rather than expected, because the lines below index the buttons without
        // checking.
        ASSERT_EQ(picker->getMachineButtons().size(), c.offered.size());
        ASSERT_EQ(picker->getPlayButtons().size(), c.offered.size());
        const auto& buttons = picker->getMachineButtons();
        EXPECT_FLOAT_EQ(buttons[0]->getScale(), c.scale);
        if (buttons.size() == 3) {
            // A row centred on the popup: the middle machine in the middle, the others evenly either side.
            EXPECT_FLOAT_EQ(buttons[1]->getPosition().x, 0.f);
            EXPECT_FLOAT_EQ(buttons[0]->getPosition().x, -buttons[2]->getPosition().x);
            EXPECT_LT(buttons[0]->getPosition().x, 0.f);
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            // One index ties a machine's parts together: offered tag, machine button, play button
            // and progress frame. The third machine's button therefore has the tag
            // kMachineButtonTag + 2.
            EXPECT_EQ(buttons[i]->getTag(), AdminFreeSpinsLayer::kMachineButtonTag + static_cast<int>(i));
            EXPECT_NE(picker->getProgressFrame(static_cast<int>(i)), nullptr);
            EXPECT_FALSE(picker->getProgressFrame(static_cast<int>(i))->isVisible()) << "nothing downloads";
        }
        // The index one past the last machine gives null, so with a single machine frame 1 does
        // not exist.
        EXPECT_EQ(picker->getProgressFrame(static_cast<int>(buttons.size())), nullptr);
    }
}

TEST_F(AdminFreeSpinsPickerTest, APickDownloadsAndOnlyThePickedMachineOpensWithTheGrantedSpins) {
    // Offline, the pick starts no download of its own: the download machinery's notices are played here.
    online = false;
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    // Dragon has index 0 and casino index 1. The test picks the second, so code that simply took
    // the first machine would fail.
    AdminFreeSpinsLayer* picker = showPicker(grant("dragon,casino", false, 10, 10000.0), {"dragon", "casino"});
    ASSERT_NE(picker, nullptr);
    // The picker may leave the lobby during the test. This reference keeps it alive, and with it
    // the button list taken by reference on the next line.
    qx::RefPtr<AdminFreeSpinsLayer> kept(picker);
    const auto& buttons = picker->getMachineButtons();
    ASSERT_EQ(buttons.size(), 2u);

    // The play button shares its index with the machine button, so this picks casino.
    tapNode(picker->getPlayButtons()[1]);
    EXPECT_TRUE(picker->isPicked());
    tapNode(buttons[0]);  // a second pick does nothing
    // Time for the fade to reach its end value before the opacities are read.
    advanceSeconds(0.35);
    EXPECT_EQ(static_cast<qx::MenuItemSprite*>(buttons[0])->getOpacity(), 130) << "the other machine fades";
    EXPECT_EQ(static_cast<qx::MenuItemSprite*>(buttons[1])->getOpacity(), 255);
    EXPECT_TRUE(logged("Please reconnect to the internet and try again"));
    EXPECT_EQ(picker->getParent(), lobby) << "the popup stays with its download display";

    struct Step {
        const char* what;
        std::string tag;
        int percent;
        bool shown;
    };
    // The steps run in order on one picker. The frame must still be hidden after 0 percent and
    // after another machine's 60, and appears at casino's 1 percent.
    for (const Step& s : std::vector<Step>{{"nothing yet", "casino", 0, false},
                                           {"a machine not offered", "medusa", 60, false},
                                           {"its first percent", "casino", 1, true}}) {
        SCOPED_TRACE(s.what);
        postProgress(s.tag, s.percent);
        EXPECT_EQ(picker->getProgressFrame(1)->isVisible(), s.shown);
        EXPECT_FALSE(picker->getProgressFrame(0)->isVisible());
    }

    // Another machine's download ending opens nothing; the picked one's opens that machine.
    packageOnDevice("dragon");
    // Dragon is offered and now on the device, yet it was not picked. The half second gives a
    // wrongly scheduled opening time to show up in the log.
    postFinished("dragon");
    advanceSeconds(0.5);
    EXPECT_EQ(logCount("[eventTag: STAGE_ENTER]"), 0u);
    packageOnDevice("casino");
    postFinished("casino");
    // Checked with no time passed since the notice, so the entry is logged while the finish notice
    // is being handled.
    EXPECT_EQ(logCount("[eventTag: STAGE_ENTER]"), 1u);
    EXPECT_TRUE(logged("Admin_Free_Spin"));
    advanceSeconds(0.5);
    BaseStage* stage = BaseStage::Instance();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getThemeTag(), "casino");
    EXPECT_EQ(stage->getFreeSpinsLeft(), 10);
    EXPECT_FLOAT_EQ(stage->getBet(), 10000.f);
    EXPECT_EQ(AppSettings::getAdminFreeSpins(), nullptr) << "used up, for the other machine too";
    // With the earlier half second this is 1.9 seconds after the download ended, and the spins
    // must still wait. At 2.6 seconds they must have started, exactly once.
    advanceSeconds(1.4);
    EXPECT_EQ(stage->getFreeSpinsStarted(), 0);
    advanceSeconds(0.7);
    EXPECT_EQ(stage->getFreeSpinsStarted(), 1);
}

TEST_F(AdminFreeSpinsPickerTest, CloseWorksOnceAndTheFirstTimeLoungeOfferDownloadsTheLounge) {
    AdminFreeSpinsLayer* picker = showPicker(grant("casino", false), {"casino"});
    ASSERT_NE(picker, nullptr);
    qx::RefPtr<AdminFreeSpinsLayer> kept(picker);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    // Without a margin the lobby's centre and the window's could coincide, and the centring checks
    // below would prove nothing.
    ASSERT_GT(Tools::getLeftMargin(), 0.f) << "a screen wider than the lobby's design";
    const qx::Vec2 middle = picker->getContainer()->convertToWorldSpace(qx::Vec2::ZERO);
    EXPECT_FLOAT_EQ(middle.x, win.width * 0.5f) << "centred on the window over the lobby";
    EXPECT_FLOAT_EQ(middle.y, win.height * 0.5f);
    // Counted with the picker already open, so one proper close ends at one less.
    const int open = g_nNumOfOpenPopups;
    tapNode(picker->getCloseButton());
    // A second close while the first is still running. If it gave the count back again, the total
    // would end at open - 2.
    picker->close();
    EXPECT_TRUE(picker->isClosing());
    advanceSeconds(0.6);
    EXPECT_EQ(picker->getParent(), nullptr);
    EXPECT_EQ(g_nNumOfOpenPopups, open - 1);

    // A VIP grant before the lounge is on the device offers only the lounge's download.
    qx::RefPtr<AdminFreeSpinsLayer> lounge(AdminFreeSpinsLayer::createWithThemeTag(
        "", AdminFreeSpins::create(grant("tiger_blizzard_2,peking_opera", true))));
    ASSERT_NE(lounge.get(), nullptr);
    EXPECT_TRUE(lounge->getMachineButtons().empty());
    ASSERT_NE(lounge->getPlayLoungeButton(), nullptr);
    // Added by hand because this picker was made without the notice. It needs a parent to be
    // tapped and, later, to be seen leaving.
    lobby->addChild(lounge.get(), 17);
    advance();
    tapNode(lounge->getPlayLoungeButton());
    // A machine pick keeps the popup up to show its progress; the lounge download closes it at
    // once.
    EXPECT_TRUE(lounge->isClosing());
    ThemeDownloadManager* downloads = ContentManager::sharedContentManager()->getThemeDownloadManager();
    EXPECT_GT(downloads->getPercentForPackage("vip_lounge"), 0) << "the lounge's download has begun";
    advanceSeconds(0.6);
    EXPECT_EQ(lounge->getParent(), nullptr);
}

// The grant comes while the player is in the collections, in the middle of a tap on the collections' info
// button: the picker comes over it, so the lifted finger opens nothing under the picker, and the picker's
// close takes its own tap.
TEST_F(AdminFreeSpinsPickerTest, APickerThatComesDuringATapOverTheCollectionsEndsThatTapAndCloses) {
    // The lobby is opened here rather than through showPicker, because the collections must be
    // open and the finger down before the grant arrives.
    bannerOnDevice("casino");
    lobby = openBand({"casino"});
    ASSERT_NE(lobby, nullptr);
    lobby->onCollectionZonePressed(nullptr);
    advance();
    CollectionLobby* collections = nullptr;
    for (qx::Node* child : lobby->getChildren()) {
        if (auto* shown = dynamic_cast<CollectionLobby*>(child)) collections = shown;
    }
    ASSERT_NE(collections, nullptr);
    // Lets the collections settle before the info button's centre is used as the touch point.
    advanceSeconds(0.6);
    qx::Node* info = collections->getInfoItem();
    ASSERT_NE(info, nullptr);
    // An info window would be one more child of the collections, so an unchanged count means none
    // opened.
    const size_t windows = collections->getChildrenCount();
    // Only the start of a tap; the finger stays down while the picker arrives.
    touchBegan(centreOf(info));

    AdminFreeSpins* record = AdminFreeSpins::create(grant("casino", false));
    ASSERT_NE(record, nullptr);
    AppSettings::setAdminFreeSpins(record);
    qx::NotificationCenter::getInstance()->postNotification("ADMIN_FREE_SPINS_AVAILABLE");
    advance();
    AdminFreeSpinsLayer* picker = nullptr;
    for (qx::Node* child : lobby->getChildren()) {
        if (auto* shown = dynamic_cast<AdminFreeSpinsLayer*>(child)) picker = shown;
    }
    ASSERT_NE(picker, nullptr);
    qx::RefPtr<AdminFreeSpinsLayer> kept(picker);
    advance();
    // Lifted at the very point where it went down, which would complete the tap on the info button
    // if the picker had not ended it.
    touchEnded(centreOf(info));
    advanceSeconds(0.6);
    EXPECT_EQ(collections->getChildrenCount(), windows) << "no window opened under the picker";

    // A fresh tap from start to finish, showing that the interrupted touch does not keep the
    // picker from getting its own.
    tapNode(picker->getCloseButton());
    EXPECT_TRUE(picker->isClosing()) << "the picker's close took the tap";
    advanceSeconds(0.6);
    EXPECT_EQ(picker->getParent(), nullptr);
}
