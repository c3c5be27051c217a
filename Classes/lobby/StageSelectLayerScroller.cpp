// The lobby's machine scroller: the band of banners of one tab, two rows high, in a PanZoomScrollLayer,
// with the frame picture, tab strip and back button drawn around it.
//
// Slots: column c owns slots 2c (top) and 2c + 1 (bottom). A tall banner uses 2c and leaves 2c + 1
// empty; two small banners, or a small banner and a filler, use both; a small banner ending the list uses
// 2c alone. The slot tables have kBannerSlotCount entries and the per-slot passes of the banner states
// cover 0 to kBannerPassSlots - 1, so a list that needs more slots than that is cut (and logged) before
// the band is counted; every write into a table checks its slot as well.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "net/BannerDownloadManager.h"
#include "sprites/Sprite.h"
#include "store/inbox/InboxManager.h"
#include "tools/MenuItemImageWithHold.h"
#include "tools/ShaderHighlight.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kComingSoonPicture = "Others/SelectThemeScreen/ThemeBack_comming";
constexpr const char* kDownloadSmallPicture = "Others/SelectThemeScreen/banner_download_in_progress_small";
constexpr const char* kDownloadTallPicture = "Others/SelectThemeScreen/banner_download_in_progress_tall";
constexpr const char* kAdventurePicture = "Others/LobbyComponents/QX_lobby_theme_velloratrail";
constexpr const char* kVipLoungePicture = "Others/LobbyComponents/QX_lobby_theme_vip";
constexpr const char* kVipLoungeLockedPicture = "Others/LobbyComponents/QX_lobby_theme_vip-lock";
constexpr const char* kLobbyComponents = "Others/LobbyComponents/";
constexpr const char* kTabSound = "Sound/tabSwitch.mp3";
constexpr const char* kTabEnableKey = "StageSelectLayer::enableTabTouch";
constexpr int kFrameZOrder = 8;
constexpr int kOverlayZOrder = 11;
constexpr int kShadowZOrder = 8;
constexpr int kTabMenuZOrder = 9;
constexpr int kBackPictureZOrder = 11;
constexpr int kBackMenuZOrder = 9;
// Tabs wake at 0.1 s and the banners at 0.15 s, both counted from the end of a build.
constexpr float kTabEnableDelay = 0.1f;
constexpr float kStageEnableDelay = 0.15f;
// Indexed directly by the tab's value in framePicture, so the order must follow the enum from
// SCROLLER_POPULAR to SCROLLER_ALL.
constexpr const char* kFramePictures[] = {"QX_lobby_frame_popular", "QX_lobby_frame_favorites", "QX_lobby_frame_recent",
                                          "QX_lobby_frame_all"};
constexpr const char* kShadowPicture = "QX_lobby_scroller_tabs_shadow_overlay";

// Tall entries and VIP-lounge machines fill a column alone.
bool isTallTile(int tile) {
    // Only size 1 is small; any other value takes a full column, so an unexpected size never ends
    // up sharing one.
    return tile != 1;
}

std::string lobbyComponent(const std::string& name) {
    return Tools::imageNameForName(std::string(kLobbyComponents) + name);
}

// The tab whose frame a band of the tab shows (the all-machines frame for none).
int frameTab(int tab) {
    // Keeps the index into kFramePictures inside the array for any tab value.
    return tab >= StageSelectLayer::SCROLLER_POPULAR && tab <= StageSelectLayer::SCROLLER_ALL
               ? tab
               : StageSelectLayer::SCROLLER_ALL;
}

std::string framePicture(int tab) {
    return lobbyComponent(kFramePictures[frameTab(tab)]);
}

// The picture over the frame of an empty favourites or recent tab; empty for the other tabs.
std::string emptyFramePicture(int tab) {
    if (tab == StageSelectLayer::SCROLLER_FAVORITES) return lobbyComponent("QX_lobby_frame_favorites_empty");
    if (tab == StageSelectLayer::SCROLLER_RECENT) return lobbyComponent("QX_lobby_frame_recent_empty");
    return std::string();
}

std::string backButtonPicture(int tab) {
    return lobbyComponent(tab == StageSelectLayer::SCROLLER_ALL ? "QX_lobby_Back_Home" : "QX_lobby_Back_All");
}

}  // namespace

// ---- the build ------------------------------------------------------------------------------------

int StageSelectLayer::tileOfEntry(const std::string& tag) {
    // Lounge machines are answered before the catalogue lookup and count as tall, whatever size
    // the catalogue would give.
    if (AppSettings::isVipLoungeTheme(tag)) return 2;
    // A tag outside the catalogue ("coming_soon") resolves to "StageTagNotAvailable", which is small.
    return GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(
        AppSettings::getStageTag(AppSettings::getStageIndex(tag)));
}

// Counts the columns and returns the fillers needed. For small, tall, small, small, tall the
// columns are small with filler, tall, two smalls, tall: 4 columns and 1 filler. It must pair
// entries just as the column walk in initScrollerMain does.
int StageSelectLayer::returnNumberOfComingSoonAndUpdateColumnNumber(const std::vector<std::string>& tags) {
    itemCount = static_cast<int>(tags.size());
    winSize = Director::getInstance()->getWinSize();
    int columns = 0;
    int fillers = 0;
    size_t i = 0;
    while (i < tags.size()) {
        // A small entry that ends the list takes a column without a filler, since no tall banner
        // follows it.
        if (isTallTile(tileOfEntry(tags[i])) || i + 1 == tags.size()) {
            ++columns;
            ++i;
        } else if (isTallTile(tileOfEntry(tags[i + 1]))) {
            ++columns;
            ++fillers;
            // Only the small entry is consumed; the tall one opens its own column in the next
            // round.
            ++i;
        } else {
            ++columns;
            i += 2;
        }
    }
    // A count made before any banner exists. It sizes the scroll content, and the build later
    // replaces it with the columns really filled.
    columnCount = columns;
    return fillers;
}

