// The lobby's tabs: what each tab lists after cleaning, the presses (the shown tab, the first-machine
// guidance), the remembered tab and offsets across lobby visits, back-home, and the server's new popular
// list.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AdminFreeSpins.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/Rewards.h"
#include "data/ServerMachineData.h"
#include "data/String.h"
#include "lobby/BannerBandFixture.h"
#include "lobby/LobbyFixture.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/ScrollerPictures.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/RotatingEventsService.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using Tags = std::vector<std::string>;

namespace {

// January 2024 at noon, since tm_year counts from 1900 and tm_mon from 0. Day 28 gives 28 January
// 2024. Two dates made here differ only in their day, so a higher day is a newer date.
std::string dateOn(int day) {
    std::tm time{};
    time.tm_mday = day;
    time.tm_mon = 0;
    time.tm_year = 124;
    time.tm_hour = 12;
    return Rewards::tmToString(time);
}

// Favourites, newest first in the order given.
void setFavourites(const Tags& tags) {
    // The order travels in the dates alone, because a JSON object keeps its keys sorted by name.
    // The first tag gets day 28, the second 27 and so on, so the days stay valid for up to 28
    // tags. A tag given twice keeps the date of its last place, the older one.
    nlohmann::json favourites = nlohmann::json::object();
    int day = 28;
    for (const std::string& tag : tags) favourites[tag] = dateOn(day--);
    qx::KeyValueStore::getInstance()->setStringForKey("StagesFavoritesHistory", favourites.dump());
}

class TabsTest : public lobbytest::LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // The pictures go in after the base set-up and come out after the base tear-down, so they
        // are still there while the base puts its own things away.
        lobbytest::addScrollerPictures();
    }
    void TearDown() override {
        LobbyFixture::TearDown();
        lobbytest::removeScrollerPictures();
    }

    // Half a second runs before the lobby is handed over, well past the 0.1 s in which the tabs
    // refuse presses after a build, so a test may press a tab at once. The lobby may be null,
    // hence the ASSERT that follows each call.
    StageSelectLayer* open() {
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        advanceSeconds(0.5);
        return lobby;
    }

    // Counts over the whole audio record, which also holds the sounds of earlier steps. The tests
    // therefore compare a count taken before a step with one taken after it, never with a fixed
    // number.
    size_t tabSounds() const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) count += event.path == "Sound/tabSwitch.mp3";
        return count;
    }
};

TEST_F(TabsTest, CleaningDropsUnknownTagsAndKeepsOrderRepeatsAndLoungeMachines) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    // Seven tags go in and four come out: both "no_such_machine" entries and "coming_soon" are
    // dropped. The second "medusa" stays, so cleaning must not turn the list into a set.
    EXPECT_EQ(lobby->cleanStagesFromUndefinedStages(
                  {"medusa", "no_such_machine", "golden_bat", "no_such_machine", "medusa", "kitties", "coming_soon"}),
              (Tags{"medusa", "golden_bat", "medusa", "kitties"}));
    EXPECT_TRUE(lobby->cleanStagesFromUndefinedStages({}).empty());
}

TEST_F(TabsTest, FavouritesTabShowsTheCleanedListAndSavesItForTheReport) {
    // By their dates golden_bat is newest (28), then retired_machine (27), then medusa (26).
    // Dropping the middle one must leave the other two in that order.
    setFavourites({"golden_bat", "retired_machine", "medusa"});
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    // The popular list is already saved when the lobby has opened on that tab, before a press.
    // Both sides are compared as JSON values, so spacing in the saved text does not matter here.
    EXPECT_EQ(nlohmann::json::parse(qx::KeyValueStore::getInstance()->getStringForKey("StagesOnPopularTab", "")),
              nlohmann::json(lobby->getCurrentStageTags()));

    lobby->onFavoritesPressed();
    advance();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_FAVORITES);
    // The app's remembered place follows the tab shown. It lives outside the lobby, which is how a
    // later lobby can find it.
    EXPECT_EQ(app()->lobbyPlace().tab, StageSelectLayer::SCROLLER_FAVORITES);
    EXPECT_EQ(lobby->getCurrentStageTags(), (Tags{"golden_bat", "medusa"}));
    // Here the saved text is compared letter for letter: a compact array without spaces, in the
    // order shown on the tab and without the dropped machine.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey("StagesOnFavoriteTab", ""),
              "[\"golden_bat\",\"medusa\"]");

    // Pressing the tab shown builds nothing.
    PanZoomScrollLayer* band = lobby->getScroller();
    lobby->onFavoritesPressed();
    advance();
    EXPECT_EQ(lobby->getScroller(), band);
}