namespace {

// How many leading entries of the list the band can hold when every slot written must be below
// `slots`. Entries left out of the walk later (a VIP-lounge machine without its package) only free
// slots, so the count is safe.
template <typename TileOf>
size_t entriesThatFit(const std::vector<std::string>& tags, int slots, TileOf tileOf) {
    // With 4 slots and small, small, small, tall, the first pair fills slots 0 and 1, the third
    // small and its filler take 2 and 3, and the tall entry finds k at 4. The result is 3 entries.
    size_t fit = 0;
    size_t i = 0;
    int k = 0;
    while (i < tags.size()) {
        // Each branch that goes on adds 2, so k is always the top slot of a column, and a tall
        // entry needs only that slot to be in range.
        if (k >= slots) break;
        if (isTallTile(tileOf(tags[i]))) {
            k += 2;
            ++i;
            fit = i;
            continue;
        }
        fit = i + 1;  // the small top entry fits, alone if need be
        // With an odd slot count the last column has a top slot only, so the walk ends with the
        // small entry already counted.
        if (i + 1 == tags.size() || k + 1 >= slots) break;
        if (isTallTile(tileOf(tags[i + 1]))) {
            k += 2;  // top and filler
            ++i;
            continue;
        }
        k += 2;
        i += 2;
        fit = i;
    }
    return fit;
}

}  // namespace

// Both the build and bandPictures take their list from here, so the pictures decoded ahead belong
// to the entries that will be placed. The count before the cut goes to `listed`, which may be
// null.
std::vector<std::string> StageSelectLayer::bandEntries(int tab, const std::vector<std::string>& tags, size_t* listed) {
    std::vector<std::string> entries = tags;
    GameConstants* constants = GameConstants::sharedGameConstants();
    // Coming-soon entries close the all-machines band only once armed, and are never added to an
    // empty list.
    if (tab == SCROLLER_ALL && comingSoonArmed && !entries.empty()) {
        int places = 2;
        // A list ending in tall, small leaves the place under the small banner free. Three entries
        // fill it: one goes below the small banner and the other two form a column of their own.
        // Otherwise two make one column.
        if (entries.size() >= 2 && constants->returnBlockSizeForStageByTag(entries[entries.size() - 2]) == 2 &&
            constants->returnBlockSizeForStageByTag(entries.back()) == 1) {
            places = 3;
        }
        for (int p = 0; p < places; ++p) entries.push_back(kComingSoonTag);
    }
    if (listed) *listed = entries.size();
    const size_t fit =
        entriesThatFit(entries, kBannerPassSlots, [this](const std::string& tag) { return tileOfEntry(tag); });
    entries.resize(std::min(fit, entries.size()));
    return entries;
}

// Builds the band for the tab in scrollerType, which must be set before the call. The order is
// clean-up, list, frame, scroll layer, banners, then marks and touch, because the later steps read
// the slot tables and nodes that the earlier ones fill.
void StageSelectLayer::initScrollerMain(const std::vector<std::string>& tags) {
    cleanCurrentScroller();
    ++scrollerBuilds;
    currentStageTags = tags;

    // The first build is the lobby opening, not a tab switch, so it plays no sound.
    if (scrollerBuiltOnce) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kTabSound);
    }
    scrollerBuiltOnce = true;

    size_t listed = 0;
    const std::vector<std::string> entries = bandEntries(scrollerType, tags, &listed);
    // Set after the entries were computed, so the build that arms the flag doesn't gain
    // coming-soon entries by it; the following all-machines builds do.
    if (scrollerType == SCROLLER_ALL) comingSoonArmed = true;
    const size_t fit = entries.size();
    if (fit < listed) {
        SmartLogger::log(
            "StageSelectLayer::initScrollerMain - %d of %d entries do not fit in the band's %d slots and "
            "are left out",
            static_cast<int>(listed - fit), static_cast<int>(listed), kBannerPassSlots);
        // currentStageTags holds no coming-soon entries, so it can be shorter than the cut list.
        // With 30 tags, 2 extra places and 31 fitting entries, it keeps all 30.
        if (currentStageTags.size() > fit) currentStageTags.resize(fit);
    }

    const int fillers = returnNumberOfComingSoonAndUpdateColumnNumber(entries);
    // Fillers count as items from here on, which affects the scroll speed and the checks on
    // itemCount below.
    itemCount += fillers;
    currentColumn = 0;
    vipLoungeSlot = -1;
    tileWidth = kTileWidth;
    tileHeight = kTileHeight;
    winSize = Director::getInstance()->getWinSize();

    // Needs scrollerType, itemCount and winSize in place: they choose the frame, decide on the
    // empty-tab picture and give the positions.
    addScrollerFrame();
    rememberedOffset = rememberedOffsetForTab(scrollerType);

    scrollerContent = Node::create();
    scroller = PanZoomScrollLayer::createWithViewSize(Size(tileWidth * 5.1f, tileHeight));
    if (!scroller || !scrollerContent) {
        SmartLogger::log("StageSelectLayer::initScrollerMain - the scroll layer could not be made");
        scroller = nullptr;
        scrollerContent = nullptr;
        return;
    }
    // Four columns give 5.8 tile widths, more than the view's 5.1, so the band can scroll. Three
    // give 4.8, which is narrower than the view, so the next step shrinks the view to the content.
    const float contentWidth = tileWidth * (static_cast<float>(columnCount) + 1.8f);
    scroller->setContentSize(Size(contentWidth, tileHeight));
    if (columnCount <= 3) scroller->viewSize.width = contentWidth;
    scroller->decelerationRate = calcScrollerSpeedWithItems(itemCount);
    scroller->clipScale = 2.f;
    scrollerContent->setContentSize(scroller->getContentSize());
    scroller->scrollEnabled = true;
    scroller->bouncesZoom = false;
    scroller->direction = 0;
    scroller->bounces = false;
    scroller->alwaysBounceHorizontal = false;
    scroller->alwaysBounceVertical = false;
    scroller->setTouchEnabled(true);
    scroller->setContentOffset(Vec2(2.f, 2.f));

    bannerMenu = new MenuItemImageWithHold();
    if (!bannerMenu->init()) {
        delete bannerMenu;
        bannerMenu = nullptr;
    } else {
        bannerMenu->autorelease();
        bannerMenu->setPosition(Vec2::ZERO);
    }

    // The column walk.
    const float H = tileHeight;
    // At the start of each round k is twice currentColumn. An entry left out changes neither, and
    // each finished column adds 2 to k and 1 to the column.
    int k = 0;
    bool firstEntrySmall = false;
    size_t i = 0;
    while (i < entries.size()) {
        const std::string& tag = entries[i];
        const int tile = tileOfEntry(tag);
        const bool tall = isTallTile(tile) || AppSettings::isVipLoungeTheme(tag);
        // Columns start a quarter tile in: column 0 at 0.25 tile widths, column 2 at 2.25.
        const float x = tileWidth * (static_cast<float>(currentColumn) + 0.25f);
        float bottomY = 0.f;
        if (!createBannerForEntry(tag, k, bottomY)) {
            // Left out: the next tag takes the same slot.
            --itemCount;
            ++i;
            continue;
        }
        // Remembered for the end of the build, where the height of the first banner decides how
        // far the whole content is shifted.
        if (k == 0) firstEntrySmall = !tall;
        if (tall) {
            placeBanner(k, tag, true, Vec2(x, 0.25f * H));
            addLockOnItemCell(k, tag, 2);
            ++currentColumn;
            // Skips the bottom slot, which stays null in the tables; the slot passes have to
            // accept such gaps.
            k += 2;
            ++i;
            continue;
        }
        placeBanner(k, tag, true, Vec2(x, 0.445f * H));
        addLockOnItemCell(k, tag, 1);
        ++k;
        if (i + 1 >= entries.size()) {
            ++currentColumn;
            break;
        }
        const std::string& next = entries[i + 1];
        if (AppSettings::isVipLoungeTheme(next) || isTallTile(tileOfEntry(next))) {
            // The filler has no selector and carries tag -1, so pressing it opens nothing and
            // searches by machine index pass it over.
            auto* filler = makeBannerItem(Tools::imageNameForName(kComingSoonPicture), nullptr, false);
            if (filler) {
                filler->setTag(-1);
                if (setStageBanner(k, filler)) {
                    placeBanner(k, std::string(), false, Vec2(x, 0.025f * H));
                    // Has to follow placeBanner, which sets full opacity. Outside the all-machines
                    // tab the filler keeps its place in the column but is invisible.
                    filler->setOpacity(scrollerType == SCROLLER_ALL ? 255 : 0);
                }
            }
            ++k;
            ++currentColumn;
            // Moves on by one entry only, so the tall one that forced the filler gets the next
            // column.
            ++i;
            continue;
        }
        // If the lower entry gets no banner, its slot stays empty and the walk still goes on to
        // the next column.
        if (createBannerForEntry(next, k, bottomY)) {
            placeBanner(k, next, true, Vec2(x, bottomY * H));
            addLockOnItemCell(k, next, 1);
        }
        ++k;
        ++currentColumn;
        i += 2;
    }

    addBackHomeButton();

    // The menu holding the banners hangs from the first slot's placeholder, so that placeholder's
    // position is added to the position of every banner in it. Without a first placeholder there
    // is nothing to hang it on.
    if (itemCount > 0 && bannerMenu && getBannerPlaceholder(0)) {
        getBannerPlaceholder(0)->addChild(bannerMenu);
    } else {
        bannerMenu = nullptr;  // autoreleased, never added: gone at the end of the frame
    }
    scroller->addChild(scrollerContent);

    // Taken from the first all-machines build and then kept, as long as it isn't zero; a return
    // home uses it.
    if (scrollerType == SCROLLER_ALL && homeOffset == Vec2::ZERO) homeOffset = scroller->getContentOffset();

    // A pending return home wins over the remembered place and is used up here, so the next build
    // goes back to remembered offsets.
    if (backHomePending) {
        backHomePending = false;
        scroller->setContentOffset(homeOffset);
        scroller->setContentOffset(Vec2(-1.f, 1.2f * tileHeight));
    } else if (rememberedOffset != kUnsetScrollOffset && itemCount > 2) {
        // Only the horizontal place is remembered. Bands of one or two items start at the
        // beginning instead.
        scroller->setContentOffset(Vec2(rememberedOffset, 1.2f * tileHeight));
    } else {
        scroller->setContentOffset(Vec2(-1.f, 1.2f * tileHeight));
    }

    placeScrollerInOverlay();
    scrollerContent->setContentSize(scroller->getContentSize());
    const float contentHeight = scrollerContent->getContentSize().height;
    // Makes up for the menu hanging from the first placeholder. A small first banner stands at
    // 0.445 of the tile height and a tall one at 0.25, so with a small one the content is moved
    // down by about the same difference, from 0.025 to -0.18.
    scrollerContent->setPosition(Vec2(17.f, firstEntrySmall ? -0.18f * contentHeight : 0.025f * contentHeight));

    // The state passes read the slot tables, so they run after the walk has filled them. Lounge
    // slots get a pass of their own.
    for (int slot = 0; slot < kBannerPassSlots; ++slot) loadStageStateForStageIndex(slot);
    loadStageStatesVip(vipBannerSlots);
    loadDownloadProgressBars();
    addSpecialDetailsToThemeOnLoad();
    showAdminFreeSpinsIndicators(AppSettings::getAdminFreeSpins());

    disableTabTouch();
    if (tabMenu) addChild(tabMenu, kTabMenuZOrder);
    // Entries left out during the walk make the earlier count too high; from here on the field
    // holds the columns really used.
    columnCount = currentColumn;
    registerToDownloadEvent();
    // Must come before the new enabling action is started, because it also stops any action with
    // that tag, including one left from a build moments ago.
    disableStageTouch();

    scheduleOnce([this](float) { enableTabTouch(); }, kTabEnableDelay, kTabEnableKey);
    runAction(Sequence::create(DelayTime::create(kStageEnableDelay), TZFuncHelper::create([this] {
                                   onInboxVisibleStateChange(InboxManager::sharedManager()->isInboxOpened());
                               }),
                               nullptr));
    Action* enable = Sequence::create(DelayTime::create(kStageEnableDelay),
                                      TZFuncHelper::create([this] { enableStageTouch(); }), nullptr);
    // The tag lets disableStageTouch cancel this action, so a quick second build isn't opened to
    // touches by the timer of the first.
    enable->setTag(kStageTouchEnableActionTag);
    runAction(enable);

    if (bannerMenu) {
        // The first build waits 0.38 s before its entrance effect; later tab switches start it at
        // once. The flag is cleared only at the end of the build.
        const float delay = firstScrollerBuild ? 0.38f : 0.f;
        Tools::fadeRecursivelyFrom(bannerMenu, 0.35f, 135.f, delay);
        Tools::scaleRecursivelyFrom(bannerMenu, 0.26f, 1.03f, delay);
    }

    reportLobbyRefreshedEvent();
    SmartLogger::log("backing up data on lobby load");
    if (BackupManager* backup = BackupManager::sharedManager()) {
        // Skipped when the backup already holds the current level, so switching tabs doesn't back
        // up again and again.
        if (g_nLevel != backup->levelInBackup) backup->backupUserData("lobby_loaded", true);
    }
    firstScrollerBuild = false;
}