TEST_F(TabsTest, AnEmptyFavouritesTabShowsItsEmptyPicture) {
    // No favourites are stored for this test, so the favourites list is empty from the start.
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getFrameSprite(), nullptr);
    EXPECT_EQ(lobby->getFrameSprite()->getChildrenCount(), 0u);  // popular has entries
    lobby->onFavoritesPressed();
    advance();
    EXPECT_EQ(lobby->getItemCount(), 0);
    qx::Sprite* frame = lobby->getFrameSprite();
    // The empty picture is the frame's only child. Its place is in the frame's coordinates, half
    // the window's width across and half the frame's height up.
    ASSERT_EQ(frame->getChildrenCount(), 1u);
    EXPECT_EQ(frame->getChildren()[0]->getPosition(),
              qx::Vec2(qx::Director::getInstance()->getWinSize().width * 0.5f, frame->getContentSize().height * 0.5f));
}

TEST_F(TabsTest, ScrollOffsetsAreRememberedAcrossLobbyVisits) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    lobby->onAllPressed();
    advance();
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_ALL);
    EXPECT_EQ(lobby->getScroller()->getContentOffset().x, -1.f);  // first visit: the start
    advanceSeconds(0.5);

    // A drag on the band: every moving step stores the offset.
    touchBegan({700.f, 300.f});
    // Five steps of 40 points bring the finger from 700 to 660, 620, 580, 540 and 500. The touch
    // then ends where the last step left it, so the release adds no movement of its own.
    for (int step = 1; step <= 5; ++step) touchMoved({700.f - 40.f * step, 300.f});
    touchEnded({500.f, 300.f});
    const float dragged = lobby->getScroller()->getContentOffset().x;
    // The finger went 200 points to the left from an offset of -1. The bound of -100 only asks
    // that the band clearly followed; the exact offset is read from the band and used from here
    // on.
    ASSERT_LT(dragged, -100.f);
    EXPECT_FLOAT_EQ(app()->lobbyPlace().all, dragged);
    // After a release the band may go on gliding. Stopping that keeps the offset at the value just
    // read, which the end of the test expects to find again.
    lobby->getScroller()->unschedule(schedule_selector(PanZoomScrollLayer::decelerateScrolling));

    // Leaving the tab stores it too; the next lobby reopens the tab shown last, and the all-machines band
    // at its offset.
    lobby->onPopularPressed();
    closeLobby();
    lobby = open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    lobby->onAllPressed();
    advance();
    // The first visit to this tab started at -1, so finding the dragged offset in a new lobby
    // shows that it came from the remembered place and not from a default.
    EXPECT_FLOAT_EQ(lobby->getScroller()->getContentOffset().x, dragged);
}

TEST_F(TabsTest, ABandReopensAtItsTabsRememberedOffset) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    // The offset is written straight into the remembered place of the popular tab, the tab now
    // shown. Building a band by hand then has to read it from there.
    app()->lobbyPlace().popular = -300.f;
    lobby->initScrollerMain({"medusa", "golden_bat", "christmas_nights", "spooky_treats", "frozen_christmas"});
    EXPECT_FLOAT_EQ(lobby->getScroller()->getContentOffset().x, -300.f);
    // Set again so that the second build starts from the same remembered value, whatever the first
    // build left there. Five machines keep -300; the band of two ends at 0.
    app()->lobbyPlace().popular = -300.f;
    lobby->initScrollerMain({"medusa", "golden_bat"});
    EXPECT_FLOAT_EQ(lobby->getScroller()->getContentOffset().x, 0.f);
}

TEST_F(TabsTest, BackHomeOpensAllMachinesAtTheStartWithoutTheTabSound) {
    setFavourites({"golden_bat", "medusa", "christmas_nights"});
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    // A plain press of the all-machines tab would reopen its band at this remembered offset.
    // Back-home has to ignore it and end at -1, the start.
    app()->lobbyPlace().all = -500.f;
    lobby->onFavoritesPressed();
    advanceSeconds(0.2);
    // Taken after the favourites press, whose own sound is thus already counted. The back-home
    // build must leave the number as it is.
    const size_t sounds = tabSounds();
    lobby->onBackHomeClicked();
    // The click only marks the return as pending. The band is built in a later frame, and by then
    // the mark must be gone, or it would still stand for the next tab press.
    EXPECT_TRUE(lobby->isBackHomePending());
    advance();
    advance();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_ALL);
    EXPECT_FALSE(lobby->isBackHomePending());
    EXPECT_EQ(lobby->getScroller()->getContentOffset().x, -1.f);
    EXPECT_EQ(tabSounds(), sounds);
    // Another tab press sounds again.
    advanceSeconds(0.2);
    // The silence belongs to that one build: this ordinary press adds exactly one sound. The 0.2 s
    // before it get past the time in which a fresh build refuses presses.
    lobby->onPopularPressed();
    advance();
    EXPECT_EQ(tabSounds(), sounds + 1);
}