// Lists the pictures a build of this tab would need, without creating a node. It follows the
// decisions of the column walk, so a change to the walk has to be repeated here or a picture would
// be missing from the list.
std::vector<std::string> StageSelectLayer::bandPictures(int tab, const std::vector<std::string>& tags,
                                                        bool clearIndicators) {
    std::vector<std::string> pictures;
    std::unordered_set<std::string> listed;
    // Drops empty names and repeats while keeping the order of first appearance, so the steps
    // below can add names freely.
    auto add = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (!name.empty() && listed.insert(name).second) pictures.push_back(name);
        }
    };
    const std::vector<std::string> entries = bandEntries(tab, tags, nullptr);
    add({framePicture(tab), entries.empty() ? emptyFramePicture(tab) : std::string(), lobbyComponent(kShadowPicture),
         backButtonPicture(tab)});

    // The column walk's banners, marks and fillers.
    std::vector<std::string> machines;
    bool filler = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& tag = entries[i];
        bool placeholder = false;
        const std::string banner = bannerPictureOfEntry(tag, &placeholder);
        // No picture means the entry will be left out of the band, so none of its marks are
        // needed.
        if (banner.empty()) continue;
        const bool vip = AppSettings::isVipLoungeTheme(tag);
        const bool tall = isTallTile(tileOfEntry(tag)) || vip;
        add({banner});
        // Matches placeBanner, which puts no details on a download placeholder.
        if (!placeholder) add(Tools::themeImageDetailPictures(detailsTagOfEntry(tag)));
        add(lockMarkPictures(tag, tall ? 2 : 1));
        if (tag != kComingSoonTag) {
            add(stageStatePictures(tag, vip));
            add(progressBarPictures(tag));
            // Lounge machines stay out because the marks listed from this set are not laid on
            // their banners.
            if (!vip) machines.push_back(tag);
        }
    }
    // A small top entry before a tall one takes a filler below it (an entry left out is a tall one).
    for (size_t i = 0; i < entries.size();) {
        const std::string& tag = entries[i];
        if (isTallTile(tileOfEntry(tag)) || AppSettings::isVipLoungeTheme(tag) || i + 1 >= entries.size()) {
            ++i;
            continue;
        }
        const std::string& next = entries[i + 1];
        if (AppSettings::isVipLoungeTheme(next) || isTallTile(tileOfEntry(next))) {
            // All fillers share one picture, so a flag is enough however many columns need one.
            filler = true;
            ++i;
            continue;
        }
        i += 2;
    }
    if (filler) add({Tools::imageNameForName(kComingSoonPicture)});

    // With clearIndicators set, both indicators count as not loaded, so their pictures are listed
    // even if the present band already shows them.
    add(rotatingEventIndicatorPictures(machines, clearIndicators || !leprechaunIndicatorLoaded,
                                       clearIndicators || !hotMachineIndicatorLoaded));
    add(adminFreeSpinsMarkPictures(machines));
    return pictures;
}

// ---- banners --------------------------------------------------------------------------------------

MenuItemSprite* StageSelectLayer::makeBannerItem(const std::string& picture, SEL_MenuHandler selector, bool highlight) {
    // Normal and pressed images come from the same picture; the pressed one differs only by the
    // highlight laid on it. Callers test for a missing selected image to learn that the picture
    // failed to load.
    Sprite* normal = Sprite::create(picture);
    Sprite* selected = Sprite::create(picture);
    // A picture that did not load leaves an empty normal image and no selected one: the callers see it
    // and replace or leave out the banner.
    if (!normal || !selected) {
        normal = Sprite::create();
        selected = nullptr;
    }
    if (highlight && selected) {
        if (auto* shine = ShaderHighlight::createWithSprite(selected, 1.2f, 1.2f, 1.2f, 1.f)) selected->addChild(shine);
    }
    MenuItemSprite* item =
        selector ? MenuItemSprite::create(normal, selected, this, selector) : MenuItemSprite::create(normal, selected);
    return item;
}

// An empty result means the entry is to be left out, which happens for a lounge machine whose
// package isn't downloaded. The flag reports that a progress picture stands in for the real
// banner.
std::string StageSelectLayer::bannerPictureOfEntry(const std::string& tag, bool* downloadPlaceholder) {
    if (downloadPlaceholder) *downloadPlaceholder = false;
    if (AppSettings::isVipLoungeTheme(tag)) {
        if (!Tools::isThemeDownloaded(kVipLoungeTag)) return std::string();
        return Tools::imageNameByStageWithStage("ThemeBackLobby_" + tag, kVipLoungeTag);
    }
    if (tag == kAdventureWorldTag) return Tools::imageNameForName(kAdventurePicture);
    if (AppSettings::isVIPLounge(tag)) return Tools::imageNameForName(getVIPLoungeButtonImageName());
    if (tag == kComingSoonTag) return Tools::imageNameForName(kComingSoonPicture);
    BannerDownloadManager* downloads = BannerDownloadManager::sharedDownloadManager();
    // Comes after the special entries, so those never show the download picture.
    if (downloads && downloads->shouldDownloadBanner(tag)) {
        if (downloadPlaceholder) *downloadPlaceholder = true;
        const bool tall = isTallTile(GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag));
        return Tools::imageNameForName(tall ? kDownloadTallPicture : kDownloadSmallPicture);
    }
    return Tools::imageNameByBannerTag(tag);
}

// Creates the banner and enters it in the slot table; placing it is left to placeBanner. False
// means the slot got no banner. bottomY is the height, as a share of the tile, that the banner
// would use in the lower row; lounge machines leave it alone because they are always tall.
bool StageSelectLayer::createBannerForEntry(const std::string& tag, int slot, float& bottomY) {
    if (slot < 0 || slot >= kBannerSlotCount) {
        SmartLogger::log("StageSelectLayer::createBannerForEntry - slot %d outside the band", slot);
        return false;
    }
    MenuItemSprite* banner = nullptr;
    bool placeholderPicture = false;
    const std::string picture = bannerPictureOfEntry(tag, &placeholderPicture);
    if (AppSettings::isVipLoungeTheme(tag)) {
        if (picture.empty()) return false;
        banner = makeBannerItem(picture, menu_selector(StageSelectLayer::onStageWithStageTagFromVip), true);
        // A lounge picture that failed to load drops the entry, while an ordinary machine gets a
        // replacement further down.
        if (!banner || !banner->getSelectedImage()) return false;
        banner->setScale(1.f);
        // This index counts places in the lounge's own list, so the slot must also be recorded in
        // vipBannerSlots. Without that record, searches by machine index could take this banner
        // for another machine.
        banner->setTag(AppSettings::getStageIndex(tag, 0));
        vipBannerSlots.push_back(slot);
    } else if (tag == kAdventureWorldTag) {
        banner = makeBannerItem(picture, menu_selector(StageSelectLayer::onStageWithStageTag), true);
        if (banner) banner->setTag(AppSettings::getStageIndex(tag));
        bottomY = 0.04f;
    } else if (AppSettings::isVIPLounge(tag)) {
        banner = makeBannerItem(picture, menu_selector(StageSelectLayer::onStageWithStageTag), true);
        if (banner) banner->setTag(AppSettings::getStageIndex(tag));
        // showAdminFreeSpinsIndicators finds the lounge button by this slot when a VIP grant is to
        // be marked.
        vipLoungeSlot = slot;
        bottomY = 0.04f;
    } else if (tag == kComingSoonTag) {
        banner = makeBannerItem(picture, nullptr, false);
        if (banner) banner->setTag(-1);
        bottomY = -0.005f;
    } else {
        const int index = AppSettings::getStageIndex(tag);
        banner = makeBannerItem(picture, menu_selector(StageSelectLayer::onStageWithStageTag), true);
        if (banner) banner->setTag(index);
        bottomY = 0.03f;
        // The banner goes into the table first because the check below looks it up by slot and may
        // put a replacement there.
        if (!setStageBanner(slot, banner)) return false;
        MenuItemSprite* before = banner;
        verifyThatBannerIsLoadedCorrectly(slot, index, false);
        banner = getStageBanner(slot);
        // A different pointer after the check means the picture failed and a download banner took
        // its place, so the slot is flagged like one still downloading.
        if (banner != before) placeholderPicture = true;
        if (placeholderPicture && banner) bannerIsDownloadPlaceholder[slot] = true;
        return banner != nullptr;
    }
    if (!banner) return false;
    return setStageBanner(slot, banner);
}