TEST_F(TabsTest, TheTabStripTakesTapsOnItsAreasAndSwallowsTheRest) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    // The three centres are read once, while the popular tab is shown, and used for the taps on
    // the later tabs too.
    const qx::Vec2 popular = centreOf(lobby->getTabItem(StageSelectLayer::SCROLLER_POPULAR));
    const qx::Vec2 favourites = centreOf(lobby->getTabItem(StageSelectLayer::SCROLLER_FAVORITES));
    const qx::Vec2 recent = centreOf(lobby->getTabItem(StageSelectLayer::SCROLLER_RECENT));

    tap((popular + favourites) * 0.5f);  // between two areas: the blocker takes it
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    tap(favourites);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_FAVORITES);
    // Right after a build the tabs refuse presses for 0.1 s.
    tap(recent);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_FAVORITES);
    // The same tap at the same place counts once 0.2 s have gone by. So it was the time since the
    // build that refused the one before, not the place of the tap.
    advanceSeconds(0.2);
    tap(recent);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_RECENT);
}

TEST_F(TabsTest, FirstMachineGuidanceLeavesOnlyThePopularTab) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    // Recent is shown first, so the refused presses and the later accepted press of popular each
    // have a visible outcome to check.
    lobby->onRecentPressed();
    advance();
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_RECENT);

    // The flag belongs to the app and not to the lobby, so it has to be put back at the end. Only
    // EXPECTs follow from here, so that last line is reached even when a check fails.
    app()->launch().fireFirstExperienceInMachine = true;
    lobby->onFavoritesPressed();
    lobby->onAllPressed();
    // An accepted press shows its band in the next frame. One frame after both presses is
    // therefore enough to see that neither was taken.
    advance();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_RECENT);
    lobby->onPopularPressed();
    advance();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    // Having gone to popular does not lift the rule: while the flag stands, recent is refused from
    // there as well.
    lobby->onRecentPressed();
    advance();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    app()->launch().fireFirstExperienceInMachine = false;
}

TEST_F(TabsTest, ANewPopularListRebuildsOnlyThePopularTabAndSilently) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    const size_t sounds = tabSounds();
    // The count of builds tells a rebuild: a freed band's address may well come back for the new one.
    const int builds = lobby->getScrollerBuilds();
    // The post itself is not checked; the rebuild is looked for one frame later. It must be
    // exactly one build, and no tab sound, since nobody pressed anything.
    qx::NotificationCenter::getInstance()->postNotification("POPULAR_STAGES_FROM_SERVER_CHANGED");
    advance();
    EXPECT_EQ(lobby->getScrollerBuilds(), builds + 1);
    EXPECT_NE(lobby->getScroller(), nullptr);
    EXPECT_EQ(tabSounds(), sounds);

    lobby->onFavoritesPressed();
    advance();
    // Counted again after the favourites press, which made a build of its own. On this tab the
    // same post must add none and must not bring the popular tab back.
    const int favourites = lobby->getScrollerBuilds();
    qx::NotificationCenter::getInstance()->postNotification("POPULAR_STAGES_FROM_SERVER_CHANGED");
    advance();
    EXPECT_EQ(lobby->getScrollerBuilds(), favourites);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_FAVORITES);
}

}  // namespace