// Gives the slot two nodes: a placeholder of equal size and position in the scroll content, and
// the banner itself in the menu that handles presses. A slot without a banner is ignored.
void StageSelectLayer::placeBanner(int slot, const std::string& detailsTag, bool details, const Vec2& position) {
    MenuItemSprite* banner = getStageBanner(slot);
    if (!banner || !scrollerContent) return;
    banner->setOpacity(255);
    // A download placeholder takes no details.
    const bool downloadPlaceholder = bannerIsDownloadPlaceholder[slot];
    if (details && !downloadPlaceholder) Tools::addSpecialDetailsToThemeImage(banner, detailsTagOfEntry(detailsTag));
    banner->setPosition(position);
    Node* placeholder = Node::create();
    placeholder->setContentSize(banner->getContentSize());
    placeholder->setPosition(position);
    scrollerContent->addChild(placeholder);
    setBannerPlaceholder(slot, placeholder);
    if (bannerMenu) bannerMenu->addChild(banner, kBannerZOrder);
}

std::string StageSelectLayer::detailsTagOfEntry(const std::string& tag) {
    // These names are passed on as they are. Others go through the machine index and back, so a
    // tag outside the catalogue becomes the catalogue's own name for an unknown machine.
    const bool listName = tag == kComingSoonTag || AppSettings::isVipLoungeTheme(tag);
    return listName ? tag : AppSettings::getStageTag(AppSettings::getStageIndex(tag));
}

void StageSelectLayer::verifyThatBannerIsLoadedCorrectly(int slot, int index, bool forceTall) {
    MenuItemSprite* banner = getStageBanner(slot);
    if (!banner) return;
    // Both images present means the picture loaded; makeBannerItem leaves the selected one out
    // when it didn't.
    if (banner->getNormalImage() && banner->getSelectedImage()) return;
    const std::string tag = AppSettings::getStageTag(index);
    if (BannerDownloadManager* downloads = BannerDownloadManager::sharedDownloadManager())
        downloads->reloadThemeBanner(tag);
    const bool tall = forceTall || GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag) != 1;
    MenuItemSprite* replacement =
        makeBannerItem(Tools::imageNameForName(tall ? kDownloadTallPicture : kDownloadSmallPicture),
                       menu_selector(StageSelectLayer::onStageWithStageTag), true);
    if (!replacement) return;
    replacement->setTag(index);
    bannerIsDownloadPlaceholder[slot] = true;
    // The old item may already be placed (a later check): the new one takes its place.
    if (Node* parent = banner->getParent()) {
        // Position and order are read while the old banner is still attached. It isn't used again
        // after its removal, and the table gets the new pointer right after.
        replacement->setPosition(banner->getPosition());
        const int z = banner->getZOrder();
        banner->removeFromParentAndCleanup(true);
        parent->addChild(replacement, z);
    }
    setStageBanner(slot, replacement);
}

// Only the slot is checked. A null banner is accepted and empties the slot, so true doesn't mean
// that a banner is there.
bool StageSelectLayer::setStageBanner(int slot, MenuItemSprite* banner) {
    if (slot < 0 || slot >= kBannerSlotCount) {
        SmartLogger::log("StageSelectLayer::setStageBanner - slot %d outside the table of %d", slot, kBannerSlotCount);
        return false;
    }
    stageBanners[slot] = banner;
    return true;
}

void StageSelectLayer::setBannerPlaceholder(int slot, Node* placeholder) {
    if (slot < 0 || slot >= kBannerSlotCount) {
        SmartLogger::log("StageSelectLayer::setBannerPlaceholder - slot %d outside the table of %d", slot,
                         kBannerSlotCount);
        return;
    }
    bannerPlaceholders[slot] = placeholder;
}

// Slots out of range, such as vipLoungeSlot at -1, give null, so callers need one check for both
// an empty and an invalid slot.
MenuItemSprite* StageSelectLayer::getStageBanner(int slot) const {
    return slot >= 0 && slot < kBannerSlotCount ? stageBanners[slot] : nullptr;
}

Node* StageSelectLayer::getBannerPlaceholder(int slot) const {
    return slot >= 0 && slot < kBannerSlotCount ? bannerPlaceholders[slot] : nullptr;
}

std::string StageSelectLayer::getVIPLoungeButtonImageName() {
    return AppSettings::getIsVIPUnlocked() ? kVipLoungePicture : kVipLoungeLockedPicture;
}

// Swaps the lounge button for one with the picture of the current lock state. Place, tag and order
// are copied first, because the old item is removed before the new one is attached.
void StageSelectLayer::updateVIPLoungeThemeState(int slot) {
    MenuItemSprite* old = getStageBanner(slot);
    if (!old) return;
    Node* parent = old->getParent();
    const int z = old->getZOrder();
    const int tag = old->getTag();
    const Vec2 position = old->getPosition();
    MenuItemSprite* item = makeBannerItem(Tools::imageNameForName(getVIPLoungeButtonImageName()),
                                          menu_selector(StageSelectLayer::onStageWithStageTag), true);
    if (!item) return;
    item->setPosition(position);
    item->setTag(tag);
    item->setZOrder(z);
    // Besides its pictures the old item carries the marks laid on it, which move to the new item in
    // their order (without clean-up, so a turning spinner keeps turning).
    std::vector<Node*> marks;
    // The marks are gathered first and moved afterwards, since removing children during this walk
    // would change the list under it.
    for (Node* child : old->getChildren()) {
        if (child == old->getNormalImage() || child == old->getSelectedImage() || child == old->getDisabledImage()) {
            continue;
        }
        // Holds the mark between leaving the old item and joining the new one; the release comes
        // once the new parent has it.
        child->retain();
        marks.push_back(child);
    }
    for (Node* mark : marks) old->removeChild(mark, false);
    for (Node* mark : marks) {
        item->addChild(mark, mark->getZOrder(), mark->getTag());
        mark->release();
    }
    old->removeFromParentAndCleanup(true);
    if (parent) parent->addChild(item, z);
    setStageBanner(slot, item);
}

// The count includes fillers: seven machines and one filler make 8 and give 1.1, while 12 or more
// give 1.9.
float StageSelectLayer::calcScrollerSpeedWithItems(int count) {
    if (count >= 12) return 1.9f;
    if (count >= 8) return 1.1f;
    return 1.f;
}

bool StageSelectLayer::isPageHasAPromoOnIt(int page) {
    return page == 0;
}

// ---- touch gating ---------------------------------------------------------------------------------

void StageSelectLayer::enableStageTouch() {
    stageTouchEnabled = true;
}

void StageSelectLayer::disableStageTouch() {
    stageTouchEnabled = false;
    // Also cancels an enabling action still waiting from a build, which would otherwise switch the
    // banners on again after this call.
    stopActionByTag(kStageTouchEnableActionTag);
}

void StageSelectLayer::enableTabTouch() {
    tabTouchEnabled = true;
    // The items are null between a clean-up and the next frame build, so each is checked.
    for (MenuItem* item : {popularTabItem, favoritesTabItem, recentTabItem, allTabItem}) {
        if (item) item->setEnabled(true);
    }
}

void StageSelectLayer::disableTabTouch() {
    tabTouchEnabled = false;
    for (MenuItem* item : {popularTabItem, favoritesTabItem, recentTabItem, allTabItem}) {
        if (item) item->setEnabled(false);
    }
}

MenuItem* StageSelectLayer::getTabItem(scrollerMainType tab) const {
    switch (tab) {
        case SCROLLER_POPULAR:
            return popularTabItem;
        case SCROLLER_FAVORITES:
            return favoritesTabItem;
        case SCROLLER_RECENT:
            return recentTabItem;
        case SCROLLER_ALL:
            return allTabItem;
        default:
            return nullptr;
    }
}

// ---- tearing down ---------------------------------------------------------------------------------

void StageSelectLayer::cleanCurrentScroller() {
    // Comes first so that no download notice reaches the band while its tables are being emptied.
    unregisterToDownloadEvent();
    // Done while the menu still exists: it lives under the scroller, which is removed further
    // down.
    if (columnCount > 0 && bannerMenu) bannerMenu->stopWaitingForHold();
    // The tables only point at nodes owned by the scroller's tree, so they are emptied before that
    // tree goes.
    std::fill(std::begin(stageBanners), std::end(stageBanners), nullptr);
    std::fill(std::begin(bannerPlaceholders), std::end(bannerPlaceholders), nullptr);
    std::fill(std::begin(bannerIsDownloadPlaceholder), std::end(bannerIsDownloadPlaceholder), false);
    clearStageMarkTables();
    // Takes the content, placeholders, banner menu and banners with it. The overlay is its parent
    // and is removed after it.
    if (scroller) {
        scroller->setVisible(false);
        scroller->removeFromParentAndCleanup(true);
        scroller = nullptr;
    }
    if (frameSprite) {
        frameSprite->setVisible(false);
        frameSprite->removeFromParentAndCleanup(true);
        frameSprite = nullptr;
    }
    if (scrollerOverlay) {
        scrollerOverlay->setVisible(false);
        scrollerOverlay->removeFromParentAndCleanup(true);
        scrollerOverlay = nullptr;
    }
    // The loop runs until no child with the tag is left, so duplicates go as well.
    for (int tag : {kBackButtonMenuTag, kBackButtonPictureTag, kTabMenuTag, kTabBlockerMenuTag}) {
        while (getChildByTag(tag)) removeChildByTag(tag, true);
    }
    if (tabMenu) {
        // Gives back the reference taken in addScrollerFrame, which is needed even if the build
        // never added the menu to the layer.
        tabMenu->release();
        tabMenu = nullptr;
    }
    popularTabItem = favoritesTabItem = recentTabItem = allTabItem = tabBlockerItem = nullptr;
    bannerMenu = nullptr;
    scrollerContent = nullptr;
    // These are slots of the old band; kept, they would hide ordinary banners of the next one from
    // searches by machine index.
    vipBannerSlots.clear();
}

// ---- frame, tab strip and back button -------------------------------------------------------------

float StageSelectLayer::rememberedOffsetForTab(int tab) const {
    const LobbyPlace& place = AppServices::get().lobbyPlace();
    switch (tab) {
        case SCROLLER_POPULAR:
            return place.popular;
        case SCROLLER_FAVORITES:
            return place.favorites;
        case SCROLLER_RECENT:
            return place.recent;
        case SCROLLER_ALL:
            return place.all;
        default:
            // An unknown tab has no remembered place, and the build then starts the band at its
            // beginning.
            return kUnsetScrollOffset;
    }
}