namespace {

// A press of the tab's strip area.
void press(StageSelectLayer* lobby, StageSelectLayer::scrollerMainType tab) {
    // The handlers are called straight, without a touch, so what the strip does with taps plays no
    // part. A value other than the first three, SCROLLER_NONE included, ends in the all-machines
    // press.
    switch (tab) {
        case StageSelectLayer::SCROLLER_POPULAR:
            return lobby->onPopularPressed();
        case StageSelectLayer::SCROLLER_FAVORITES:
            return lobby->onFavoritesPressed();
        case StageSelectLayer::SCROLLER_RECENT:
            return lobby->onRecentPressed();
        default:
            return lobby->onAllPressed();
    }
}

// The pictures the band shows (its frame, tab strip, back button, banners and their marks), full paths.
std::set<std::string> picturesOfBand(StageSelectLayer* lobby) {
    // A set, so a picture used by several banners counts once, as it does in the declared list
    // this is compared with.
    std::set<std::string> shown;
    // The walk calls itself for the children, so it needs a named std::function; a lambda held in
    // auto could not name itself.
    std::function<void(qx::Node*)> walk = [&](qx::Node* node) {
        qx::Sprite* sprite = dynamic_cast<qx::Sprite*>(node);
        // A progress timer's picture is that of the sprite it holds, so that sprite takes the
        // place of the node's own cast. Textures without a name are left out, as there is no path
        // to compare.
        if (auto* timer = dynamic_cast<qx::ProgressTimer*>(node)) sprite = timer->getSprite();
        if (sprite && sprite->getTexture() && !sprite->getTexture()->getName().empty())
            shown.insert(sprite->getTexture()->getName());
        for (qx::Node* child : node->getChildren()) walk(child);
    };
    for (qx::Node* part : {static_cast<qx::Node*>(lobby->getFrameSprite()), lobby->getScrollerOverlay(),
                           lobby->getChildByTag(StageSelectLayer::kBackButtonPictureTag)}) {
        // A part may be null, for example when no back button picture carries the tag, and then it
        // adds nothing.
        if (part) walk(part);
    }
    return shown;
}

// The band's banners in slot order: machine index, picture and place.
using Layout = std::vector<std::tuple<int, int, std::string, float, float>>;
Layout layoutOf(StageSelectLayer* lobby) {
    Layout layout;
    for (int slot = 0; slot < StageSelectLayer::kBannerSlotCount; ++slot) {
        qx::MenuItemSprite* banner = lobby->getStageBanner(slot);
        // An empty slot is skipped, but the slot number is stored with each banner. Two bands with
        // the same banners in different slots therefore differ.
        if (!banner) continue;
        auto* picture = dynamic_cast<qx::Sprite*>(banner->getNormalImage());
        layout.emplace_back(slot, banner->getTag(),
                            picture && picture->getTexture() ? picture->getTexture()->getName() : std::string(),
                            banner->getPositionX(), banner->getPositionY());
    }
    return layout;
}

// Tabs of machines whose banners are on the device, with their marks.
class TabOpeningTest : public lobbytest::BannerBandFixture {
protected:
    void SetUp() override {
        BannerBandFixture::SetUp();
        lobbytest::addScrollerPictures();
    }
    void TearDown() override {
        // The grant, the unlocked machines and the events are held by the app's settings and a
        // shared service, not by the fixture. They are cleared here so the next test starts
        // without these marks.
        AppSettings::removeAdminFreeSpins();
        AppSettings::setServerUnlockedMachines({});
        RotatingEventsService::sharedRotatingEventsService()->clearEvents();
        BannerBandFixture::TearDown();
        lobbytest::removeScrollerPictures();
    }
};

TEST_F(TabOpeningTest, ATabIsBuiltTheFrameAfterItsBandsPicturesAreDecodedOnTheWorkers) {
    // Banners with badges, the purchase bar's mark, the new badge's shine, a timer badge, the rotating events'
    // indicators and a server grant's mark on the tabs' machines.
    const Tags favourites = {"golden_bat", "medusa", "fishbowl", "rich", "irish"};
    // The banners and all the marks are put in place before the lobby opens, so each tab's picture
    // list and band are made from the same state.
    for (const std::string& tag : favourites) bannerOnDevice(tag);
    setFavourites(favourites);
    AppSettings::setServerUnlockedMachines({{"irish", "2030-01-01"}});
    RotatingEventsService::sharedRotatingEventsService()->setLeprechaunThemeTag("medusa");
    RotatingEventsService::sharedRotatingEventsService()->setHotMachineThemeTag("golden_bat");
    qx::Dictionary* grant = qx::Dictionary::create();
    // Every value is a string, the numbers too. The grant gives 5 free spins at a bet of 1000 on
    // fishbowl, one of the favourites, so its mark belongs on that tab.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"message", "Enjoy"}, {"themetags", "fishbowl"}, {"free_spins", "5"}, {"bet", "1000"}, {"is_vip", "0"}}) {
        grant->setObject(qx::String::create(value), key);
    }
    AdminFreeSpins* freeSpins = AdminFreeSpins::create(grant);
    ASSERT_NE(freeSpins, nullptr);
    AppSettings::setAdminFreeSpins(freeSpins);
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    qx::FileUtils* files = qx::FileUtils::getInstance();