void StageSelectLayer::addScrollerFrame() {
    const float leftMargin = Tools::getLeftMargin();
    frameSprite = Sprite::create(framePicture(scrollerType));
    if (!frameSprite) {
        SmartLogger::log("StageSelectLayer::addScrollerFrame - no frame picture for tab %d", frameTab(scrollerType));
        // An empty sprite stands in for the missing frame, so the rest of the build can still use
        // frameSprite without a null check.
        frameSprite = Sprite::create();
    }
    const Size frame = frameSprite->getContentSize();
    const std::string empty = emptyFramePicture(scrollerType);
    // The extra picture needs both an empty list and a tab that has one; an empty popular or
    // all-machines tab shows the plain frame.
    if (itemCount == 0 && !empty.empty()) {
        if (Sprite* picture = Sprite::create(empty)) {
            picture->setPosition(Vec2(winSize.width * 0.5f, frame.height * 0.5f));
            frameSprite->addChild(picture);
            Tools::scaleRecursivelyFrom(picture, 0.25f, 1.03f, 0.f);
        }
    }

    // Tab areas scale with the frame: one of 1500 by 600 gives tabs of about 100 by 72.
    tabSize = Size(frame.width * 0.0667f, frame.height * 0.12f);
    frameSprite->setAnchorPoint(Vec2(0.f, 0.5f));
    frameSprite->setPosition(Vec2(-leftMargin, winSize.height * 0.5f));
    addChild(frameSprite, kFrameZOrder);

    // A separate node at the frame's position but with order 11 instead of 8, so the band inside
    // it is drawn above both the frame and the tab menu.
    scrollerOverlay = Node::create();
    scrollerOverlay->setPosition(frameSprite->getPosition());
    scrollerOverlay->setContentSize(frame);
    addChild(scrollerOverlay, kOverlayZOrder);
    const std::string shadowName = lobbyComponent(kShadowPicture);
    if (Sprite* shadow = Sprite::create(shadowName)) {
        shadow->setAnchorPoint(Vec2(0.f, 1.f));
        shadow->setPosition(Vec2(tabSize.width, winSize.height * 0.5f));
        scrollerOverlay->addChild(shadow, kShadowZOrder);
    }
    if (Sprite* shadow = Sprite::create(shadowName)) {
        shadow->setAnchorPoint(Vec2(0.5f, 1.f));
        shadow->setPosition(Vec2(winSize.width - shadow->getContentSize().width * 0.5f, winSize.height * 0.5f));
        // The same picture serves both edges; the negative scale mirrors it for the right side.
        shadow->setScaleX(-1.f);
        scrollerOverlay->addChild(shadow, kShadowZOrder);
    }

    // Holds the address of the layer's own item field, so one loop can create the four items and
    // store each where enableTabTouch and getTabItem look for it.
    struct TabArea {
        MenuItem** item;
        float y;
        SEL_MenuHandler selector;
    };
    const TabArea areas[] = {
        {&popularTabItem, 0.76f, menu_selector(StageSelectLayer::onPopularPressed)},
        {&favoritesTabItem, 0.59f, menu_selector(StageSelectLayer::onFavoritesPressed)},
        {&recentTabItem, 0.42f, menu_selector(StageSelectLayer::onRecentPressed)},
        {&allTabItem, 0.25f, menu_selector(StageSelectLayer::onAllPressed)},
    };
    // Kept until the build adds it after the banners (or the next clean-up drops it).
    tabMenu = Menu::create();
    tabMenu->retain();
    tabMenu->setPosition(Vec2::ZERO);
    tabMenu->setTag(kTabMenuTag);
    tabMenu->setTouchPriority(kTabMenuPriority);
    for (const TabArea& area : areas) {
        MenuItem* item = MenuItem::create(this, area.selector);
        item->setContentSize(tabSize);
        item->setAnchorPoint(Vec2(0.f, 0.5f));
        item->setPosition(Vec2(-leftMargin, frame.height * area.y));
        tabMenu->addChild(item);
        *area.item = item;
    }

    tabBlockerItem = MenuItem::create(this, menu_selector(StageSelectLayer::onBlocker));
    // Spans the strip's whole height. The tab areas are 0.12 of the frame high and 0.17 apart, so
    // this item also covers the gaps between them.
    tabBlockerItem->setContentSize(Size(tabSize.width, frame.height));
    tabBlockerItem->setAnchorPoint(Vec2(0.f, 0.5f));
    tabBlockerItem->setPosition(Vec2(-leftMargin, frame.height * 0.5f));
    Menu* blocker = Menu::createWithItem(tabBlockerItem);
    blocker->setPosition(Vec2::ZERO);
    blocker->setTouchPriority(kTabBlockerPriority);
    addChild(blocker, 0, kTabBlockerMenuTag);
}

void StageSelectLayer::addBackHomeButton() {
    if (!frameSprite) return;
    const Size frame = frameSprite->getContentSize();
    const std::string name = backButtonPicture(scrollerType);
    Sprite* picture = Sprite::create(name);
    if (!picture) {
        SmartLogger::log("StageSelectLayer::addBackHomeButton - no picture %s", name.c_str());
        picture = Sprite::create();
    }
    MenuItem* item = MenuItem::create(this, menu_selector(StageSelectLayer::onBackHomeClicked));
    // The two factors come to about 0.58, so on a frame 1000 wide the button's centre is at 580.
    item->setPosition(Vec2(frame.width * 0.85f * 0.682692f, frame.height * 0.45f));
    picture->setPosition(item->getPosition());
    // The item has no image of its own, so it takes its touch area from the picture, which is a
    // separate child of the layer.
    item->setContentSize(picture->getContentSize());
    item->setTag(kBackButtonItemTag);
    picture->setTag(kBackButtonPictureTag);
    // Picture and item start hidden and disabled; nothing in this method shows them, so that has
    // to happen after the build.
    picture->setOpacity(0);
    item->setEnabled(false);

    auto* menu = new MenuItemImageWithHold();
    // The picture is added further down, so when the menu can't be set up neither part of the
    // button appears.
    if (!menu->init()) {
        delete menu;
        return;
    }
    menu->autorelease();
    menu->setPosition(Vec2::ZERO);
    menu->setTag(kBackButtonMenuTag);
    menu->addChild(item);
    addChild(picture, kBackPictureZOrder, kBackButtonPictureTag);
    menu->setTouchPriority(kTabMenuPriority);
    addChild(menu, kBackMenuZOrder, kBackButtonMenuTag);
}

void StageSelectLayer::placeScrollerInOverlay() {
    if (!scroller || !scrollerOverlay || !frameSprite) return;
    // Starting one tab width in keeps the band clear of the tab strip on the left.
    scroller->setPosition(Vec2(tabSize.width, frameSprite->getContentSize().height * -0.35f));
    scrollerOverlay->addChild(scroller);
}