    // Popular comes last because the lobby opens on it, and pressing the tab shown builds nothing.
    // In this order each press asks for a tab other than the one shown.
    for (StageSelectLayer::scrollerMainType tab :
         {StageSelectLayer::SCROLLER_FAVORITES, StageSelectLayer::SCROLLER_ALL, StageSelectLayer::SCROLLER_RECENT,
          StageSelectLayer::SCROLLER_POPULAR}) {
        SCOPED_TRACE(tab);
        advanceSeconds(0.2);
        // Only the band shown holds its pictures.
        dropPicturesNoNodeHolds();
        std::set<std::string> declared;
        for (const std::string& name : lobby->bandPictures(tab, lobby->stageTagsForTab(tab), true)) {
            // Names without a picture on the device are left out, since no band could show them.
            // The rest become full paths, the form in which the textures carry their names.
            if (textures->hasPicture(name)) declared.insert(files->fullPathForFilename(name));
        }
        // Read anew for each tab, because every round makes two builds: the one the press asks for
        // and the one made by hand at its end.
        const int builds = lobby->getScrollerBuilds();
        const uint64_t decodes = textures->decodesInPlace();

        press(lobby, tab);
        EXPECT_EQ(lobby->getScrollerBuilds(), builds) << "the band shown stays in the press's frame";
        EXPECT_EQ(lobby->getTabOpening(), tab);
        press(lobby, tab);  // a second press of the tab coming asks for nothing more
        advance();
        // Two presses were made, yet the count goes up by one. The tab coming is then shown and
        // the opening is cleared back to SCROLLER_NONE.
        EXPECT_EQ(lobby->getScrollerBuilds(), builds + 1);
        EXPECT_EQ(lobby->getScrollerType(), tab);
        EXPECT_EQ(lobby->getTabOpening(), StageSelectLayer::SCROLLER_NONE);
        // An unchanged count means the build found each picture already decoded. A picture missing
        // from the declared list would be decoded in place and raise it; the message names the
        // last one.
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();

        // The pictures declared are those the band shows.
        const std::set<std::string> shown = picturesOfBand(lobby);
        // The two sets are compared both ways and the differences kept as lists, so a failure
        // prints the paths. An undeclared picture was not prepared before the build; an unshown
        // one was decoded for nothing.
        std::vector<std::string> undeclared;
        std::vector<std::string> unshown;
        for (const std::string& name : shown) {
            if (!declared.count(name)) undeclared.push_back(name);
        }
        for (const std::string& name : declared) {
            if (!shown.count(name)) unshown.push_back(name);
        }
        EXPECT_EQ(undeclared, std::vector<std::string>());
        EXPECT_EQ(unshown, std::vector<std::string>());
        // The marks were set up on the favourites' machines, so only this tab is sure to show them
        // all. Without these checks, a mark missing from both the declared and the shown pictures
        // would pass unnoticed.
        if (tab == StageSelectLayer::SCROLLER_FAVORITES) {
            for (const char* mark : {"Others/LeprechaunSurprise/tiny-lep", "Others/hot_machine_theme_hot_lobby",
                                     "Others/FreeSpins/freespins_machine_frame",
                                     "Others/LobbyComponents/purchase_bar_multiplier_lobby_indication",
                                     "Others/SelectThemeScreen/new_badge", "Others/SelectThemeScreen/vip_badge",
                                     "Others/SelectThemeScreen/timer_badge"}) {
                EXPECT_TRUE(shown.count(files->fullPathForFilename(Tools::imageNameForName(mark)))) << mark;
            }
            EXPECT_TRUE(shown.count(files->fullPathForFilename(VelloraShaderShine::kShineTextureFile)));
        }

        // The band is the one built at once from the tab's list (the all-machines band built again ends with
        // coming-soon places).
        const Layout built = layoutOf(lobby);
        lobby->initScrollerMain(lobby->stageTagsForTab(tab));
        Layout atOnce = layoutOf(lobby);
        // Cutting the second list to the length of the first leaves only the places both bands
        // have. With 10 banners before and 12 after, the first 10 are compared.
        if (tab == StageSelectLayer::SCROLLER_ALL && atOnce.size() > built.size()) atOnce.resize(built.size());
        EXPECT_EQ(built, atOnce);
    }
}

}  // namespace
